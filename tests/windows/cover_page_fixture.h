// The Cover Sheet page's test setting: a cover template with three styles and
// the "DriverPath" value naming its folder, a one-colour logo bitmap there, and
// the saved cover record the page starts from.
#pragma once
#include "tests/windows/sheet_fixture.h"

#include <algorithm>
#include <fstream>
#include <vector>

#include "faxsheet/base/text_slots_win.h"
#include "faxsheet/resources/faxsheet_ids.h"

inline constexpr int kCoverPage = 1;

inline std::wstring DriverFolder()
{
    wchar_t temp[MAX_PATH] = {};
    GetTempPathW(MAX_PATH, temp);
    std::wstring folder = std::wstring(temp) + L"faxsheet-driver\\";
    CreateDirectoryW(folder.c_str(), nullptr);
    return folder;
}

inline std::string Narrow(const std::wstring& text)
{
    return std::string(text.begin(), text.end());
}

// Stores the "DriverPath" value that names `folder` (with its trailing
// backslash) as the driver folder of the prefix.
inline void WriteDriverPath(const std::wstring& prefix, const std::wstring& folder)
{
    DriverPathRecord driverPath = ZeroRecord<DriverPathRecord>();
    const std::string narrow = Narrow(folder);
    std::memcpy(driverPath.driverFolder, narrow.c_str(), narrow.size() + 1);
    harness::WriteValue(prefix, L"DriverPath", harness::BytesOf(driverPath));
}

// A 24-bit bottom-up bitmap of one colour.
inline void WriteBitmap(const std::wstring& path, int width, int height, std::uint8_t red, std::uint8_t green,
                        std::uint8_t blue)
{
    const int stride = (width * 3 + 3) & ~3;
    harness::Bytes bytes(54 + static_cast<std::size_t>(stride) * height, 0);
    auto put32 = [&](std::size_t at, std::uint32_t value) {
        for (int i = 0; i < 4; ++i)
            bytes[at + i] = static_cast<std::uint8_t>(value >> (8 * i));
    };
    bytes[0] = 'B';
    bytes[1] = 'M';
    put32(2, static_cast<std::uint32_t>(bytes.size()));
    put32(10, 54);
    put32(14, 40);
    put32(18, static_cast<std::uint32_t>(width));
    put32(22, static_cast<std::uint32_t>(height));
    bytes[26] = 1;
    bytes[28] = 24;
    put32(34, static_cast<std::uint32_t>(stride * height));
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            std::uint8_t* pixel = &bytes[54 + static_cast<std::size_t>(y) * stride + x * 3];
            pixel[0] = blue;
            pixel[1] = green;
            pixel[2] = red;
        }
    }
    harness::WriteFileBytes(path, bytes);
}

// "CoverPagePout" as the sheet saved it; zeros when it is missing or not of
// the record's size.
inline CoverSheetSettings ReadSavedCover(const std::wstring& prefix)
{
    CoverSheetSettings record = ZeroRecord<CoverSheetSettings>();
    const auto bytes = harness::ReadValue(prefix, L"CoverPagePout");
    if (bytes && bytes->size() == sizeof record)
        std::memcpy(&record, bytes->data(), sizeof record);
    return record;
}

class CoverPageTest : public SheetTest {
protected:
    void SetUp() override
    {
        SheetTest::SetUp();
        folder = DriverFolder();
        std::ofstream(Narrow(folder + prefix + L"CP.INI").c_str(), std::ios::binary)
            << "[DEFINE]\r\nCOUNT=3\r\n[STYLE1]\r\nTITLE_STRING=FAX\r\nTITLE_FONTSIZE=12\r\nTITLE_X=8\r\nTITLE_Y=6\r\n"
               "RECTANGLE=1\r\n[STYLE2]\r\nTITLE_STRING=MEMO\r\n[STYLE3]\r\nTITLE_STRING=NOTE\r\n";
        WriteDriverPath(prefix, folder);
        imagePath = folder + L"logo.bmp";
        WriteBitmap(imagePath, 230, 115, 200, 0, 0);
        saved = ZeroRecord<CoverSheetSettings>();
        saved.orientation = 1;
        saved.imageZoom = 100;
        saved.imageX = 50;
        saved.imageY = 50;
    }
    void TearDown() override
    {
        DeleteFileW((folder + prefix + L"CP.INI").c_str());
        DeleteFileW(imagePath.c_str());
        SheetTest::TearDown();
    }
    void StoreSaved() { harness::WriteValue(prefix, L"CoverPagePout", harness::BytesOf(saved)); }
    CoverSheetSettings ReadSaved()
    {
        const auto bytes = harness::ReadValue(prefix, L"CoverPagePout");
        EXPECT_TRUE(bytes.has_value() && bytes->size() == sizeof(CoverSheetSettings));
        return ReadSavedCover(prefix);
    }
    // Shows the cover page and runs `drive` on it; then a typed destination
    // and OK (the destination page refuses OK without recipients).
    INT_PTR WithCoverPage(const std::function<void(HWND sheet, HWND page)>& drive, bool confirm = true)
    {
        return OpenSheet([&](HWND sheet) {
            ui::SelectSheetPage(sheet, kCoverPage);
            drive(sheet, ui::SheetPage(sheet, kCoverPage));
            if (confirm) {
                ui::SelectSheetPage(sheet, 0);
                harness::ConfirmWithTypedDestination(sheet);
            } else {
                ui::PressSheetButton(sheet, PSBTN_CANCEL);
            }
        });
    }

    std::wstring folder;
    std::wstring imagePath;
    CoverSheetSettings saved;
};

// Sets the record to show the image at `path` at the page's top left corner.
inline void StoreImage(CoverSheetSettings& settings, const std::wstring& path)
{
    settings.coverStyle = 1;
    settings.imageEnabled = 1;
    settings.imageZoom = 200;  // the 230 x 115 image is 40 x 20 units
    settings.imageX = 0;
    settings.imageY = 0;
    StoreInSlot(settings.imagePath, TextView(path.c_str()));
}

// The preview area in the page's client coordinates.
inline RECT PreviewArea(HWND page)
{
    RECT area = {};
    GetWindowRect(GetDlgItem(page, IDC_COVER_PREVIEW_AREA), &area);
    MapWindowPoints(nullptr, page, reinterpret_cast<POINT*>(&area), 2);
    return area;
}

// The pixels of the page's preview area as the screen shows them.
struct Capture {
    int width = 0, height = 0;
    std::vector<COLORREF> pixels;
    COLORREF at(int x, int y) const
    {
        return x >= 0 && y >= 0 && x < width && y < height ? pixels[static_cast<std::size_t>(y) * width + x]
                                                           : CLR_INVALID;
    }
};

inline Capture CapturePreview(HWND page)
{
    RECT area = {};
    GetWindowRect(GetDlgItem(page, IDC_COVER_PREVIEW_AREA), &area);
    MapWindowPoints(nullptr, page, reinterpret_cast<POINT*>(&area), 2);
    Capture capture;
    capture.width = area.right - area.left;
    capture.height = area.bottom - area.top;
    HDC window = GetDC(page);
    HDC memory = CreateCompatibleDC(window);
    BITMAPINFO info = {};
    info.bmiHeader.biSize = sizeof info.bmiHeader;
    info.bmiHeader.biWidth = capture.width;
    info.bmiHeader.biHeight = -capture.height;
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 32;
    void* bits = nullptr;
    HBITMAP bitmap = CreateDIBSection(window, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
    HGDIOBJ first = SelectObject(memory, bitmap);
    BitBlt(memory, 0, 0, capture.width, capture.height, window, area.left, area.top, SRCCOPY);
    GdiFlush();
    const auto* pixel = static_cast<const std::uint32_t*>(bits);
    for (int i = 0; i < capture.width * capture.height; ++i)
        capture.pixels.push_back(RGB((pixel[i] >> 16) & 0xFF, (pixel[i] >> 8) & 0xFF, pixel[i] & 0xFF));
    SelectObject(memory, first);
    DeleteObject(bitmap);
    DeleteDC(memory);
    ReleaseDC(page, window);
    return capture;
}

// The preview once it is on the screen: the page is painted and captured until
// more than `whitePixels` pixels of it are white (its miniature reaches the
// screen in one piece: once its white page shows, so does the image), for up
// to two seconds.
inline Capture CaptureShownPreview(HWND page, long whitePixels = 100)
{
    Capture preview;
    ui::PaintNow(page);
    ui::WaitUntil([&] {
        preview = CapturePreview(page);
        return std::count(preview.pixels.begin(), preview.pixels.end(), RGB(255, 255, 255)) > whitePixels;
    }, 2000);
    return preview;
}
