// The sheet on displays of 96, 144 and 192 DPI (one Wine environment each):
// the lists' columns and row images grow with the display, and the cover
// preview is the same picture at every scale, only drawn with more pixels.
// The run at 96 DPI leaves its preview in dpi-previews/ beside the program;
// the runs at the other scales compare theirs with it.
#include "tests/windows/cover_page_fixture.h"
#include "tests/windows/display_dpi.h"

#include <commctrl.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <fstream>

namespace {

constexpr int kBaseDpi = 96;
// A preview pixel "matches" when no colour channel differs by more than this
// (out of 255), and the preview matches when at least this share of its
// drawn pixels do (see MatchingShare). Halftone stretching and text drawn at
// another size move edges by a pixel; a logo or a title of the wrong size
// moves whole areas. Here: 96 % at 144 and 192 DPI; with the logo at the size
// an unscaled preview gave it, 78 % and 72 %.
constexpr int kChannelTolerance = 64;
constexpr double kMatchingShare = 0.90;
// The title band alone, where text drawn at another size weighs more: 87 % at
// 144 DPI and 95 % at 192 here, and 65 % at 192 with the title's font left at
// its 96-DPI size.
constexpr double kTitleMatchingShare = 0.80;
// The page follows the dialog's size, the image the display's scale: at 192
// DPI the dialog is 1.92 times as tall as at 96 (its font is 21 pixels high,
// not 22), so the image stands a few per cent larger on the page.
constexpr int kRectangleTolerance = 2;

// Where a preview of another scale puts what the 96-DPI preview shows: the
// page rectangles of the two previews are matched, side by side.
struct Mapping {
    double scaleX, scaleY, fromX, fromY, toX, toY;
    double X(double x96) const { return fromX + (x96 - toX) * scaleX; }
    double Y(double y96) const { return fromY + (y96 - toY) * scaleY; }
    int BackX(double x) const { return static_cast<int>(std::lround(toX + (x - fromX) / scaleX)); }
    int BackY(double y) const { return static_cast<int>(std::lround(toY + (y - fromY) / scaleY)); }
};

Mapping PageMapping(const std::int16_t (&page)[4], const std::int16_t (&page96)[4])
{
    return {static_cast<double>(page[2] - page[0]) / (page96[2] - page96[0]),
            static_cast<double>(page[3] - page[1]) / (page96[3] - page96[1]),
            static_cast<double>(page[0]), static_cast<double>(page[1]),
            static_cast<double>(page96[0]), static_cast<double>(page96[1])};
}

// The larger picture brought to the 96-DPI picture's size and place, each
// pixel the average of the area it covers.
Capture Shrink(const Capture& large, const Mapping& mapping, int width, int height)
{
    Capture small;
    small.width = width;
    small.height = height;
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            const int x0 = static_cast<int>(mapping.X(x)), x1 = std::max(x0 + 1, static_cast<int>(mapping.X(x + 1)));
            const int y0 = static_cast<int>(mapping.Y(y)), y1 = std::max(y0 + 1, static_cast<int>(mapping.Y(y + 1)));
            long r = 0, g = 0, b = 0, n = 0;
            for (int yy = std::max(y0, 0); yy < y1 && yy < large.height; ++yy)
                for (int xx = std::max(x0, 0); xx < x1 && xx < large.width; ++xx) {
                    const COLORREF c = large.at(xx, yy);
                    r += GetRValue(c);
                    g += GetGValue(c);
                    b += GetBValue(c);
                    ++n;
                }
            small.pixels.push_back(n == 0 ? large.at(0, 0) : RGB(r / n, g / n, b / n));
        }
    }
    return small;
}

bool Near(COLORREF p, COLORREF q)
{
    return std::max({std::abs(GetRValue(p) - GetRValue(q)), std::abs(GetGValue(p) - GetGValue(q)),
                     std::abs(GetBValue(p) - GetBValue(q))}) <= kChannelTolerance;
}

// The share of the drawn pixels (those of either picture that differ from the
// preview's background) for which `picture` shows the reference's colour at
// the same place or one pixel beside it: a line or an edge may move by a
// pixel, an area may not.
double MatchingShare(const Capture& picture, const Capture& reference, RECT part = {0, 0, 0, 0})
{
    if (IsRectEmpty(&part))
        part = {0, 0, reference.width, reference.height};
    const COLORREF background = reference.at(1, 1);
    long drawn = 0, matching = 0;
    for (int y = part.top; y < part.bottom; ++y) {
        for (int x = part.left; x < part.right; ++x) {
            const COLORREF wanted = reference.at(x, y);
            if (Near(wanted, background) && Near(picture.at(x, y), background))
                continue;
            ++drawn;
            bool found = false;
            for (int dy = -1; dy <= 1 && !found; ++dy)
                for (int dx = -1; dx <= 1 && !found; ++dx) {
                    const COLORREF seen = picture.at(x + dx, y + dy);
                    found = seen != CLR_INVALID && Near(seen, wanted);
                }
            matching += found ? 1 : 0;
        }
    }
    return drawn == 0 ? 0.0 : static_cast<double>(matching) / drawn;
}

// Leaves a picture beside the references, as a PPM file, for whoever looks
// into a failure.
void WritePicture(const std::wstring& path, const Capture& picture)
{
    std::ofstream out(Narrow(path).c_str(), std::ios::binary);
    out << "P6\n" << picture.width << " " << picture.height << "\n255\n";
    for (COLORREF c : picture.pixels) {
        const char rgb[3] = {static_cast<char>(GetRValue(c)), static_cast<char>(GetGValue(c)),
                             static_cast<char>(GetBValue(c))};
        out.write(rgb, 3);
    }
}

std::wstring PreviewFolder()
{
    const std::wstring folder = harness::ProgramFolder() + L"dpi-previews\\";
    CreateDirectoryW(folder.c_str(), nullptr);
    return folder;
}

// What the 96-DPI run leaves for the others: the picture and the saved
// page and image rectangles.
struct Reference {
    Capture picture;
    std::int16_t pageRect[4] = {};
    std::int16_t imageRect[4] = {};
};

void WriteReference(const std::wstring& path, const Reference& reference)
{
    std::ofstream out(Narrow(path).c_str(), std::ios::binary);
    out.write(reinterpret_cast<const char*>(&reference.picture.width), sizeof(int));
    out.write(reinterpret_cast<const char*>(&reference.picture.height), sizeof(int));
    out.write(reinterpret_cast<const char*>(reference.pageRect), sizeof reference.pageRect);
    out.write(reinterpret_cast<const char*>(reference.imageRect), sizeof reference.imageRect);
    out.write(reinterpret_cast<const char*>(reference.picture.pixels.data()),
              static_cast<std::streamsize>(reference.picture.pixels.size() * sizeof(COLORREF)));
}

bool ReadReference(const std::wstring& path, Reference& reference)
{
    std::ifstream in(Narrow(path).c_str(), std::ios::binary);
    in.read(reinterpret_cast<char*>(&reference.picture.width), sizeof(int));
    in.read(reinterpret_cast<char*>(&reference.picture.height), sizeof(int));
    in.read(reinterpret_cast<char*>(reference.pageRect), sizeof reference.pageRect);
    in.read(reinterpret_cast<char*>(reference.imageRect), sizeof reference.imageRect);
    if (!in || reference.picture.width <= 0 || reference.picture.height <= 0 || reference.picture.width > 4096 ||
        reference.picture.height > 4096)
        return false;
    reference.picture.pixels.resize(static_cast<std::size_t>(reference.picture.width) * reference.picture.height);
    in.read(reinterpret_cast<char*>(reference.picture.pixels.data()),
            static_cast<std::streamsize>(reference.picture.pixels.size() * sizeof(COLORREF)));
    return static_cast<bool>(in);
}

// A logo with structure: four coloured quarters, so that its size and place
// both show.
void WriteQuarteredLogo(const std::wstring& path, int width, int height)
{
    WriteBitmap(path, width, height, 0, 0, 0);
    auto bytes = *harness::ReadFileBytes(path);
    const int stride = (width * 3 + 3) & ~3;
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            std::uint8_t* pixel = &bytes[54 + static_cast<std::size_t>(y) * stride + x * 3];
            const bool right = x >= width / 2, top = y >= height / 2;  // rows are stored bottom-up
            const COLORREF colour = top ? (right ? RGB(0, 160, 0) : RGB(200, 0, 0))
                                        : (right ? RGB(240, 200, 0) : RGB(0, 0, 200));
            pixel[0] = GetBValue(colour);
            pixel[1] = GetGValue(colour);
            pixel[2] = GetRValue(colour);
        }
    harness::WriteFileBytes(path, bytes);
}

class DisplayScaleTest : public CoverPageTest {
protected:
    void SetUp() override
    {
        CoverPageTest::SetUp();
        // A long title in a large font, and the logo at 250 %.
        std::ofstream(Narrow(folder + prefix + L"CP.INI").c_str(), std::ios::binary)
            << "[DEFINE]\r\nCOUNT=1\r\n[STYLE1]\r\nTITLE_STRING=FAX TRANSMISSION\r\nTITLE_FONTSIZE=14\r\n"
               "TITLE_X=6\r\nTITLE_Y=8\r\nRECTANGLE=0\r\nLINE_COUNT=1\r\nLINE1_SX=6\r\nLINE1_SY=30\r\n"
               "LINE1_EX=-6\r\nLINE1_EY=30\r\n";
        WriteQuarteredLogo(imagePath, 230, 115);
        StoreImage(saved, imagePath);
        saved.imageZoom = 250;
        saved.imageX = 70;
        saved.imageY = 60;
        saved.subjectEnabled = 1;
        StoreInSlot(saved.subject, u"Quarterly figures");
        saved.senderEnabled = 1;
        StoreInSlot(saved.sender.name, u"Ada Sender");
        StoreSaved();
    }

    // The preview of the stored record, and the record OK saved.
    Capture Preview(CoverSheetSettings& savedRecord, int& dpi)
    {
        Capture picture;
        WithCoverPage([&](HWND, HWND page) {
            dpi = display_dpi::DisplayDpi(page);
            // A tenth of the area white: the whole page is on the screen.
            const RECT area = PreviewArea(page);
            picture = CaptureShownPreview(page, (area.right - area.left) * (area.bottom - area.top) / 10);
        });
        savedRecord = ReadSaved();
        return picture;
    }
};

TEST_F(DisplayScaleTest, ListColumnsAndRowImagesGrowWithTheDisplay)
{
    OpenSheet([&](HWND sheet) {
        HWND page = ui::SheetPage(sheet, 0);
        const int dpi = display_dpi::DisplayDpi(page);
        std::printf("display: %d DPI\n", dpi);
        for (int listId : {IDC_DEST_USER_LIST, IDC_DEST_DESTINATION_LIST}) {
            SCOPED_TRACE("list " + std::to_string(listId) + " at " + std::to_string(dpi) + " DPI");
            HWND list = GetDlgItem(page, listId);
            for (int column = 0; column < 3; ++column)
                EXPECT_EQ(SendMessageW(list, LVM_GETCOLUMNWIDTH, column, 0), MulDiv(100, dpi, kBaseDpi)) << column;
            auto images = reinterpret_cast<HIMAGELIST>(SendMessageW(list, LVM_GETIMAGELIST, LVSIL_SMALL, 0));
            int width = 0, height = 0;
            ASSERT_TRUE(ImageList_GetIconSize(images, &width, &height));
            EXPECT_EQ(width, MulDiv(16, dpi, kBaseDpi));
            EXPECT_EQ(height, MulDiv(16, dpi, kBaseDpi));
            EXPECT_EQ(ImageList_GetImageCount(images), LIST_IMAGE_COUNT);
        }
        harness::ConfirmWithTypedDestination(sheet);
    });
}

TEST_F(DisplayScaleTest, ThePreviewIsTheSamePictureAtEveryScale)
{
    CoverSheetSettings record;
    int dpi = 0;
    const Capture picture = Preview(record, dpi);
    ASSERT_GT(picture.width, 0);
    const std::wstring referencePath = PreviewFolder() + L"preview-96.bin";
    if (dpi == kBaseDpi) {
        Reference reference;
        reference.picture = picture;
        std::memcpy(reference.pageRect, record.previewPageRect, sizeof reference.pageRect);
        std::memcpy(reference.imageRect, record.previewImageRect, sizeof reference.imageRect);
        WriteReference(referencePath, reference);
        return;
    }
    Reference reference;
    ASSERT_TRUE(ReadReference(referencePath, reference)) << "the 96-DPI run leaves its preview first";

    // The page grows with the preview area (by the dialog's own scale, which
    // its font's rounding makes a little less than the display's); the image
    // and the fixed measures grow by the display's scale.
    const Mapping mapping = PageMapping(record.previewPageRect, reference.pageRect);
    std::printf("page scale %.3f x %.3f at %d DPI\n", mapping.scaleX, mapping.scaleY, dpi);
    EXPECT_NEAR(mapping.scaleX, dpi / 96.0, 0.06 * dpi / 96.0);
    EXPECT_NEAR(mapping.scaleY, dpi / 96.0, 0.06 * dpi / 96.0);
    // The image's rectangle, brought back the same way, within two pixels.
    EXPECT_NEAR(mapping.BackX(record.previewImageRect[0]), reference.imageRect[0], kRectangleTolerance);
    EXPECT_NEAR(mapping.BackY(record.previewImageRect[1]), reference.imageRect[1], kRectangleTolerance);
    EXPECT_NEAR(mapping.BackX(record.previewImageRect[2]), reference.imageRect[2], kRectangleTolerance);
    EXPECT_NEAR(mapping.BackY(record.previewImageRect[3]), reference.imageRect[3], kRectangleTolerance);
    // The zoom, X and Y mean the same: OK saves them as they were.
    EXPECT_EQ(record.imageZoom, saved.imageZoom);
    EXPECT_EQ(record.imageX, saved.imageX);
    EXPECT_EQ(record.imageY, saved.imageY);

    const Capture shrunk = Shrink(picture, mapping, reference.picture.width, reference.picture.height);
    const std::wstring name = PreviewFolder() + L"preview-" + std::to_wstring(dpi);
    WritePicture(name + L".ppm", picture);
    WritePicture(name + L"-shrunk.ppm", shrunk);
    WritePicture(PreviewFolder() + L"preview-96.ppm", reference.picture);
    const double share = MatchingShare(shrunk, reference.picture);
    // The title alone: the top fifth of the page.
    const std::int16_t* page = reference.pageRect;
    const RECT titleBand = {page[0], page[1], page[2], page[1] + (page[3] - page[1]) / 5};
    const double titleShare = MatchingShare(shrunk, reference.picture, titleBand);
    std::printf("preview at %d DPI, shrunk to 96 DPI: %.1f %% of the pixels match, %.1f %% of the title's\n", dpi,
                100.0 * share, 100.0 * titleShare);
    EXPECT_GE(share, kMatchingShare);
    EXPECT_GE(titleShare, kTitleMatchingShare);

    // The comparison tells a wrong picture apart: the logo at the size it had
    // when the preview did not scale it (the zoom times 96 / dpi) fails it.
    saved.imageZoom = static_cast<std::int16_t>(MulDiv(saved.imageZoom, kBaseDpi, dpi));
    StoreSaved();
    const Capture unscaledLogo = Preview(record, dpi);
    ASSERT_LT(record.previewPageRect[0], record.previewPageRect[2]);
    ASSERT_LT(record.previewPageRect[1], record.previewPageRect[3]);
    const double wrongShare = MatchingShare(
        Shrink(unscaledLogo, PageMapping(record.previewPageRect, reference.pageRect), reference.picture.width,
               reference.picture.height),
        reference.picture);
    std::printf("with the logo unscaled: %.1f %% of the pixels match\n", 100.0 * wrongShare);
    EXPECT_LT(wrongShare, kMatchingShare);
}

}  // namespace
