#include "faxsheet/cover/cover_preview.h"

#include <vfw.h>

#include <cwchar>

#include "faxsheet/base/dpi_scale.h"
#include "faxsheet/base/heap_block.h"
#include "faxsheet/base/settings_store.h"
#include "faxsheet/base/text_slots_win.h"
#include "faxsheet/base/window_dpi.h"
#include "faxsheet/core/sheet_context.h"
#include "faxsheet/cover/cover_controls.h"
#include "faxsheet/cover/cover_renderer.h"
#include "faxsheet/cover/cover_template_win.h"
#include "faxsheet/cover/preview_geometry.h"
#include "faxsheet/resources/faxsheet_ids.h"

namespace {

// Measures in preview pixels at 96 DPI; on other displays they are scaled.
constexpr int kSheetLift = 5;
constexpr int kCoverOffset = 10;
constexpr int kFoldSize = 30;
constexpr int kCornerBlock = 40;
constexpr int kBitmapInfoHeaderBytes = 40;
// The sample page pictures are drawn for 96 DPI and again at twice the size.
constexpr int kLargePageDpi = 2 * kBaseDpi;

// The preview's drag and paint state, kept for the process rather than in a
// sheet's context: the sheet is modal, so one is open at a time, and the
// state never outlives the gesture or paint that sets it. A drag ends at the
// button's release (or when the page loses the mouse), and the two paint
// flags are cleared by the call that set them.
struct PreviewState {
    bool imageDragging;
    POINT grabOffset;
    // Set while the preview paints, so that a zoom box lowered by the paint
    // does not paint again from inside it.
    bool painting;
    // Set while a drag step writes both position boxes: the preview is
    // painted once, after the second.
    bool holdingPaint;
};

PreviewState g_preview = {};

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

// A pen one preview pixel wide at 96 DPI: the thinnest pen there, as wide as
// the display's scale elsewhere.
HPEN ScaledPen(COLORREF colour, int dpi)
{
    const int width = ScaleForDpi(1, dpi);
    return width <= 1 ? CreatePen(PS_SOLID, 0, colour) : CreatePen(PS_INSIDEFRAME, width, colour);
}

bool MakeDrawingObjects(SheetContext& context, int dpi)
{
    if (context.faceBrush == nullptr)
        context.faceBrush = GetSysColorBrush(COLOR_BTNFACE);
    if (context.facePen == nullptr)
        context.facePen = ScaledPen(GetSysColor(COLOR_BTNFACE), dpi);
    if (context.whiteBrush == nullptr)
        context.whiteBrush = static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH));
    if (context.blackPen == nullptr)
        context.blackPen = ScaledPen(RGB(0, 0, 0), dpi);
    return context.facePen != nullptr && context.blackPen != nullptr;
}

void DrawSamplePage(SheetContext& context, HDC surface, const RECT& sheet, int code, int dpi)
{
    // Above 96 DPI the larger picture, made smaller where the display needs
    // less; the picture chosen first stays for the sheet's life.
    const bool large = dpi > kBaseDpi;
    HBITMAP& picture = code == 1 ? context.portraitBitmap : context.landscapeBitmap;
    if (picture == nullptr) {
        const int id = code == 1 ? (large ? IDB_PAGE_PORTRAIT_LARGE : IDB_PAGE_PORTRAIT)
                                 : (large ? IDB_PAGE_LANDSCAPE_LARGE : IDB_PAGE_LANDSCAPE);
        picture = LoadBitmapW(context.instance, MAKEINTRESOURCEW(id));
    }
    if (picture == nullptr)
        return;
    BITMAP size = {};
    GetObjectW(picture, sizeof size, &size);
    HDC source = CreateCompatibleDC(surface);
    HGDIOBJ first = SelectObject(source, picture);
    const int border = ScaleForDpi(1, dpi);
    int mode = 0;
    if (large && dpi < kLargePageDpi) {
        mode = SetStretchBltMode(surface, HALFTONE);
        SetBrushOrgEx(surface, 0, 0, nullptr);
    }
    StretchBlt(surface, sheet.left + border, sheet.top + border, sheet.right - sheet.left - 2 * border,
               sheet.bottom - sheet.top - 2 * border, source, 0, 0, size.bmWidth, size.bmHeight, SRCCOPY);
    if (mode != 0)
        SetStretchBltMode(surface, mode);
    SelectObject(source, first);
    DeleteDC(source);
}

void DrawCoverOutline(HDC surface, const CoverSheetSettings& settings, int dpi)
{
    const int fold = ScaleForDpi(kFoldSize, dpi);
    const std::int16_t* r = settings.previewPageRect;
    const POINT page[] = {{r[0], r[1]}, {r[2], r[1]}, {r[2], r[3] - fold}, {r[2] - fold, r[3]}, {r[0], r[3]}};
    Polygon(surface, page, 5);
    const POINT corner[] = {{r[2], r[3] - fold}, {r[2] - fold, r[3]}, {r[2] - fold, r[3] - fold}};
    Polygon(surface, corner, 3);
}

void DrawCoverImage(HWND page, HDC surface, SheetContext& context, int dpi)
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
    input.dpi = dpi;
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
    const int offset = ScaleForDpi(2, dpi);
    const bool drawn = context.drawDib != nullptr &&
                       DrawDibDraw(context.drawDib, surface, placed.x + offset, placed.y + offset, placed.width,
                                   placed.height, info, pixels, 0, 0, sourceWidth, sourceHeight, DDF_HALFTONE);
    if (!drawn) {
        // DrawDib finds no decoder for some images the bitmap check accepts
        // (bit fields, RLE, top-down rows, depending on the system); GDI draws
        // those itself, from the same source rectangle.
        const int mode = SetStretchBltMode(surface, HALFTONE);
        SetBrushOrgEx(surface, 0, 0, nullptr);
        StretchDIBits(surface, placed.x + offset, placed.y + offset, placed.width, placed.height, 0, 0,
                      sourceWidth, sourceHeight, pixels, reinterpret_cast<const BITMAPINFO*>(info),
                      DIB_RGB_COLORS, SRCCOPY);
        SetStretchBltMode(surface, mode);
    }

    // What the image leaves over the page's right and bottom edges is
    // painted white again.
    const std::int16_t* r = settings.previewPageRect;
    const int one = ScaleForDpi(1, dpi);
    HGDIOBJ firstPen = SelectObject(surface, GetStockObject(WHITE_PEN));
    HGDIOBJ firstBrush = SelectObject(surface, GetStockObject(WHITE_BRUSH));
    Rectangle(surface, r[2] - offset, r[1] + one, r[2], r[3]);
    Rectangle(surface, r[0] + one, r[3] - offset, r[2], r[3]);
    SelectObject(surface, firstPen);
    SelectObject(surface, firstBrush);

    settings.previewImageRect[0] = static_cast<std::int16_t>(placed.x);
    settings.previewImageRect[1] = static_cast<std::int16_t>(placed.y);
    settings.previewImageRect[2] = static_cast<std::int16_t>(placed.x + placed.width);
    settings.previewImageRect[3] = static_cast<std::int16_t>(placed.y + placed.height);
}

// The folded corner and the back sheet's corner, which the miniature covers,
// are saved before and put back after.
void DrawCoverSheet(HWND page, HDC bitmap, const RECT& sheet, int code, SheetContext& context, int dpi)
{
    CoverSheetSettings& settings = *context.coverSettings;
    DrawCoverOutline(bitmap, settings, dpi);
    const int block = ScaleForDpi(kCornerBlock, dpi);
    HDC corner = CreateCompatibleDC(bitmap);
    HBITMAP cornerBitmap = CreateCompatibleBitmap(bitmap, block, block);
    HGDIOBJ first = SelectObject(corner, cornerBitmap);
    BitBlt(corner, 0, 0, block, block, bitmap, sheet.right - block, sheet.bottom - block, SRCCOPY);
    wchar_t templatePath[kCoverTemplatePathUnits];
    FormatCoverTemplatePath(context.driverFolder, context.modelPrefix, templatePath);
    const CoverSheetContent content = {context.instance, templatePath, RecipientSourcesOf(context),
                                       context.recipientCount};
    RenderCoverSheet(bitmap, settings, code, content, dpi);
    if (settings.imageEnabled != 0 && settings.imagePath[0] != 0)
        DrawCoverImage(page, bitmap, context, dpi);
    BitBlt(bitmap, sheet.right - block, sheet.bottom - block, block, block, corner, 0, 0, SRCCOPY);
    SelectObject(corner, first);
    DeleteObject(cornerBitmap);
    DeleteDC(corner);
}

} // namespace

void DrawCoverPreview(HWND page, HDC surface)
{
    SheetContext* context = GetSheetContext(page);
    const int dpi = WindowDpi(page);
    if (context == nullptr || context->coverSettings == nullptr || !MakeDrawingObjects(*context, dpi))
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
    g_preview.painting = true;

    SelectObject(bitmap, context->faceBrush);
    SelectObject(bitmap, context->facePen);
    Rectangle(bitmap, 0, 0, width, height);

    PreviewRect sheet = PreviewSquare({area.left, area.top, area.right, area.bottom});
    const int code = FitPageInPreview(sheet, settings.paperWidth, settings.paperLength, settings.orientation);
    const int lift = ScaleForDpi(kSheetLift, dpi);
    const int coverOffset = ScaleForDpi(kCoverOffset, dpi);
    RECT rect = {sheet.left - area.left, sheet.top - (area.top + lift), sheet.right - area.left,
                 sheet.bottom - (area.top + lift)};
    if (settings.coverStyle != 0) {
        OffsetRect(&rect, coverOffset / 2, coverOffset / 2);
        settings.previewPageRect[0] = static_cast<std::int16_t>(rect.left - coverOffset);
        settings.previewPageRect[1] = static_cast<std::int16_t>(rect.top - coverOffset);
        settings.previewPageRect[2] = static_cast<std::int16_t>(rect.right - coverOffset);
        settings.previewPageRect[3] = static_cast<std::int16_t>(rect.bottom - coverOffset);
    }
    SelectObject(bitmap, context->whiteBrush);
    SelectObject(bitmap, context->blackPen);
    Rectangle(bitmap, rect.left, rect.top, rect.right, rect.bottom);
    DrawSamplePage(*context, bitmap, rect, code, dpi);
    if (settings.coverStyle != 0)
        DrawCoverSheet(page, bitmap, rect, code, *context, dpi);

    BitBlt(surface, area.left, area.top, width, height, bitmap, 0, 0, SRCCOPY);
    g_preview.painting = false;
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
    if (!g_preview.painting && !g_preview.holdingPaint)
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
    g_preview.imageDragging = true;
    g_preview.grabOffset = {mouse.x - image[0], mouse.y - image[1]};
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
    if (g_preview.imageDragging && keys == MK_LBUTTON && IsInside(mouse, settings.previewPageRect)) {
        const auto position = ImageDragPosition(mouse.x, mouse.y, ToPreview(settings.previewPageRect),
                                                ToPreview(settings.previewImageRect), g_preview.grabOffset.x, g_preview.grabOffset.y);
        if (position) {
            g_preview.holdingPaint = true;
            SetCoverNumber(page, IDC_COVER_X, static_cast<UINT>(position->x), false);
            SetCoverNumber(page, IDC_COVER_Y, static_cast<UINT>(position->y), false);
            g_preview.holdingPaint = false;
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
    const bool dragging = g_preview.imageDragging;
    g_preview.imageDragging = false;
    if (context != nullptr)
        ShowArrow(*context);
    if (dragging && GetCapture() == page)
        ReleaseCapture();
}
