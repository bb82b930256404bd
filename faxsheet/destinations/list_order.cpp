#include "faxsheet/destinations/list_order.h"

#include <algorithm>
#include <numeric>

#include "faxsheet/destinations/row_identifiers.h"

std::vector<std::size_t> ListOrder(const std::vector<ListRowKey>& rows, int direction, TextCompare compare)
{
    // The text that each identifier is sorted by: that of its first row,
    // looked up once per row rather than once per comparison. The rows in
    // order of identifier, then row, start each identifier's run with its
    // first row.
    std::vector<std::size_t> byIdentifier(rows.size());
    std::iota(byIdentifier.begin(), byIdentifier.end(), std::size_t{0});
    std::sort(byIdentifier.begin(), byIdentifier.end(), [&](std::size_t a, std::size_t b) {
        return rows[a].identifier != rows[b].identifier ? rows[a].identifier < rows[b].identifier : a < b;
    });
    std::vector<const char16_t*> sortText(rows.size());
    for (std::size_t at = 0; at < byIdentifier.size();) {
        const ListRowKey& first = rows[byIdentifier[at]];
        for (; at < byIdentifier.size() && rows[byIdentifier[at]].identifier == first.identifier; ++at)
            sortText[byIdentifier[at]] = first.text;
    }

    std::vector<std::size_t> order(rows.size());
    std::iota(order.begin(), order.end(), std::size_t{0});
    const int sign = direction < 0 ? -1 : 1;
    std::stable_sort(order.begin(), order.end(), [&](std::size_t a, std::size_t b) {
        const ListRowKey& first = rows[a];
        const ListRowKey& second = rows[b];
        const std::int32_t firstClass = first.identifier / kIdentifierClassSpan;
        const std::int32_t secondClass = second.identifier / kIdentifierClassSpan;
        if (firstClass != secondClass)
            return firstClass > secondClass;
        if (first.identifier != second.identifier) {
            const int byText = compare(sortText[a], sortText[b]) * sign;
            if (byText != 0)
                return byText < 0;
            return first.identifier < second.identifier;
        }
        if (first.memberRow != second.memberRow)
            return !first.memberRow;
        return compare(first.text, second.text) * sign < 0;
    });
    return order;
}
