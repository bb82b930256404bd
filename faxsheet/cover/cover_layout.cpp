#include "faxsheet/cover/cover_layout.h"

#include <algorithm>
#include <cstdio>

#include "faxsheet/base/replace_all.h"
#include "faxsheet/base/text_slots.h"
#include "faxsheet/core/group_member_set.h"

namespace {

// Canvas coordinates are kept well inside what the drawing functions take,
// whatever a template says.
constexpr std::int64_t kCoordinateLimit = 1 << 20;
// Applies to both signs: a size of 10000 becomes 4096, and -10000 becomes -4096.
constexpr std::int32_t kFontSizeLimit = 4096;
constexpr std::int32_t kBottomMargin = 20;
constexpr std::int32_t kSideMargin = 15;

// Takes 64 bits so that a sum with extreme template values is clamped before it is narrowed:
// 5000000 becomes 1048576 instead of wrapping later.
std::int32_t Coordinate(std::int64_t value)
{
    return static_cast<std::int32_t>(std::clamp<std::int64_t>(value, -kCoordinateLimit, kCoordinateLimit));
}

// Widens byte by byte without a code page, so it is right only for plain ASCII such as the labels
// here.
std::u16string Ascii(const char* text)
{
    return std::u16string(text, text + std::char_traits<char>::length(text));
}

CoverText Text(const CoverFont& font, std::u16string text, std::int32_t x, std::int32_t y)
{
    CoverText run = {};
    run.font = font;
    run.text = std::move(text);
    run.x = x;
    run.y = y;
    return run;
}

CoverStep TextStep(const CoverText& text)
{
    CoverStep step = {};
    step.kind = CoverStepKind::Text;
    step.text = text;
    return step;
}

CoverStep LineStep(std::int64_t fromX, std::int64_t fromY, std::int64_t toX, std::int64_t toY)
{
    CoverStep step = {};
    step.kind = CoverStepKind::Line;
    step.line = {Coordinate(fromX), Coordinate(fromY), Coordinate(toX), Coordinate(toY)};
    return step;
}

std::int32_t FontSize(std::int32_t size)
{
    return std::clamp(size, -kFontSizeLimit, kFontSizeLimit);
}

// The five texts of one recipient; returns where the next one starts.
std::int64_t DrawRecipient(std::vector<CoverStep>& steps, const CoverFont& font, std::int64_t left, std::int64_t y,
                          std::int64_t right, std::int32_t h, const UserRecord& user)
{
    // `line` counts line heights down from y, and `rightColumn` picks the x. With y 100 and h 12
    // the texts stand at 100, 112 and 124, and the next recipient starts at 136.
    struct Field {
        const char* label;
        const char16_t* slot;
        bool rightColumn;
        int line;
    } fields[] = {
        {" USER: ", user.name, false, 0},
        {" EMAIL: ", user.emailAddress, true, 0},
        {" PHONE NO.: ", user.telephoneNumber, false, 1},
        {" FAX NO.: ", user.faxNumber, true, 1},
        {" ADDRESS: ", user.address, false, 2},
    };
    for (const Field& field : fields) {
        CoverText text = Text(font, Ascii(field.label) + SlotText(field.slot, kFieldUnits),
                              Coordinate(field.rightColumn ? right : left), Coordinate(y + std::int64_t{h} * field.line));
        // Labels and slots can be longer than a column, so these texts are marked for clipping.
        text.clipped = true;
        text.opaque = true;
        steps.push_back(TextStep(text));
    }
    return y + std::int64_t{h} * 3;
}

// The date and time of the paint, standing on the bottom line at its left end.
void DrawDateTimeLine(std::vector<CoverStep>& steps, const CoverFont& font, std::int64_t anchorX, std::int64_t anchorY,
                      std::int32_t h, const CoverDateTime& now)
{
    char line[96];
    std::snprintf(line, sizeof line, "DATE TIME: %d.%02d.%02d %02d:%02d:%02d", now.year, now.month, now.day, now.hour,
                  now.minute, now.second);
    // A text's y is its top, so one line height is taken off to make its foot rest on the bottom
    // line.
    steps.push_back(TextStep(Text(font, Ascii(line), Coordinate(anchorX), Coordinate(anchorY - h))));
}

// Seven lines under the bottom line, in the right half of the page.
void DrawSenderBlock(std::vector<CoverStep>& steps, const CoverFont& font, std::int64_t anchorY, std::int64_t centreX,
                     std::int32_t h, const UserRecord& sender)
{
    const std::pair<const char*, const char16_t*> lines[] = {
        {"SENDER: ", sender.name},           {"COMPANY: ", sender.companyName},
        {"DEPARTMENT: ", sender.department}, {"PHONE NO.: ", sender.telephoneNumber},
        {"FAX NO.: ", sender.faxNumber},     {"EMAIL: ", sender.emailAddress},
        {"ADDRESS: ", sender.address},
    };
    // Starts at 1 to leave the bottom line itself free: with anchorY 980 and h 2 the seven lines
    // stand at 982, 984 and so on to 994.
    std::int64_t k = 1;
    for (const auto& [label, slot] : lines) {
        CoverText text = Text(font, Ascii(label) + SlotText(slot, kFieldUnits),
                              Coordinate(centreX), Coordinate(anchorY + k++ * h));
        text.clipped = true;
        steps.push_back(TextStep(text));
    }
}

// The recipients: "Receiver: All Users" above the limit of the orientation;
// otherwise each one, the users chosen one by one stopping at the bottom line
// (at least one of them drawn).
void DrawRecipientBlock(std::vector<CoverStep>& steps, const CoverFont& font, std::int64_t left, std::int64_t startY,
                        std::int64_t right, std::int32_t h, int orientation, const RecipientSources& destinations,
                        std::int32_t recipientCount, std::int64_t bottomLimit, bool onlyOne)
{
    // Orientation 1 lists up to 10 recipients, and the 11th brings the summary; other orientations
    // change over at the 6th. The test uses the caller's recipientCount, not the length of the
    // order built below, and showing only one recipient bypasses it.
    const std::int32_t limit = orientation == 1 ? 10 : 5;
    if (!onlyOne && recipientCount > limit) {
        steps.push_back(TextStep(Text(font, u"Receiver: All Users", Coordinate(left), Coordinate(startY))));
        return;
    }
    std::size_t chosenFrom = 0;
    const auto order = CoverRecipientOrder(destinations, onlyOne, chosenFrom);
    std::int64_t y = startY;
    for (std::size_t i = 0; i < order.size(); ++i) {
        y = DrawRecipient(steps, font, left, y, right, h, *order[i]);
        // Typed recipients and group members stand before chosenFrom and are never cut off. y is
        // already the next start: with a limit of 980 and h 10, a y of 965 goes on and 970 stops.
        // Testing after the drawing is what guarantees the first chosen user a place.
        if (i >= chosenFrom && y + h >= bottomLimit)
            break;
    }
}

} // namespace

// Scales by 6/5 in whole numbers, multiplying first to keep precision: 101 gives 606 / 5 = 121.
// The 16-bit values are widened to int, so the product cannot overflow.
CanvasRect CanvasPageRect(const std::int16_t (&rect)[4])
{
    return {rect[0] * 6 / 5, rect[1] * 6 / 5, rect[2] * 6 / 5, rect[3] * 6 / 5};
}

// Lists typed recipients, then available users that belong to a destination group, then the users
// chosen one by one. The pointers lead into the caller's arrays, which must outlive the result.
// chosenFrom receives the index of the first chosen user, or the list's length when there is none.
std::vector<const UserRecord*> CoverRecipientOrder(const RecipientSources& destinations, bool onlyOne,
                                                   std::size_t& chosenFrom)
{
    std::vector<const UserRecord*> order;
    for (std::int16_t t = 0; t < destinations.typedCount; ++t)
        order.push_back(&destinations.typed[t]);
    GroupMemberScan members;
    StartGroupMemberScan(members, destinations.groups, destinations.groupCount);
    // Walks the users rather than the groups, so someone who is in two groups is listed once and
    // the order is that of the available list.
    for (std::int16_t u = 0; u < destinations.availableCount; ++u) {
        if (IsInGroupMemberScan(members, destinations.available[u]))
            order.push_back(&destinations.available[u]);
    }
    chosenFrom = order.size();
    const auto* chosen = static_cast<const UserRecord*>(destinations.chosenStorage);
    for (std::int16_t c = 0; c < destinations.chosenCount; ++c)
        order.push_back(&chosen[c]);
    if (onlyOne && order.size() > 1) {
        order.resize(1);
        // Keeps the index within the shortened list. With 2 typed and 4 chosen users, chosenFrom
        // falls from 2 to 1, so the entry left does not count as chosen; with none before the
        // chosen ones it stays 0.
        chosenFrom = std::min<std::size_t>(chosenFrom, 1);
    }
    return order;
}

// The settings pointer must not be null, and the order of the parts matters: the title's height
// sets the first cursor, the template lines move it, and the subject and recipients are placed
// from it.
CoverDrawing LayoutCoverSheet(const CoverInputs& inputs, const CoverTemplate& cover, const TextMeasurer& measurer)
{
    const CoverSheetSettings& settings = *inputs.settings;
    CoverDrawing drawing;
    const CanvasRect page = CanvasPageRect(settings.previewPageRect);
    drawing.page = page;
    const std::int64_t L = page.left, T = page.top, R = page.right, B = page.bottom;
    auto measure = [&](const CoverFont& font, const std::u16string& text) {
        return measurer.measure(measurer.context, font, text);
    };

    // The title, white on a black box that spans it when the style asks.
    const std::int32_t titleSize = FontSize(cover.titleFontSize);
    // For Japanese the third value is a third of the size but at least 1: 30 gives 10, while 2 or
    // a negative size gives 1.
    const CoverFont titleFont = {CoverFace::MsSansSerif, titleSize,
                                 inputs.japanese ? std::max(1, titleSize / 3) : 0, cover.charset};
    // Relative to the page's left edge. When centred it is the middle of the title, otherwise its
    // left end, which is why the box below takes off half the width only in the centred case.
    const std::int64_t tx = cover.centered ? (R - L) / 2 : cover.titleX;
    const std::int64_t ty = cover.titleY;
    const std::u16string title = SlotText(cover.title, kTemplateTextUnits);
    const TextSize titleSizeDrawn = measure(titleFont, title);
    const std::int64_t cx = titleSizeDrawn.width;
    const std::int64_t cy = titleSizeDrawn.height;
    if (cover.rectangle) {
        const std::int64_t left = cover.centered ? L + tx - cx / 2 : L + tx;
        CoverStep box = {};
        box.kind = CoverStepKind::TitleBox;
        // One unit wider than the text on both sides. With L 100, R 700 and a centred title 120
        // wide, tx is 300, left is 340 and the box runs from 339 to 461. It is listed before the
        // title, so that drawing in list order does not cover the text.
        box.box = {Coordinate(left - 1), Coordinate(T + ty), Coordinate(left + cx + 1), Coordinate(T + ty + cy)};
        drawing.steps.push_back(box);
    }
    CoverText titleText = Text(titleFont, title, Coordinate(L + tx), Coordinate(T + ty));
    titleText.centered = cover.centered;
    titleText.white = cover.rectangle;
    drawing.steps.push_back(TextStep(titleText));

    // The template's lines; the start of the last one is where the subject
    // and the recipients attach.
    std::int64_t cursorX = L + tx;
    // With no template lines the cursor keeps this place at the title's lower edge.
    std::int64_t cursorY = T + ty + cy;
    for (std::int32_t i = 0; i < cover.lineCount; ++i) {
        const TemplateLine& line = cover.lines[i];
        // A negative value counts back from the far edge: on a page 600 wide, -15 becomes 585.
        // Both helpers give offsets within the page, so L or T is still added.
        auto x = [&](std::int64_t v) { return v < 0 ? v + (R - L) : v; };
        auto y = [&](std::int64_t v) { return v < 0 ? v + (B - T) : v; };
        drawing.steps.push_back(LineStep(L + x(line.startX), T + y(line.startY), L + x(line.endX), T + y(line.endY)));
        cursorX = L + x(line.startX);
        cursorY = T + y(line.startY);
    }
    const std::int64_t anchorX = L + kSideMargin;
    const std::int64_t anchorY = B - kBottomMargin;
    drawing.steps.push_back(LineStep(anchorX, anchorY, R - kSideMargin, anchorY));

    const bool subjectDrawn = settings.subjectEnabled != 0;
    if (subjectDrawn) {
        const CoverFont subjectFont = {inputs.japanese ? CoverFace::MsSansSerif : CoverFace::Arial, 5, 2,
                                       cover.charset};
        const std::u16string subject = SlotText(settings.subject);
        const TextSize size = measure(subjectFont, subject);
        // Centring uses the middle of the page, not of the template line. The measured height is
        // taken off so that the subject stands on the line at cursorY.
        CoverText text = Text(subjectFont, subject, Coordinate(cover.centered ? (L + R) / 2 : cursorX),
                              Coordinate(cursorY - size.height));
        text.centered = cover.centered;
        text.clipped = true;
        drawing.steps.push_back(TextStep(text));
    }

    const CoverFont body = {CoverFace::Arial, 1, (subjectDrawn && !inputs.japanese) ? 2 : 1, cover.charset};
    // One height, measured from a sample letter, spaces the date, sender and recipient blocks
    // alike, whatever their texts contain.
    const std::int32_t h = measure(body, u"G").height;

    if (settings.dateTimeEnabled != 0)
        DrawDateTimeLine(drawing.steps, body, anchorX, anchorY, h, inputs.now);
    if (settings.senderEnabled != 0)
        DrawSenderBlock(drawing.steps, body, anchorY, (L + R) / 2, h, settings.sender);
    const RecipientSources& destinations = inputs.destinations;
    // Groups count here before their members are looked up; if no available user belongs to one,
    // the order can be empty and the block adds no recipients.
    if (settings.destinationsEnabled != 0 &&
        destinations.typedCount + destinations.chosenCount + destinations.groupCount > 0) {
        // Starts 2 units below the cursor to clear the template line, puts the right column at the
        // middle of the page, and passes the bottom line as the limit for chosen users.
        DrawRecipientBlock(drawing.steps, body, anchorX, cursorY + 2, (L + R) / 2, h, inputs.orientation, destinations,
                           inputs.recipientCount, anchorY, settings.showOnlyOneRecipient == 1);
    }
    return drawing;
}
