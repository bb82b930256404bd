// The order of the rows of a destination list after a sort.
#pragma once
#include <cstddef>
#include <cstdint>
#include <vector>

struct ListRowKey {
    std::int32_t identifier;  // the row's item parameter
    bool memberRow;           // a member row listed under its group
    const char16_t* text;     // what the row sorts by (its text in the sort column,
                              // or that text's sort key), NUL-terminated
};

// Compares two of those texts: negative, zero or positive.
using TextCompare = int (*)(const char16_t*, const char16_t*);

// The row indexes in their new order, top first. Rows of a higher class
// (identifier / 1000) come first: groups with their member rows, then typed
// destinations, then users. Within a class, rows go by the text of the first
// row (from the top, before the sort) that carries their identifier, in
// `direction` (1 ascending, -1 descending). A group's member rows, which
// carry its identifier, follow the group row, by their own text in the same
// direction. Different identifiers with equal texts go by identifier, so a
// group's rows stay together; rows that still tie keep their order.
std::vector<std::size_t> ListOrder(const std::vector<ListRowKey>& rows, int direction, TextCompare compare);
