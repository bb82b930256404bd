// The recipient array built at save: AssembleRecipientArray over the whole
// address book and 20 chosen groups with full member lists.
#include <benchmark/benchmark.h>

#include <cstring>

#include "bench/native/address_book.h"
#include "bench/native/bench_heap.h"
#include "bench/native/plain_membership.h"
#include "bench/native/verify.h"
#include "faxsheet/core/recipient_array.h"

namespace {

constexpr int kChosenGroups = 20;

// Storage grown one record at a time to exactly its records, the way every
// record array grows.
bool PlainAppend(void*& block, std::int16_t& count, const UserRecord& record, const BlockHeap& heap)
{
    // Asks for room for one record more than count, so a count of 2 asks for 3. The result waits
    // in a local because a failed resize leaves the old block alive, and the caller must still
    // have its address to release it.
    void* grown = heap.resize(block, (static_cast<std::size_t>(count) + 1) * sizeof(UserRecord));
    if (grown == nullptr)
        return false;
    std::memcpy(static_cast<unsigned char*>(grown) + count * sizeof(UserRecord), &record, sizeof record);
    block = grown;
    ++count;
    return true;
}

// A copy of the chosen users' storage, the typed destinations appended, then
// each available user that a chosen group names, once.
bool PlainAssembleRecipientArray(const RecipientSources& sources, const BlockHeap& heap, void*& storage,
                                 std::int16_t& count)
{
    // The copy goes by the storage's byte size, while chosenCount decides where the first appended
    // record lands.
    void* block = heap.allocate(sources.chosenStorageBytes);
    if (block == nullptr)
        return false;
    std::memcpy(block, sources.chosenStorage, sources.chosenStorageBytes);
    std::int16_t assembled = sources.chosenCount;
    bool complete = true;
    for (int t = 0; complete && t < sources.typedCount; ++t)
        complete = PlainAppend(block, assembled, sources.typed[t], heap);
    // The outer loop runs over users, not groups, so a user named by several groups is appended
    // once and the result keeps address book order.
    for (int u = 0; complete && u < sources.availableCount; ++u) {
        const UserRecord& user = sources.available[u];
        if (bench::PlainIsMemberOfAny(user, sources.groups, sources.groupCount))
            complete = PlainAppend(block, assembled, user, heap);
    }
    // A failed append gives up the partial array here, and the caller's storage and count stay as
    // they were.
    if (!complete) {
        heap.release(block);
        return false;
    }
    // From here on the block belongs to the caller, who gives it back to the same heap.
    storage = block;
    count = assembled;
    return true;
}

// The order of the checks matters: BlockBytes reads the prefix in front of a block, so both builds
// must have succeeded first, and memcmp may read the full length from both blocks only once their
// sizes are known to be equal.
void VerifyArray(const RecipientSources& sources, benchmark::State& state)
{
    void* ours = nullptr;
    void* plain = nullptr;
    std::int16_t ourCount = -1, plainCount = -1;
    const bool ourBuilt = AssembleRecipientArray(sources, bench::Heap(), ours, ourCount);
    const bool plainBuilt = PlainAssembleRecipientArray(sources, bench::Heap(), plain, plainCount);
    bench::VerifyOrAbort(ourBuilt && plainBuilt, "AssembleRecipientArray", "built");
    bench::VerifyOrAbort(ourCount == plainCount, "AssembleRecipientArray", "record count");
    bench::VerifyOrAbort(bench::BlockBytes(ours) == bench::BlockBytes(plain), "AssembleRecipientArray", "storage size");
    bench::VerifyOrAbort(std::memcmp(ours, plain, bench::BlockBytes(ours)) == 0, "AssembleRecipientArray", "storage bytes");
    bench::VerifyOrAbort(ourCount == CountRecipients(sources), "AssembleRecipientArray", "CountRecipients agrees");
    state.counters["recipients"] = ourCount;
    bench::ReleaseBlock(ours);
    bench::ReleaseBlock(plain);
}

// Both benchmarks run this same loop, so they differ only in the function passed in. The release
// is inside the timed part: it keeps blocks from piling up over the iterations and costs both
// sides the same kind of call.
template <typename Assemble>
void TimeAssembly(benchmark::State& state, Assemble assemble)
{
    const bench::DestinationList list = bench::MembershipList(static_cast<int>(state.range(0)), kChosenGroups);
    const RecipientSources sources = list.Sources();
    VerifyArray(sources, state);
    for (auto _ : state) {
        void* storage = nullptr;
        std::int16_t count = 0;
        benchmark::DoNotOptimize(assemble(sources, bench::Heap(), storage, count));
        bench::ReleaseBlock(storage);
    }
}

void BM_AssembleRecipientArray(benchmark::State& state)
{
    TimeAssembly(state, AssembleRecipientArray);
}

void BM_AssembleRecipientArrayReference(benchmark::State& state)
{
    TimeAssembly(state, PlainAssembleRecipientArray);
}

} // namespace

// The argument is the number of available users; the chosen groups stay at 20 with full lists.
BENCHMARK(BM_AssembleRecipientArray)->Arg(10)->Arg(100)->Arg(1000);
BENCHMARK(BM_AssembleRecipientArrayReference)->Arg(10)->Arg(100)->Arg(1000);
