// The recipient array written for the host when the sheet is saved.
#pragma once
#include <cstddef>
#include <cstdint>

#include "faxsheet/base/address_records.h"
#include "faxsheet/base/record_arrays.h"

// What the recipients are made of: the record arrays of the destination list.
struct RecipientSources {
    const void* chosenStorage;  // the users chosen one by one, with their whole storage
    std::size_t chosenStorageBytes;
    std::int16_t chosenCount;
    const UserRecord* typed;  // destinations typed in on the page
    std::int16_t typedCount;
    const UserRecord* available;  // address book users not chosen one by one
    std::int16_t availableCount;
    const GroupRecord* groups;  // chosen groups, member lists as edited
    std::int16_t groupCount;
};

// The number of records AssembleRecipientArray gives: the users chosen one by
// one, the typed destinations, and each available user that a chosen group
// names, once.
int CountRecipients(const RecipientSources& sources);

// Builds the recipient array in a new block of `heap`, leaving the sources as
// they are: a copy of the chosen users' whole storage, then the typed
// destinations appended in order, then each available user in a chosen group
// appended in the available order. Appending makes the storage exactly as long
// as its records; without any append it keeps the chosen storage's size and
// its zero records. Returns false, with nothing allocated, when the heap
// fails or the count would pass the 16-bit limit.
bool AssembleRecipientArray(const RecipientSources& sources, const BlockHeap& heap, void*& storage,
                            std::int16_t& count);
