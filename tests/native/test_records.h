// Address book records for the tests, and a heap that keeps block sizes.
#pragma once
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <map>
#include <string>
#include <vector>

#include "faxsheet/base/address_records.h"
#include "faxsheet/base/record_arrays.h"

namespace testing_records {

using Bytes = std::vector<std::uint8_t>;

// Text that fills the slot is stored without a terminator, and longer text is cut at the slot's
// end. Shorter text is followed by zeros.
inline void PutText(char16_t* slot, std::size_t units, const std::u16string& text)
{
    std::memset(slot, 0, units * sizeof(char16_t));
    std::memcpy(slot, text.data(), std::min(text.size(), units) * sizeof(char16_t));
}

inline UserRecord User(const std::u16string& key, const std::u16string& name, const std::u16string& fax = u"")
{
    UserRecord user;
    // Zeroing the whole record first makes the fields not set below, and any padding, the same in
    // each record. The tests compare records byte by byte and rely on that.
    std::memset(&user, 0, sizeof user);
    PutText(user.userKey, kUserKeyUnits, key);
    PutText(user.name, kFieldUnits, name);
    PutText(user.faxNumber, kFieldUnits, fax);
    return user;
}

inline GroupRecord Group(const std::u16string& name, const std::u16string& members)
{
    GroupRecord group;
    std::memset(&group, 0, sizeof group);
    PutText(group.groupName, kFieldUnits, name);
    PutText(group.memberKeys, kMemberKeysUnits, members);
    return group;
}

template <typename Record>
Bytes BytesOf(const Record* records, std::size_t count)
{
    const auto* at = reinterpret_cast<const std::uint8_t*>(records);
    return Bytes(at, at + count * sizeof(Record));
}

template <typename Record>
Bytes BytesOf(const std::vector<Record>& records)
{
    return BytesOf(records.data(), records.size());
}

// A heap of malloc blocks that remembers each block's size, so that resizing
// can zero what it adds and tests can read a block's size, like the process
// heap's. `failAfter` makes every call after that many fail.
class TestHeap {
public:
    // BlockHeap's functions are plain static ones without an object argument, so they reach the
    // heap through Current(). Only one TestHeap may therefore be alive at a time: a second would
    // take over the calls, and its end would leave none registered.
    TestHeap() { Current() = this; }
    ~TestHeap()
    {
        // Blocks a test did not release are freed here, so tests need not clean up. Leaks are
        // checked through LiveBlocks before this point.
        for (auto& [block, size] : sizes_)
            std::free(block);
        Current() = nullptr;
    }
    TestHeap(const TestHeap&) = delete;
    TestHeap& operator=(const TestHeap&) = delete;

    const BlockHeap& heap() const
    {
        static const BlockHeap blocks = {Allocate, Resize, Release};
        return blocks;
    }
    void* Block(const Bytes& bytes)
    {
        // This counts as a heap call like the others, so set failAfter only after the blocks a
        // test starts with are made.
        void* block = Allocate(bytes.size());
        std::memcpy(block, bytes.data(), bytes.size());
        return block;
    }
    // Throws for a block that this heap did not hand out or has already released.
    std::size_t SizeOf(const void* block) const { return sizes_.at(const_cast<void*>(block)); }
    Bytes Content(const void* block) const
    {
        const auto* at = static_cast<const std::uint8_t*>(block);
        return Bytes(at, at + SizeOf(block));
    }
    std::size_t LiveBlocks() const { return sizes_.size(); }
    // Negative means that no call fails. Other values count down with each successful call, so
    // after a run with 2 the field reads 0 if both were used.
    int failAfter = -1;

private:
    static TestHeap*& Current()
    {
        static TestHeap* current = nullptr;
        return current;
    }
    static bool Fails()
    {
        TestHeap* heap = Current();
        if (heap->failAfter < 0)
            return false;
        if (heap->failAfter == 0)
            return true;
        --heap->failAfter;
        return false;
    }
    static void* Allocate(std::size_t bytes)
    {
        if (Fails())
            return nullptr;
        // The extra byte keeps a request for 0 bytes a real block with its own address. The size
        // recorded below is the one asked for, so tests do not see the extra byte.
        void* block = std::calloc(1, bytes + 1);
        Current()->sizes_[block] = bytes;
        return block;
    }
    static void* Resize(void* block, std::size_t bytes)
    {
        // Failing before anything is touched leaves the old block valid and still listed, as a
        // failed resize must.
        if (Fails())
            return nullptr;
        const std::size_t old = Current()->sizes_.at(block);
        void* grown = std::realloc(block, bytes + 1);
        if (bytes > old)
            std::memset(static_cast<std::uint8_t*>(grown) + old, 0, bytes - old);
        // The old entry goes before the new one is added. realloc may return the same address, and
        // in the other order the erase would then drop the entry just written.
        Current()->sizes_.erase(block);
        Current()->sizes_[grown] = bytes;
        return grown;
    }
    static void Release(void* block)
    {
        // Taking the block out of the table is what lets LiveBlocks reach 0 and keeps the
        // destructor from freeing it a second time.
        Current()->sizes_.erase(block);
        std::free(block);
    }
    std::map<void*, std::size_t> sizes_;
};

}  // namespace testing_records
