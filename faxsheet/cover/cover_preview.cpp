#include "faxsheet/cover/cover_preview.h"

#include <vfw.h>

#include <cwchar>

#include "faxsheet/base/heap_block.h"
#include "faxsheet/base/settings_store.h"
#include "faxsheet/base/text_slots_win.h"
#include "faxsheet/core/sheet_context.h"
#include "faxsheet/cover/cover_controls.h"
#include "faxsheet/cover/cover_renderer.h"
#include "faxsheet/cover/preview_geometry.h"
#include "faxsheet/resources/faxsheet_ids.h"

namespace {

constexpr int kSheetLift = 5;
constexpr int kCoverOffset = 10;
constexpr int kFoldSize = 30;
constexpr int kCornerBlock = 40;
constexpr int kBitmapInfoHeaderBytes = 40;

// The drag state, for the process: one sheet is open at a time.
bool g_imageDragging = false;
POINT g_grabOffset = {};
// Set while the preview paints, so that a zoom box lowered by the paint does
// not paint again from inside it.
bool g_painting = false;
// Set while a drag step writes both position boxes: the preview is painted
// once, after the second.
bool g_holdingPaint = false;

RECT ControlRect(HWND page, int controlId)
{
    RECT rect = {};
    HWND control = CoverControl(page, controlId);
    GetWindowRect(control, &rect);
    MapWindowPoints(nullptr, page, reinterpret_cast<POINT*>(&rect), 2);
    return rect;
}

PreviewRect ToPreview(const std::int16_t (&rect)[4])
{
    return {rect[0], rect[1], rect[2], rect[3]};
}

// The mouse in preview bitmap coordinates.
POINT MouseInPreview(HWND page)
{
    POINT mouse = {};
    GetCursorPos(&mouse);
    ScreenToClient(page, &mouse);
    const RECT area = ControlRect(page, IDC_COVER_PREVIEW_AREA);
    return {mouse.x - area.left, mouse.y - area.top};
}

bool IsInside(POINT point, const std::int16_t (&rect)[4])
{
    return rect[0] < point.x && point.x < rect[2] && rect[1] < point.y && point.y < rect[3];
}

void ShowHand(const SheetContext& context)
{
    if (context.handCursor != nullptr && GetCursor() != context.handCursor)
        SetCursor(context.handCursor);
}

void ShowArrow(const SheetContext& context)
{
    if (GetCursor() == context.handCursor)
        SetCursor(LoadCursorW(nullptr, IDC_ARROW));
}

bool MakeDrawingObjects(SheetContext& context)
{
    if (context.faceBrush == nullptr)
        context.faceBrush = GetSysColorBrush(COLOR_BTNFACE);
    if (context.facePen == nullptr)
        context.facePen = CreatePen(PS_SOLID, 0, GetSysColor(COLOR_BTNFACE));
    if (context.whiteBrush == nullptr)
        context.whiteBrush = static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH));
    if (context.blackPen == nullptr)
        context.blackPen = CreatePen(PS_SOLID, 0, RGB(0, 0, 0));
    return context.facePen != nullptr && context.blackPen != nullptr;
}

void DrawSamplePage(SheetContext& context, HDC surface, const RECT& sheet, int code)
{
    HBITMAP& picture = code == 1 ? context.portraitBitmap : context.landscapeBitmap;
    if (picture == nullptr)
        picture = LoadBitmapW(context.instance, MAKEINTRESOURCEW(code == 1 ? IDB_PAGE_PORTRAIT : IDB_PAGE_LANDSCAPE));
    if (picture == nullptr)
        return;
    BITMAP size = {};
    GetObjectW(picture, sizeof size, &size);
    HDC source = CreateCompatibleDC(surface);
    HGDIOBJ first = SelectObject(source, picture);
    StretchBlt(surface, sheet.left + 1, sheet.top + 1, sheet.right - sheet.left - 2, sheet.bottom - sheet.top - 2,
               source, 0, 0, size.bmWidth, size.bmHeight, SRCCOPY);
    SelectObject(source, first);
    DeleteDC(source);
}

void DrawCoverOutline(HDC surface, const CoverSheetSettings& settings)
{
    const std::int16_t* r = settings.previewPageRect;
    const POINT page[] = {{r[0], r[1]}, {r[2], r[1]}, {r[2], r[3] - kFoldSize}, {r[2] - kFoldSize, r[3]}, {r[0], r[3]}};
    Polygon(surface, page, 5);
    const POINT fold[] = {{r[2], r[3] - kFoldSize}, {r[2] - kFoldSize, r[3]}, {r[2] - kFoldSize, r[3] - kFoldSize}};
    Polygon(surface, fold, 3);
}

void DrawCoverImage(HWND page, HDC surface, SheetContext& context)
{
    CoverSheetSettings& settings = *context.coverSettings;
    if (context.imageFile == nullptr) {
        wchar_t path[kImagePathUnits + 1];
        SlotToText(settings.imagePath, path);
        context.imageFile = ReadBitmapFile(path, &context.imageColorTableBytes);
        context.zoomLimit = 0;
    }
    if (context.imageFile == nullptr)
        return;
    const auto* header = static_cast<const BITMAPINFOHEADER*>(context.imageFile);

    ImagePlacementInput input = {};
    input.page = ToPreview(settings.previewPageRect);
    input.width = header->biWidth;
    input.height = header->biHeight;
    input.zoom = settings.imageZoom;
    input.x = settings.imageX;
    input.y = settings.imageY;
    input.zoomLimit = context.zoomLimit;
    const ImagePlacement placed = PlaceCoverImage(input);
    context.zoomLimit = placed.zoomLimit;
    if (placed.zoomLowered) {
        if (GetDlgItemInt(page, IDC_COVER_ZOOM, nullptr, FALSE) > static_cast<UINT>(placed.zoomLimit))
            SetCoverNumber(page, IDC_COVER_ZOOM, static_cast<UINT>(placed.zoomLimit), false);
        settings.imageZoom = static_cast<std::int16_t>(placed.zoom);
    }
    if (!placed.drawn)
        return;

    if (context.drawDib == nullptr)
        context.drawDib = DrawDibOpen();
    auto* info = static_cast<BITMAPINFOHEADER*>(context.imageFile);
    // A position beyond 100 % (only a stored record can hold one) makes the
    // part left on the page wider than the image; nothing past the image's
    // own pixels is ever read.
    const int imageHeight = info->biHeight < 0 ? -info->biHeight : info->biHeight;
    const int sourceWidth = placed.sourceWidth < info->biWidth ? placed.sourceWidth : info->biWidth;
    const int sourceHeight = placed.sourceHeight < imageHeight ? placed.sourceHeight : imageHeight;
    void* pixels = static_cast<unsigned char*>(context.imageFile) + kBitmapInfoHeaderBytes +
                   context.imageColorTableBytes;
    const bool drawn = context.drawDib != nullptr &&
                       DrawDibDraw(context.drawDib, surface, placed.x + 2, placed.y + 2, placed.width, placed.height,
                                   info, pixels, 0, 0, sourceWidth, sourceHeight, DDF_HALFTONE);
    if (!drawn) {
        // DrawDib finds no decoder for some images the bitmap check accepts
        // (bit fields, RLE, top-down rows, depending on the system); GDI draws
        // those itself, from the same source rectangle.
        const int mode = SetStretchBltMode(surface, HALFTONE);
        SetBrushOrgEx(surface, 0, 0, nullptr);
        StretchDIBits(surface, placed.x + 2, placed.y + 2, placed.width, placed.height, 0, 0,
                      sourceWidth, sourceHeight, pixels, reinterpret_cast<const BITMAPINFO*>(info),
                      DIB_RGB_COLORS, SRCCOPY);
        SetStretchBltMode(surface, mode);
    }

    const std::int16_t* r = settings.previewPageRect;
    HGDIOBJ firstPen = SelectObject(surface, GetStockObject(WHITE_PEN));
    HGDIOBJ firstBrush = SelectObject(surface, GetStockObject(WHITE_BRUSH));
    Rectangle(surface, r[2] - 2, r[1] + 1, r[2], r[3]);
    Rectangle(surface, r[0] + 1, r[3] - 2, r[2], r[3]);
    SelectObject(surface, firstPen);
    SelectObject(surface, firstBrush);

    settings.previewImageRect[0] = static_cast<std::int16_t>(placed.x);
    settings.previewImageRect[1] = static_cast<std::int16_t>(placed.y);
    settings.previewImageRect[2] = static_cast<std::int16_t>(placed.x + placed.width);
    settings.previewImageRect[3] = static_cast<std::int16_t>(placed.y + placed.height);
}

// The folded corner and the back sheet's corner, which the miniature covers,
// are saved before and put back after.
void DrawCoverSheet(HWND page, HDC bitmap, const RECT& sheet, int code, SheetContext& context)
{
    CoverSheetSettings& settings = *context.coverSettings;
    DrawCoverOutline(bitmap, settings);
    HDC corner = CreateCompatibleDC(bitmap);
    HBITMAP cornerBitmap = CreateCompatibleBitmap(bitmap, kCornerBlock, kCornerBlock);
    HGDIOBJ first = SelectObject(corner, cornerBitmap);
    BitBlt(corner, 0, 0, kCornerBlock, kCornerBlock, bitmap, sheet.right - kCornerBlock, sheet.bottom - kCornerBlock,
           SRCCOPY);
    RenderCoverSheet(bitmap, settings, code, context);
    if (settings.imageEnabled != 0 && settings.imagePath[0] != 0)
        DrawCoverImage(page, bitmap, context);
    BitBlt(bitmap, sheet.right - kCornerBlock, sheet.bottom - kCornerBlock, kCornerBlock, kCornerBlock, corner, 0, 0,
           SRCCOPY);
    SelectObject(corner, first);
    DeleteObject(cornerBitmap);
    DeleteDC(corner);
}

} // namespace

void DrawCoverPreview(HWND page, HDC surface)
{
    SheetContext* context = GetSheetContext(page);
    if (context == nullptr || context->coverSettings == nullptr || !MakeDrawingObjects(*context))
        return;
    CoverSheetSettings& settings = *context->coverSettings;
    const RECT area = ControlRect(page, IDC_COVER_PREVIEW_AREA);
    const int width = area.right - area.left;
    const int height = area.bottom - area.top;
    if (width <= 0 || height <= 0)
        return;
    if (context->previewDC == nullptr) {
        context->previewDC = CreateCompatibleDC(surface);
        context->previewBitmap = CreateCompatibleBitmap(surface, width, height);
        if (context->previewDC == nullptr || context->previewBitmap == nullptr)
            return;
        SelectObject(context->previewDC, context->previewBitmap);
        SetBkMode(context->previewDC, TRANSPARENT);
    }
    HDC bitmap = context->previewDC;
    g_painting = true;

    SelectObject(bitmap, context->faceBrush);
    SelectObject(bitmap, context->facePen);
    Rectangle(bitmap, 0, 0, width, height);

    PreviewRect sheet = PreviewSquare({area.left, area.top, area.right, area.bottom});
    const int code = FitPageInPreview(sheet, settings.paperWidth, settings.paperLength, settings.orientation);
    RECT rect = {sheet.left - area.left, sheet.top - (area.top + kSheetLift), sheet.right - area.left,
                 sheet.bottom - (area.top + kSheetLift)};
    if (settings.coverStyle != 0) {
        OffsetRect(&rect, kCoverOffset / 2, kCoverOffset / 2);
        settings.previewPageRect[0] = static_cast<std::int16_t>(rect.left - kCoverOffset);
        settings.previewPageRect[1] = static_cast<std::int16_t>(rect.top - kCoverOffset);
        settings.previewPageRect[2] = static_cast<std::int16_t>(rect.right - kCoverOffset);
        settings.previewPageRect[3] = static_cast<std::int16_t>(rect.bottom - kCoverOffset);
    }
    SelectObject(bitmap, context->whiteBrush);
    SelectObject(bitmap, context->blackPen);
    Rectangle(bitmap, rect.left, rect.top, rect.right, rect.bottom);
    DrawSamplePage(*context, bitmap, rect, code);
    if (settings.coverStyle != 0)
        DrawCoverSheet(page, bitmap, rect, code, *context);

    BitBlt(surface, area.left, area.top, width, height, bitmap, 0, 0, SRCCOPY);
    g_painting = false;
}

void PaintCoverPreview(HWND page)
{
    PAINTSTRUCT paint = {};
    HDC surface = BeginPaint(page, &paint);
    // Only a paint that reaches the preview draws it (the platform also sends
    // paints with nothing to update). What drawing stores (the page's and the
    // image's places, a lowered zoom) changes only with the settings, and
    // every change of those repaints the preview.
    const RECT area = ControlRect(page, IDC_COVER_PREVIEW_AREA);
    RECT reached = {};
    if (surface != nullptr && IntersectRect(&reached, &paint.rcPaint, &area))
        DrawCoverPreview(page, surface);
    EndPaint(page, &paint);
}

void RepaintControlArea(HWND page, int controlId)
{
    // A hidden page (one being set up) is painted whole when it is shown.
    if (!IsWindowVisible(page))
        return;
    const RECT rect = ControlRect(page, controlId);
    InvalidateRect(page, &rect, FALSE);
    if (!g_painting && !g_holdingPaint)
        UpdateWindow(page);
}

void BeginImageDrag(HWND page)
{
    SheetContext* context = GetSheetContext(page);
    if (context == nullptr || context->coverSettings->imageEnabled == 0)
        return;
    const POINT mouse = MouseInPreview(page);
    const std::int16_t(&image)[4] = context->coverSettings->previewImageRect;
    if (!IsInside(mouse, image))
        return;
    ShowHand(*context);
    g_imageDragging = true;
    g_grabOffset = {mouse.x - image[0], mouse.y - image[1]};
    // The button's release reaches the page wherever it happens.
    SetCapture(page);
}

void TrackImageDrag(HWND page, WPARAM keys)
{
    SheetContext* context = GetSheetContext(page);
    if (context == nullptr || context->coverSettings->imageEnabled == 0)
        return;
    const CoverSheetSettings& settings = *context->coverSettings;
    const POINT mouse = MouseInPreview(page);
    if (g_imageDragging && keys == MK_LBUTTON && IsInside(mouse, settings.previewPageRect)) {
        const auto position = ImageDragPosition(mouse.x, mouse.y, ToPreview(settings.previewPageRect),
                                                ToPreview(settings.previewImageRect), g_grabOffset.x, g_grabOffset.y);
        if (position) {
            g_holdingPaint = true;
            SetCoverNumber(page, IDC_COVER_X, static_cast<UINT>(position->x), false);
            SetCoverNumber(page, IDC_COVER_Y, static_cast<UINT>(position->y), false);
            g_holdingPaint = false;
            RepaintControlArea(page, IDC_COVER_PREVIEW_AREA);
        }
        ShowHand(*context);
    } else if (IsInside(mouse, settings.previewImageRect)) {
        ShowHand(*context);
    } else {
        EndImageDrag(page);
    }
}

void EndImageDrag(HWND page)
{
    SheetContext* context = GetSheetContext(page);
    const bool dragging = g_imageDragging;
    g_imageDragging = false;
    if (context != nullptr)
        ShowArrow(*context);
    if (dragging && GetCapture() == page)
        ReleaseCapture();
}
