// The destination counter's recount, run after every keystroke in the Name
// and Fax Number boxes and after every move: CountRecipients over the whole
// address book and 20 chosen groups with full member lists.
#include <benchmark/benchmark.h>

#include "bench/native/address_book.h"
#include "bench/native/plain_membership.h"
#include "bench/native/verify.h"
#include "faxsheet/core/recipient_array.h"

namespace {

constexpr int kChosenGroups = 20;

// Typed destinations, then each available user that a chosen group names
// (groups tried in slot order up to the first that names it), then the users
// chosen one by one.
int PlainCountRecipients(const RecipientSources& sources)
{
    int count = sources.typedCount;
    for (int u = 0; u < sources.availableCount; ++u) {
        if (bench::PlainIsMemberOfAny(sources.available[u], sources.groups, sources.groupCount))
            ++count;
    }
    return count + sources.chosenCount;
}

void VerifyCount(const RecipientSources& sources, benchmark::State& state)
{
    const int ours = CountRecipients(sources);
    bench::VerifyOrAbort(ours == PlainCountRecipients(sources), "CountRecipients", "recipient count");
    state.counters["recipients"] = ours;
}

void BM_CountRecipients(benchmark::State& state)
{
    const bench::DestinationList list = bench::MembershipList(static_cast<int>(state.range(0)), kChosenGroups);
    const RecipientSources sources = list.Sources();
    VerifyCount(sources, state);
    for (auto _ : state)
        benchmark::DoNotOptimize(CountRecipients(sources));
}

void BM_CountRecipientsReference(benchmark::State& state)
{
    const bench::DestinationList list = bench::MembershipList(static_cast<int>(state.range(0)), kChosenGroups);
    const RecipientSources sources = list.Sources();
    VerifyCount(sources, state);
    for (auto _ : state)
        benchmark::DoNotOptimize(PlainCountRecipients(sources));
}

} // namespace

BENCHMARK(BM_CountRecipients)->Arg(10)->Arg(100)->Arg(1000);
BENCHMARK(BM_CountRecipientsReference)->Arg(10)->Arg(100)->Arg(1000);
