/*
 * Lays out a cover sheet from settings, a template and recipient lists, and checks the resulting
 * drawing steps without a screen or real fonts. Fixture holds the inputs, each test changes a few
 * of them, and Layout passes them to LayoutCoverSheet with a measurer whose sizes are simple
 * arithmetic, so every expected coordinate can be worked out by hand. The steps come back in
 * drawing order; Texts and Lines pick out one kind, and Find and CountStarting search texts by
 * their beginning. Most expected positions depend on the page, title and font size set in Fixture,
 * so changing those moves the numbers throughout the tests.
 */
#include "faxsheet/cover/cover_layout.h"

#include <gtest/gtest.h>

#include <climits>
#include <cstring>
#include <memory>

#include "tests/native/test_records.h"

namespace {

using testing_records::Group;
using testing_records::User;

// Text of a cell `height` high (10 when the system chooses) and characters
// `width` wide (half the height when the system chooses).
TextSize FakeMeasure(void*, const CoverFont& font, const std::u16string& text)
{
    // A negative height counts by its magnitude, and the width never falls below 1 unless the font
    // asks for it. "FAX" at height 12 gives 3 x 6 = 18 by 12.
    const std::int32_t height = font.height != 0 ? std::abs(font.height) : 10;
    const std::int32_t width = font.width != 0 ? font.width : std::max(1, height / 2);
    return {static_cast<std::int32_t>(text.size()) * width, height};
}

// The null context is fine because FakeMeasure ignores that argument.
const TextMeasurer kMeasurer = {nullptr, FakeMeasure};

// A Letter page in portrait at the preview's scale: canvas (60, 24, 146, 139).
struct Fixture {
    std::unique_ptr<CoverSheetSettings> settings = std::make_unique<CoverSheetSettings>();
    CoverTemplate cover = {};
    std::vector<UserRecord> typed, available, chosen;
    std::vector<GroupRecord> groups;
    std::int32_t recipientCount = 0;
    int orientation = 1;

    Fixture()
    {
        // Leaves every option off and every text empty, so a test draws only what it switches on
        // besides the title and the bottom line.
        std::memset(settings.get(), 0, sizeof(CoverSheetSettings));
        // Six fifths of these, cut to whole numbers, give the canvas page: 122 becomes 146.4 and
        // so 146, and 116 becomes 139.2 and so 139.
        const std::int16_t rect[4] = {50, 20, 122, 116};
        std::memcpy(settings->previewPageRect, rect, sizeof rect);
        settings->coverStyle = 1;
        // Copies 8 bytes: three letters of 2 bytes and the terminator.
        std::memcpy(cover.title, u"FAX", 8);
        cover.titleFontSize = 12;
        cover.titleX = 8;
        cover.titleY = 6;
    }
    // The inputs point into the fixture's own vectors, so those must not change during the call.
    // They are filled by position, and for the chosen users a size in bytes goes in besides the
    // count.
    CoverDrawing Layout() const
    {
        CoverInputs inputs = {};
        inputs.settings = settings.get();
        inputs.orientation = orientation;
        inputs.now = {2015, 3, 9, 14, 5, 7};
        inputs.destinations = {chosen.data(),    chosen.size() * sizeof(UserRecord),
                               static_cast<std::int16_t>(chosen.size()),
                               typed.data(),     static_cast<std::int16_t>(typed.size()),
                               available.data(), static_cast<std::int16_t>(available.size()),
                               groups.data(),    static_cast<std::int16_t>(groups.size())};
        // Set by the test and not derived from the lists, which lets a test state a count that
        // differs from what the lists hold.
        inputs.recipientCount = recipientCount;
        return LayoutCoverSheet(inputs, cover, kMeasurer);
    }
};

// Returns copies in drawing order. The title is a text as well, so it is among them.
std::vector<CoverText> Texts(const CoverDrawing& drawing)
{
    std::vector<CoverText> texts;
    for (const CoverStep& step : drawing.steps) {
        if (step.kind == CoverStepKind::Text)
            texts.push_back(step.text);
    }
    return texts;
}

std::vector<CoverLine> Lines(const CoverDrawing& drawing)
{
    std::vector<CoverLine> lines;
    for (const CoverStep& step : drawing.steps) {
        if (step.kind == CoverStepKind::Line)
            lines.push_back(step.line);
    }
    return lines;
}

// The pointer refers to an element of the vector passed in, so the caller must keep that vector in
// a variable; a temporary would be gone by the time the result is used. Of several matches the
// first one drawn is returned.
const CoverText* Find(const std::vector<CoverText>& texts, const std::u16string& start)
{
    for (const CoverText& text : texts) {
        if (text.text.compare(0, start.size(), start) == 0)
            return &text;
    }
    return nullptr;
}

// Compares beginnings as Find does; a text shorter than `start` does not match.
int CountStarting(const std::vector<CoverText>& texts, const std::u16string& start)
{
    int count = 0;
    for (const CoverText& text : texts)
        count += text.text.compare(0, start.size(), start) == 0 ? 1 : 0;
    return count;
}

TEST(CoverLayout, TheCanvasPageIsSixFifthsOfThePreviewPage)
{
    // The last rectangle uses the ends of the 16-bit range: 32767 x 6 / 5 is 39320.4 and -32768 x
    // 6 / 5 is -39321.6, so the results no longer fit 16 bits. For -3 the exact value is -3.6,
    // which must become -3 and not -4.
    struct Case {
        std::int16_t rect[4];
        CanvasRect expected;
    } cases[] = {
        {{50, 20, 122, 116}, {60, 24, 146, 139}},
        {{-7, -3, 0, 4}, {-8, -3, 0, 4}},  // truncated toward zero
        {{32767, 32767, -32768, 0}, {39320, 39320, -39321, 0}},
    };
    for (const Case& c : cases) {
        const CanvasRect page = CanvasPageRect(c.rect);
        EXPECT_EQ(page.left, c.expected.left);
        EXPECT_EQ(page.top, c.expected.top);
        EXPECT_EQ(page.right, c.expected.right);
        EXPECT_EQ(page.bottom, c.expected.bottom);
    }
}

TEST(CoverLayout, TheTitleBoxCoversExactlyTheTitleWidenedByOne)
{
    for (bool centered : {false, true}) {
        Fixture f;
        f.cover.rectangle = true;
        f.cover.centered = centered;
        const CoverDrawing drawing = f.Layout();
        // The box has to come before the title, since it would otherwise cover the white text.
        ASSERT_EQ(drawing.steps[0].kind, CoverStepKind::TitleBox);
        const CanvasRect box = drawing.steps[0].box;
        const CoverText& title = drawing.steps[1].text;
        // "FAX" at height 12 measures 18 x 12.
        const std::int32_t left = centered ? 60 + 43 - 9 : 60 + 8;
        // Only the sides are widened. Centred, the text starts at 60 + 43 - 9 = 94, so the box
        // runs from 93 to 113; top and bottom are those of the text.
        EXPECT_EQ(box.left, left - 1) << centered;
        EXPECT_EQ(box.right, left + 18 + 1) << centered;
        EXPECT_EQ(box.top, 24 + 6);
        EXPECT_EQ(box.bottom, 24 + 6 + 12);
        EXPECT_EQ(title.text, u"FAX");
        // For a centred title x is the middle of the page, 60 + 86 / 2 = 103, and not the left
        // edge of the text.
        EXPECT_EQ(title.x, centered ? 103 : 68);
        EXPECT_EQ(title.y, 30);
        EXPECT_EQ(title.centered, centered);
        EXPECT_TRUE(title.white);
        EXPECT_EQ(title.font.face, CoverFace::MsSansSerif);
        EXPECT_EQ(title.font.height, 12);
        EXPECT_EQ(title.font.width, 0);
    }
}

TEST(CoverLayout, LinesCountNegativeCoordinatesFromTheFarEdgeAndEndAtTheBottomLine)
{
    Fixture f;
    f.cover.lineCount = 2;
    f.cover.lines[0] = {8, 20, -8, 20};
    f.cover.lines[1] = {-15, 30, -5, -20};
    const auto lines = Lines(f.Layout());
    ASSERT_EQ(lines.size(), 3u);
    // The page is 86 wide and 115 high.
    EXPECT_EQ(lines[0].fromX, 68);
    // -8 counts from the right edge: 86 - 8 = 78. Heights work the same way, so -20 below becomes
    // 115 - 20 = 95.
    EXPECT_EQ(lines[0].toX, 60 + 78);
    EXPECT_EQ(lines[1].fromX, 60 + 71);
    EXPECT_EQ(lines[1].fromY, 24 + 30);
    EXPECT_EQ(lines[1].toX, 60 + 81);
    EXPECT_EQ(lines[1].toY, 24 + 95);
    // The fixed bottom line.
    EXPECT_EQ(lines[2].fromX, 75);
    // On this page the line lies 20 above the bottom edge at 139, and its ends at 75 and 131 are
    // 15 inside the left and right edges.
    EXPECT_EQ(lines[2].fromY, 119);
    EXPECT_EQ(lines[2].toX, 131);
    EXPECT_EQ(lines[2].toY, 119);
}

TEST(CoverLayout, TheSubjectStandsOnTheLastLineOrTheTitle)
{
    // The 5 taken off each y is the height of the subject's font, so the text stands on the line:
    // 24 + 40 - 5 = 59. Without lines the title's lower edge at 42 takes its place, giving 37.
    struct Case {
        const char* what;
        bool centered;
        bool withLines;
        std::int32_t x, y;
    } cases[] = {
        {"on the start of the last line", false, true, 60 + 10, 24 + 40 - 5},
        {"on the title's bottom edge without lines", false, false, 68, 24 + 6 + 12 - 5},
        {"centred with a centred title, lines or not", true, true, 103, 24 + 40 - 5},
    };
    for (const Case& c : cases) {
        Fixture f;
        f.settings->subjectEnabled = 1;
        // Nine letters and the terminator, 2 bytes each.
        std::memcpy(f.settings->subject, u"Quarterly", 20);
        f.cover.centered = c.centered;
        if (c.withLines) {
            f.cover.lineCount = 2;
            // The two lines start at different points, so a subject placed on the first one
            // instead of the last would be noticed.
            f.cover.lines[0] = {5, 30, -5, 30};
            f.cover.lines[1] = {10, 40, -5, 40};
        }
        const auto texts = Texts(f.Layout());
        const CoverText* subject = Find(texts, u"Quarterly");
        ASSERT_NE(subject, nullptr) << c.what;
        EXPECT_EQ(subject->x, c.x) << c.what;
        EXPECT_EQ(subject->y, c.y) << c.what;
        EXPECT_EQ(subject->centered, c.centered) << c.what;
        EXPECT_TRUE(subject->clipped);
        EXPECT_EQ(subject->font.face, CoverFace::Arial);
        EXPECT_EQ(subject->font.height, 5);
        EXPECT_EQ(subject->font.width, 2);
    }
}

TEST(CoverLayout, DateLineAndSenderBlockHangOnTheBottomLine)
{
    // The subject changes the width of the body font, 2 with it and 1 without, while the positions
    // must stay the same.
    for (bool subject : {false, true}) {
        Fixture f;
        f.settings->dateTimeEnabled = 1;
        f.settings->senderEnabled = 1;
        f.settings->subjectEnabled = subject ? 1 : 0;
        std::memcpy(f.settings->sender.name, u"Ada", 8);
        for (char16_t& unit : f.settings->sender.address)
            unit = u'A';  // a full slot without terminator
        const auto texts = Texts(f.Layout());
        const CoverText* date = Find(texts, u"DATE TIME:");
        ASSERT_NE(date, nullptr);
        EXPECT_EQ(date->text, u"DATE TIME: 2015.03.09 14:05:07");
        EXPECT_EQ(date->x, 75);
        EXPECT_EQ(date->y, 119 - 1);
        EXPECT_FALSE(date->clipped);
        EXPECT_EQ(date->font.width, subject ? 2 : 1);  // body width
        // The address repeats all 66 units of its slot: with no terminator to stop at, reading has
        // to end with the slot. Empty fields still show their labels.
        const std::u16string labels[] = {u"SENDER: Ada", u"COMPANY: ", u"DEPARTMENT: ", u"PHONE NO.: ",
                                         u"FAX NO.: ", u"EMAIL: ", u"ADDRESS: " + std::u16string(66, u'A')};
        for (int k = 0; k < 7; ++k) {
            const CoverText* line = Find(texts, labels[k]);
            ASSERT_NE(line, nullptr) << k;
            EXPECT_EQ(line->text, labels[k]);
            EXPECT_EQ(line->x, 103);
            // The lines are 1 unit high, so the block runs from 120 to 126, just under the bottom
            // line.
            EXPECT_EQ(line->y, 119 + (k + 1) * 1);
            EXPECT_TRUE(line->clipped);
        }
    }
}

TEST(CoverLayout, RecipientsUpToTheLimitOfTheOrientationThenAllUsers)
{
    // Orientation 1 lists up to 10 recipients and orientation 2 up to 5. For 0 the case shows that
    // 6 are already too many. Past the limit one line replaces the whole list.
    struct Case {
        int orientation;
        int typed;
        int listed;  // -1: "Receiver: All Users"
    } cases[] = {{1, 10, 10}, {1, 11, -1}, {2, 5, 5}, {2, 6, -1}, {0, 6, -1}};
    for (const Case& c : cases) {
        Fixture f;
        f.settings->destinationsEnabled = 1;
        f.orientation = c.orientation;
        for (int i = 0; i < c.typed; ++i)
            f.typed.push_back(User(u"", u"Typed", u"1"));
        // The limit is compared with this count, so it has to be kept in step with the list built
        // above.
        f.recipientCount = c.typed;
        const auto texts = Texts(f.Layout());
        if (c.listed < 0) {
            const CoverText* all = Find(texts, u"Receiver: All Users");
            ASSERT_NE(all, nullptr);
            EXPECT_EQ(all->x, 75);
            EXPECT_EQ(all->y, 24 + 6 + 12 + 2);  // two units under the title, no lines
            EXPECT_EQ(CountStarting(texts, u" USER: "), 0);
        } else {
            EXPECT_EQ(CountStarting(texts, u" USER: "), c.listed);
            EXPECT_EQ(Find(texts, u"Receiver: All Users"), nullptr);
        }
    }
}

TEST(CoverLayout, RecipientTextsAreOpaqueAndPlacedInTwoColumns)
{
    Fixture f;
    f.settings->destinationsEnabled = 1;
    UserRecord user = User(u"K1", u"Ann", u"555");
    std::memcpy(user.emailAddress, u"a@x", 8);
    f.chosen = {user};
    f.recipientCount = 1;
    const auto texts = Texts(f.Layout());
    // Five texts share three rows from y 44 on, at 24 + 6 + 12 + 2. The left column starts with
    // the bottom line at 75, the right one at the page's middle, 103. The empty phone number and
    // address keep their labels.
    const std::pair<std::u16string, std::pair<int, int>> expected[] = {
        {u" USER: Ann", {75, 44}},     {u" EMAIL: a@x", {103, 44}}, {u" PHONE NO.: ", {75, 45}},
        {u" FAX NO.: 555", {103, 45}}, {u" ADDRESS: ", {75, 46}},
    };
    for (const auto& [text, at] : expected) {
        const CoverText* found = Find(texts, text);
        ASSERT_NE(found, nullptr);
        EXPECT_EQ(found->text, text);
        EXPECT_EQ(found->x, at.first);
        EXPECT_EQ(found->y, at.second);
        EXPECT_TRUE(found->opaque);
        EXPECT_TRUE(found->clipped);
    }
}

TEST(CoverLayout, TheRecipientOrderListsEachOnceAndStopsChosenUsersAtTheBottom)
{
    Fixture f;
    f.settings->destinationsEnabled = 1;
    f.typed = {User(u"", u"Typed")};
    f.available = {User(u"K1", u"Ann"), User(u"K2", u"Bob"), User(u"K3", u"Cid")};
    f.groups = {Group(u"G1", u"K2;K3;"), Group(u"G2", u"K3;")};  // Cid in both
    // All of these have the same key and are still listed one by one, unlike Cid, whom the second
    // group names again.
    for (int i = 0; i < 40; ++i)
        f.chosen.push_back(User(u"C", u"Chosen"));
    f.recipientCount = 4;  // as the page counts: at or below the limit, the block lists
    std::vector<std::u16string> users;
    // Cuts off the 7 units of " USER: " to leave the name, so the order of the people can be
    // compared.
    for (const CoverText& text : Texts(f.Layout())) {
        if (text.text.compare(0, 7, u" USER: ") == 0)
            users.push_back(text.text.substr(7));
    }
    // Lines are 1 unit high and the list starts at 44: typed and members end
    // at 53; each chosen user takes 3 more, and the 22nd ends at 119, where
    // the next line would reach the bottom line.
    ASSERT_EQ(users.size(), 3u + 22u);
    EXPECT_EQ(users[0], u"Typed");
    EXPECT_EQ(users[1], u"Bob");
    EXPECT_EQ(users[2], u"Cid");
    EXPECT_EQ(users[3], u"Chosen");
}

TEST(CoverLayout, AtLeastOneChosenUserIsDrawnEvenBelowTheBottom)
{
    Fixture f;
    f.settings->destinationsEnabled = 1;
    // The list then starts at 24 + 200 + 12 + 2 = 238, far under the bottom line at 119.
    f.cover.titleY = 200;  // the list starts below the page
    f.chosen = {User(u"C1", u"First"), User(u"C2", u"Second")};
    f.recipientCount = 2;
    const auto texts = Texts(f.Layout());
    // The first chosen user is drawn whatever the position; the second already meets the limit.
    EXPECT_EQ(CountStarting(texts, u" USER: "), 1);
}

TEST(CoverLayout, OneRecipientModeNamesTheFirstOfTheOrder)
{
    struct Case {
        const char* what;
        bool typed, member, chosen;
        std::u16string expected;  // empty: nobody
    } cases[] = {
        {"typed first", true, true, true, u"Typed"},
        {"a group member next", false, true, true, u"Member"},
        {"a chosen user last", false, false, true, u"Chosen"},
        {"nobody", false, false, false, u""},
    };
    for (const Case& c : cases) {
        Fixture f;
        f.settings->destinationsEnabled = 1;
        f.settings->showOnlyOneRecipient = 1;
        if (c.typed)
            f.typed = {User(u"", u"Typed"), User(u"", u"Typed 2")};
        f.available = {User(u"K1", u"Member"), User(u"K2", u"Member 2")};
        // With an empty member list the users above are merely available, and being available
        // alone must not get them drawn.
        f.groups = {Group(u"G", c.member ? u"K1;K2;" : u"")};
        if (c.chosen)
            f.chosen = {User(u"C", u"Chosen")};
        f.recipientCount = 40;  // above the limit: still one name
        const auto texts = Texts(f.Layout());
        std::vector<std::u16string> users;
        for (const CoverText& text : texts) {
            if (text.text.compare(0, 7, u" USER: ") == 0)
                users.push_back(text.text.substr(7));
        }
        // With nobody to name, the sheet has no user line at all, and not the line for all users
        // either.
        if (c.expected.empty()) {
            EXPECT_TRUE(users.empty()) << c.what;
        } else {
            ASSERT_EQ(users.size(), 1u) << c.what;
            EXPECT_EQ(users[0], c.expected) << c.what;
        }
        EXPECT_EQ(Find(texts, u"Receiver: All Users"), nullptr) << c.what;
    }
}

TEST(CoverLayout, AbsurdTemplateNumbersStayInRange)
{
    // Adding the page's corner to INT32_MAX, or negating INT32_MIN, would overflow a 32-bit
    // integer, so the layout has to limit such values before it calculates with them.
    Fixture f;
    f.cover.titleFontSize = INT32_MAX;
    f.cover.titleX = INT32_MAX;
    f.cover.titleY = INT32_MIN;
    f.cover.rectangle = true;
    f.cover.lineCount = 1;
    f.cover.lines[0] = {INT32_MIN, INT32_MIN, INT32_MAX, INT32_MAX};
    f.settings->subjectEnabled = 1;
    f.settings->destinationsEnabled = 1;
    f.typed = {User(u"", u"T")};
    f.recipientCount = 1;
    const CoverDrawing drawing = f.Layout();
    for (const CoverStep& step : drawing.steps) {
        // Looks at the box, line and text of every step whatever its kind, so the parts a step
        // does not use must hold values in range as well.
        for (std::int32_t value : {step.box.left, step.box.top, step.box.right, step.box.bottom, step.line.fromX,
                                   step.line.fromY, step.line.toX, step.line.toY, step.text.x, step.text.y}) {
            EXPECT_LE(value, 1 << 20);
            EXPECT_GE(value, -(1 << 20));
        }
        if (step.kind == CoverStepKind::Text) {
            // The height may have either sign, so its magnitude is what is limited.
            EXPECT_LE(std::abs(step.text.font.height), 4096);
        }
    }
}

}  // namespace
