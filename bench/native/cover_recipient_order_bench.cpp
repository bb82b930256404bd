// How the cover sheet's recipient block gathers its names on every paint of
// the preview: CoverRecipientOrder over the whole address book, with 10 or
// 50 recipients of which some come from three chosen groups with full
// member lists.
#include <benchmark/benchmark.h>

#include <vector>

#include "bench/native/address_book.h"
#include "bench/native/plain_membership.h"
#include "bench/native/verify.h"
#include "faxsheet/cover/cover_layout.h"

namespace {

// Typed destinations, then each available user in a chosen group (once),
// then the users chosen one by one, who start at `chosenFrom`.
std::vector<const UserRecord*> PlainRecipientOrder(const RecipientSources& sources, std::size_t& chosenFrom)
{
    std::vector<const UserRecord*> order;
    for (int t = 0; t < sources.typedCount; ++t)
        order.push_back(&sources.typed[t]);
    for (int u = 0; u < sources.availableCount; ++u) {
        if (bench::PlainIsMemberOfAny(sources.available[u], sources.groups, sources.groupCount))
            order.push_back(&sources.available[u]);
    }
    chosenFrom = order.size();
    const auto* chosen = static_cast<const UserRecord*>(sources.chosenStorage);
    for (int c = 0; c < sources.chosenCount; ++c)
        order.push_back(&chosen[c]);
    return order;
}

void VerifyOrder(const RecipientSources& sources, int recipients, benchmark::State& state)
{
    std::size_t ourChosenFrom = 0, plainChosenFrom = 0;
    const auto ours = CoverRecipientOrder(sources, false, ourChosenFrom);
    const auto plain = PlainRecipientOrder(sources, plainChosenFrom);
    bench::VerifyOrAbort(ours == plain, "CoverRecipientOrder", "order");
    bench::VerifyOrAbort(ourChosenFrom == plainChosenFrom, "CoverRecipientOrder", "first chosen user");
    bench::VerifyOrAbort(static_cast<int>(ours.size()) == recipients, "CoverRecipientOrder", "recipient count");
}

void BM_CoverRecipientOrder(benchmark::State& state)
{
    const int recipients = static_cast<int>(state.range(1));
    const bench::DestinationList list = bench::CoverList(static_cast<int>(state.range(0)), recipients);
    const RecipientSources sources = list.Sources();
    VerifyOrder(sources, recipients, state);
    for (auto _ : state) {
        std::size_t chosenFrom = 0;
        benchmark::DoNotOptimize(CoverRecipientOrder(sources, false, chosenFrom));
    }
}

void BM_CoverRecipientOrderReference(benchmark::State& state)
{
    const int recipients = static_cast<int>(state.range(1));
    const bench::DestinationList list = bench::CoverList(static_cast<int>(state.range(0)), recipients);
    const RecipientSources sources = list.Sources();
    VerifyOrder(sources, recipients, state);
    for (auto _ : state) {
        std::size_t chosenFrom = 0;
        benchmark::DoNotOptimize(PlainRecipientOrder(sources, chosenFrom));
    }
}

} // namespace

BENCHMARK(BM_CoverRecipientOrder)->ArgsProduct({{10, 100, 1000}, {10, 50}});
BENCHMARK(BM_CoverRecipientOrderReference)->ArgsProduct({{10, 100, 1000}, {10, 50}});
