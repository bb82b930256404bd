// The sheet on displays of 96, 144 and 192 DPI (one Wine environment each):
// the lists' columns and row images grow with the display, and the cover
// preview is the same picture at every scale, only drawn with more pixels.
// The run at 96 DPI leaves its preview in dpi-previews/ beside the program;
// the runs at the other scales compare theirs with it.
#include "tests/windows/cover_page_fixture.h"

#include <commctrl.h>

#include <cmath>
#include <cstdio>
#include <fstream>

namespace {

constexpr int kBaseDpi = 96;
// A preview pixel "matches" when no colour channel differs by more than this
// (out of 255), and the preview matches when at least this share of its
// pixels do. Halftone stretching and text drawn at another size move edges
// by a pixel; a logo or a title of the wrong size moves whole areas.
constexpr int kChannelTolerance = 64;
constexpr double kMatchingShare = 0.95;

int DisplayDpi(HWND window)
{
    using DpiForWindow = UINT(WINAPI*)(HWND);
    const auto dpiForWindow = reinterpret_cast<DpiForWindow>(
        reinterpret_cast<void*>(GetProcAddress(GetModuleHandleW(L"user32.dll"), "GetDpiForWindow")));
    if (dpiForWindow != nullptr && dpiForWindow(window) > 0)
        return static_cast<int>(dpiForWindow(window));
    HDC surface = GetDC(window);
    const int dpi = GetDeviceCaps(surface, LOGPIXELSX);
    ReleaseDC(window, surface);
    return dpi;
}

// A picture of the preview area as the page drew it.
struct Picture {
    int width = 0, height = 0;
    std::vector<COLORREF> pixels;  // row by row, top first
    COLORREF at(int x, int y) const { return pixels[static_cast<std::size_t>(y) * width + x]; }
};

Picture CapturePreview(HWND page)
{
    ui::PaintNow(page);
    const RECT area = PreviewArea(page);
    Picture picture;
    picture.width = area.right - area.left;
    picture.height = area.bottom - area.top;
    HDC window = GetDC(page);
    HDC memory = CreateCompatibleDC(window);
    BITMAPINFO info = {};
    info.bmiHeader.biSize = sizeof info.bmiHeader;
    info.bmiHeader.biWidth = picture.width;
    info.bmiHeader.biHeight = -picture.height;
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 32;
    void* bits = nullptr;
    HBITMAP bitmap = CreateDIBSection(memory, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
    HGDIOBJ first = SelectObject(memory, bitmap);
    BitBlt(memory, 0, 0, picture.width, picture.height, window, area.left, area.top, SRCCOPY);
    GdiFlush();
    const auto* quads = static_cast<const std::uint32_t*>(bits);
    for (int i = 0; i < picture.width * picture.height; ++i) {
        const std::uint32_t q = quads[i];
        picture.pixels.push_back(RGB((q >> 16) & 0xFF, (q >> 8) & 0xFF, q & 0xFF));
    }
    SelectObject(memory, first);
    DeleteObject(bitmap);
    DeleteDC(memory);
    ReleaseDC(page, window);
    return picture;
}

// The picture made `width` x `height`, each pixel the average of the area it
// covers.
Picture Shrink(const Picture& large, int width, int height)
{
    Picture small;
    small.width = width;
    small.height = height;
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            const int x0 = x * large.width / width, x1 = std::max(x0 + 1, (x + 1) * large.width / width);
            const int y0 = y * large.height / height, y1 = std::max(y0 + 1, (y + 1) * large.height / height);
            long r = 0, g = 0, b = 0, n = 0;
            for (int yy = y0; yy < y1 && yy < large.height; ++yy)
                for (int xx = x0; xx < x1 && xx < large.width; ++xx) {
                    const COLORREF c = large.at(xx, yy);
                    r += GetRValue(c);
                    g += GetGValue(c);
                    b += GetBValue(c);
                    ++n;
                }
            small.pixels.push_back(RGB(r / n, g / n, b / n));
        }
    }
    return small;
}

double MatchingShare(const Picture& a, const Picture& b)
{
    long matching = 0;
    for (std::size_t i = 0; i < a.pixels.size(); ++i) {
        const COLORREF p = a.pixels[i], q = b.pixels[i];
        const int distance = std::max({std::abs(GetRValue(p) - GetRValue(q)), std::abs(GetGValue(p) - GetGValue(q)),
                                       std::abs(GetBValue(p) - GetBValue(q))});
        if (distance <= kChannelTolerance)
            ++matching;
    }
    return a.pixels.empty() ? 0.0 : static_cast<double>(matching) / a.pixels.size();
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
    Picture picture;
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
               "TITLE_X=6\r\nTITLE_Y=8\r\nRECTANGLE=1\r\nLINE_COUNT=1\r\nLINE1_SX=6\r\nLINE1_SY=30\r\n"
               "LINE1_EX=-6\r\nLINE1_EY=30\r\n";
        WriteQuarteredLogo(imagePath, 230, 115);
        StoreImage(saved, imagePath);
        saved.imageZoom = 250;
        saved.imageX = 70;
        saved.imageY = 20;
        saved.subjectEnabled = 1;
        StoreInSlot(saved.subject, u"Quarterly figures");
        saved.senderEnabled = 1;
        StoreInSlot(saved.sender.name, u"Ada Sender");
        StoreSaved();
    }

    // The preview of the stored record, and the record OK saved.
    Picture Preview(CoverSheetSettings& savedRecord, int& dpi)
    {
        Picture picture;
        WithCoverPage([&](HWND, HWND page) {
            dpi = DisplayDpi(page);
            picture = CapturePreview(page);
        });
        savedRecord = ReadSaved();
        return picture;
    }
};

TEST_F(DisplayScaleTest, ListColumnsAndRowImagesGrowWithTheDisplay)
{
    OpenSheet([&](HWND sheet) {
        HWND page = ui::SheetPage(sheet, 0);
        const int dpi = DisplayDpi(page);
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
    const Picture picture = Preview(record, dpi);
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

    // The saved rectangles, brought back to 96 DPI, within a pixel.
    for (int i = 0; i < 4; ++i) {
        EXPECT_NEAR(MulDiv(record.previewPageRect[i], kBaseDpi, dpi), reference.pageRect[i], 1) << "page " << i;
        EXPECT_NEAR(MulDiv(record.previewImageRect[i], kBaseDpi, dpi), reference.imageRect[i], 1) << "image " << i;
    }
    // The zoom, X and Y mean the same: OK saves them as they were.
    EXPECT_EQ(record.imageZoom, saved.imageZoom);
    EXPECT_EQ(record.imageX, saved.imageX);
    EXPECT_EQ(record.imageY, saved.imageY);

    const Picture shrunk = Shrink(picture, reference.picture.width, reference.picture.height);
    const double share = MatchingShare(shrunk, reference.picture);
    std::printf("preview at %d DPI, shrunk to 96 DPI: %.1f %% of the pixels match\n", dpi, 100.0 * share);
    EXPECT_GE(share, kMatchingShare);

    // The comparison tells a wrong picture apart: the logo at the size it had
    // when the preview did not scale it (the zoom times 96 / dpi) fails it.
    saved.imageZoom = static_cast<std::int16_t>(MulDiv(saved.imageZoom, kBaseDpi, dpi));
    StoreSaved();
    const Picture unscaledLogo = Preview(record, dpi);
    const double wrongShare =
        MatchingShare(Shrink(unscaledLogo, reference.picture.width, reference.picture.height), reference.picture);
    std::printf("with the logo unscaled: %.1f %% of the pixels match\n", 100.0 * wrongShare);
    EXPECT_LT(wrongShare, kMatchingShare);
}

}  // namespace
