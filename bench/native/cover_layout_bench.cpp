// The cover sheet miniature's layout, computed on every paint of the preview
// (drawing it is left out): LayoutCoverSheet for a left-aligned title without
// template lines, with the recipients switched on and the subject, sender
// and date off, over the whole address book with 10 recipients (listed one
// by one) or 50 (more than a portrait page lists).
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <memory>

#include "bench/native/address_book.h"
#include "bench/native/plain_membership.h"
#include "bench/native/verify.h"
#include "faxsheet/cover/cover_layout.h"

namespace {

// A cell `height` high and characters `width` wide (10 and half the height
// when the system chooses).
TextSize Measure(void*, const CoverFont& font, const std::u16string& text)
{
    // A font height may be negative, so its absolute value counts. The title font, 12 high with
    // width 0, gets characters 6 wide, which makes "FAX" 18 by 12.
    const std::int32_t height = font.height != 0 ? std::abs(font.height) : 10;
    const std::int32_t width = font.width != 0 ? font.width : std::max(1, height / 2);
    return {static_cast<std::int32_t>(text.size()) * width, height};
}

const TextMeasurer kMeasurer = {nullptr, Measure};

// One benchmark case with everything it needs. The inputs hold pointers into list and settings, so
// these must live as long as the inputs are used.
struct CoverCase {
    bench::DestinationList list;
    std::unique_ptr<CoverSheetSettings> settings = std::make_unique<CoverSheetSettings>();
    std::unique_ptr<CoverTemplate> cover = std::make_unique<CoverTemplate>();
    CoverInputs inputs = {};

    CoverCase(int users, int recipients) : list(bench::CoverList(users, recipients))
    {
        // Zeroing first leaves every option off that is not set below. The same step on the
        // template ends the title, which is copied without a terminator.
        std::memset(settings.get(), 0, sizeof(CoverSheetSettings));
        const std::int16_t rect[4] = {50, 20, 122, 116};  // Letter, portrait, in the preview
        std::memcpy(settings->previewPageRect, rect, sizeof rect);
        settings->coverStyle = 1;
        settings->destinationsEnabled = 1;
        std::memset(cover.get(), 0, sizeof(CoverTemplate));
        std::memcpy(cover->title, u"FAX", 3 * sizeof(char16_t));
        cover->titleFontSize = 12;
        cover->titleX = 8;
        cover->titleY = 6;
        inputs.settings = settings.get();
        inputs.orientation = 1;
        inputs.now = {2015, 3, 9, 14, 5, 7};
        inputs.destinations = list.Sources();
        // The destinations must be in place before this line, because the count is taken from
        // them.
        inputs.recipientCount = CountRecipients(inputs.destinations);
    }
};

CoverText PlainText(const CoverFont& font, std::u16string text, std::int64_t x, std::int64_t y)
{
    CoverText run = {};
    run.font = font;
    run.text = std::move(text);
    run.x = static_cast<std::int32_t>(x);
    run.y = static_cast<std::int32_t>(y);
    return run;
}

void PlainAddText(CoverDrawing& drawing, const CoverText& text)
{
    CoverStep step = {};
    step.kind = CoverStepKind::Text;
    step.text = text;
    drawing.steps.push_back(step);
}

std::u16string Field(const char* label, const char16_t* slot)
{
    std::u16string text(label, label + std::strlen(label));
    // Stops at the terminator or at the end of the slot, so a slot filled to its last unit is not
    // read past.
    for (std::size_t i = 0; i < kFieldUnits && slot[i] != 0; ++i)
        text += slot[i];
    return text;
}

// Draws one recipient as five texts on three rows, with the address alone on the last, and returns
// the y at which the next recipient starts.
std::int64_t PlainDrawRecipient(CoverDrawing& drawing, const CoverFont& font, std::int64_t left, std::int64_t y,
                                std::int64_t right, std::int64_t h, const UserRecord& user)
{
    const CoverText texts[] = {
        PlainText(font, Field(" USER: ", user.name), left, y),
        PlainText(font, Field(" EMAIL: ", user.emailAddress), right, y),
        PlainText(font, Field(" PHONE NO.: ", user.telephoneNumber), left, y + h),
        PlainText(font, Field(" FAX NO.: ", user.faxNumber), right, y + h),
        PlainText(font, Field(" ADDRESS: ", user.address), left, y + 2 * h),
    };
    for (CoverText text : texts) {
        text.clipped = true;
        text.opaque = true;
        PlainAddText(drawing, text);
    }
    return y + 3 * h;
}

// The renderer's steps for this style: the title at (L + TITLE_X, T + TITLE_Y),
// the fixed bottom line, then the recipient block 2 units under the title.
CoverDrawing PlainLayout(const CoverInputs& inputs, const CoverTemplate& cover, const TextMeasurer& measurer)
{
    const CoverSheetSettings& settings = *inputs.settings;
    CoverDrawing drawing;
    // Multiplying before dividing keeps the precision, and the rest is cut off: the rectangle 50,
    // 20, 122, 116 becomes 60, 24, 146, 139.
    const std::int64_t L = settings.previewPageRect[0] * 6 / 5, T = settings.previewPageRect[1] * 6 / 5;
    const std::int64_t R = settings.previewPageRect[2] * 6 / 5, B = settings.previewPageRect[3] * 6 / 5;
    drawing.page = {static_cast<std::int32_t>(L), static_cast<std::int32_t>(T), static_cast<std::int32_t>(R),
                    static_cast<std::int32_t>(B)};

    const CoverFont titleFont = {CoverFace::MsSansSerif, cover.titleFontSize, 0, cover.charset};
    std::u16string title;
    for (std::size_t i = 0; i < kTemplateTextUnits && cover.title[i] != 0; ++i)
        title += cover.title[i];
    const std::int64_t cy = measurer.measure(measurer.context, titleFont, title).height;
    PlainAddText(drawing, PlainText(titleFont, title, L + cover.titleX, T + cover.titleY));
    // The title starts at 24 + 6 and is 12 high, so the cursor lands on 42 and the recipient block
    // starts at 44.
    const std::int64_t cursorY = T + cover.titleY + cy;

    CoverStep bottomLine = {};
    bottomLine.kind = CoverStepKind::Line;
    bottomLine.line = {static_cast<std::int32_t>(L + 15), static_cast<std::int32_t>(B - 20),
                       static_cast<std::int32_t>(R - 15), static_cast<std::int32_t>(B - 20)};
    // The line goes in before the recipients because SameStep is applied position by position, so
    // the order of the steps counts.
    drawing.steps.push_back(bottomLine);

    const CoverFont body = {CoverFace::Arial, 1, 1, cover.charset};
    const std::int64_t h = measurer.measure(measurer.context, body, u"G").height;
    const RecipientSources& sources = inputs.destinations;
    // Chosen groups count here even if they name no available user. With nothing chosen or typed,
    // the drawing ends with the title and the bottom line.
    if (sources.typedCount + sources.chosenCount + sources.groupCount == 0)
        return drawing;
    const std::int64_t left = L + 15, right = (L + R) / 2, limit = B - 20;
    std::int64_t y = cursorY + 2;
    // Exactly 10 recipients are still listed on a portrait page. With 50, one line replaces the
    // list, and the function returns before it searches the groups.
    if (inputs.recipientCount > (inputs.orientation == 1 ? 10 : 5)) {
        PlainAddText(drawing, PlainText(body, u"Receiver: All Users", left, y));
        return drawing;
    }
    // Typed destinations and group members are drawn without looking at the limit; only the chosen
    // users below can be cut off.
    for (int t = 0; t < sources.typedCount; ++t)
        y = PlainDrawRecipient(drawing, body, left, y, right, h, sources.typed[t]);
    for (int u = 0; u < sources.availableCount; ++u) {
        if (bench::PlainIsMemberOfAny(sources.available[u], sources.groups, sources.groupCount))
            y = PlainDrawRecipient(drawing, body, left, y, right, h, sources.available[u]);
    }
    const auto* chosen = static_cast<const UserRecord*>(sources.chosenStorage);
    for (int c = 0; c < sources.chosenCount; ++c) {
        y = PlainDrawRecipient(drawing, body, left, y, right, h, chosen[c]);
        // Tested after drawing, so the first chosen user appears even when the page is already
        // full. In the case of 10 recipients, y goes from 44 to 74 and stays clear of the limit at
        // 119.
        if (y + h >= limit)
            break;
    }
    return drawing;
}

bool SameStep(const CoverStep& a, const CoverStep& b)
{
    if (a.kind != b.kind)
        return false;
    // Only the part that belongs to the step's kind is compared; the other parts play no role in
    // drawing it.
    switch (a.kind) {
    case CoverStepKind::TitleBox:
        return std::memcmp(&a.box, &b.box, sizeof a.box) == 0;
    case CoverStepKind::Line:
        return std::memcmp(&a.line, &b.line, sizeof a.line) == 0;
    case CoverStepKind::Text:
        // Texts are compared field by field because a string object may hold a pointer to its
        // characters, so its raw bytes would differ for equal texts.
        return a.text.font == b.text.font && a.text.text == b.text.text && a.text.x == b.text.x &&
               a.text.y == b.text.y && a.text.centered == b.text.centered && a.text.clipped == b.text.clipped &&
               a.text.opaque == b.text.opaque && a.text.white == b.text.white;
    }
    return false;
}

void VerifyLayout(const CoverCase& c, int recipients, benchmark::State& state)
{
    // Confirms that the list really stands for the number of recipients asked for, since that
    // number decides between the full list and the single line.
    bench::VerifyOrAbort(c.inputs.recipientCount == recipients, "LayoutCoverSheet", "recipient count");
    const CoverDrawing ours = LayoutCoverSheet(c.inputs, *c.cover, kMeasurer);
    const CoverDrawing plain = PlainLayout(c.inputs, *c.cover, kMeasurer);
    bench::VerifyOrAbort(std::memcmp(&ours.page, &plain.page, sizeof ours.page) == 0, "LayoutCoverSheet", "page");
    // Must come before the loop, which uses our number of steps to index both drawings.
    bench::VerifyOrAbort(ours.steps.size() == plain.steps.size(), "LayoutCoverSheet", "number of steps");
    for (std::size_t i = 0; i < ours.steps.size(); ++i)
        bench::VerifyOrAbort(SameStep(ours.steps[i], plain.steps[i]), "LayoutCoverSheet", "a step");
    state.counters["steps"] = static_cast<double>(ours.steps.size());
}

void BM_LayoutCoverSheet(benchmark::State& state)
{
    const int recipients = static_cast<int>(state.range(1));
    // Building the case and checking it happen before the timed loop, so neither is part of the
    // measured time.
    const CoverCase c(static_cast<int>(state.range(0)), recipients);
    VerifyLayout(c, recipients, state);
    for (auto _ : state)
        benchmark::DoNotOptimize(LayoutCoverSheet(c.inputs, *c.cover, kMeasurer));
}

void BM_LayoutCoverSheetReference(benchmark::State& state)
{
    const int recipients = static_cast<int>(state.range(1));
    const CoverCase c(static_cast<int>(state.range(0)), recipients);
    VerifyLayout(c, recipients, state);
    for (auto _ : state)
        benchmark::DoNotOptimize(PlainLayout(c.inputs, *c.cover, kMeasurer));
}

} // namespace

// Every address book size is paired with both recipient counts, six cases in all. With 10
// recipients the layout has 52 steps: title, line and five texts for each; with 50 it has 3.
BENCHMARK(BM_LayoutCoverSheet)->ArgsProduct({{10, 100, 1000}, {10, 50}});
BENCHMARK(BM_LayoutCoverSheetReference)->ArgsProduct({{10, 100, 1000}, {10, 50}});
