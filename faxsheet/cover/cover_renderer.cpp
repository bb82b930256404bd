/*
 * Draws a cover sheet at screen size on one shared memory canvas and shrinks the finished page
 * into the caller's device context. A render reads the template, converts the page rectangle back
 * to 96 DPI, and has LayoutCoverSheet turn template, settings and recipients into a list of steps,
 * calling back into MeasureText for text sizes. DrawSteps then carries those steps out multiplied
 * by the display's scale. Layout and drawing share one font cache and the one canvas, whose state
 * is saved before and restored after each render, so a render starts from the same device context
 * settings as the one before.
 */
#include "faxsheet/cover/cover_renderer.h"

#include <cwchar>
#include <new>
#include <utility>
#include <vector>

#include "faxsheet/base/settings_records.h"
#include "faxsheet/cover/cover_face_win.h"
#include "faxsheet/cover/cover_layout.h"
#include "faxsheet/cover/cover_template_win.h"
#include "faxsheet/resources/faxsheet_ids.h"

// Wide reinterprets char16_t text as wchar_t text, which works only while both have the same size.
static_assert(sizeof(wchar_t) == sizeof(char16_t));

namespace {

constexpr int kMarkerUnits = 128;

// The screen-sized canvas every render draws on, made at the first render
// and kept for the life of the process, so that a paint does not make one
// again. ReleaseRenderCanvas frees it: the library's unloading, and a tool
// once it has drawn.
struct RenderCanvas {
    HDC dc;
    HBITMAP bitmap;
    HGDIOBJ firstBitmap;  // the device context's own, put back before it is deleted
};

// A null dc means that there is no canvas. CreateCanvas fills the fields only after both objects
// exist, so they are set together or not at all.
RenderCanvas g_canvas = {};

const wchar_t* Wide(const char16_t* text)
{
    return reinterpret_cast<const wchar_t*>(text);
}

bool CreateCanvas(HDC target)
{
    if (g_canvas.dc != nullptr)
        return true;
    HDC canvas = CreateCompatibleDC(target);
    if (canvas == nullptr)
        return false;
    // The bitmap is made compatible with the target, not with the new memory context: that one
    // starts with a monochrome bitmap, and the page would come out in two colours.
    HBITMAP bitmap =
        CreateCompatibleBitmap(target, GetDeviceCaps(target, HORZRES), GetDeviceCaps(target, VERTRES));
    if (bitmap == nullptr) {
        DeleteDC(canvas);
        return false;
    }
    // SelectObject returns the bitmap it displaces, which ReleaseRenderCanvas needs to free ours.
    g_canvas.firstBitmap = SelectObject(canvas, bitmap);
    g_canvas.dc = canvas;
    g_canvas.bitmap = bitmap;
    return true;
}

// The fonts of one render, made when first asked for and all released at
// its end.
class RenderFonts {
public:
    explicit RenderFonts(HDC canvas) : canvas_(canvas), first_(GetCurrentObject(canvas, OBJ_FONT)) {}
    ~RenderFonts()
    {
        // A font must not be deleted while it is selected, so the canvas gets its first font back
        // before the loop.
        SelectObject(canvas_, first_);
        for (auto& entry : fonts_)
            DeleteObject(entry.second);
    }
    RenderFonts(const RenderFonts&) = delete;
    RenderFonts& operator=(const RenderFonts&) = delete;

    void Select(const CoverFont& font) { SelectObject(canvas_, Get(font)); }

private:
    // Looks the font up by value and makes it on a miss. At 96 DPI drawing finds the fonts that
    // measuring made; at another scale the enlarged font is a separate entry.
    HFONT Get(const CoverFont& font)
    {
        for (auto& entry : fonts_) {
            if (entry.first == font)
                return entry.second;
        }
        LOGFONTW description = {};
        description.lfHeight = font.height;
        description.lfWidth = font.width;
        description.lfWeight = FW_NORMAL;
        description.lfCharSet = font.charset;
        wcscpy(description.lfFaceName, CoverFaceName(canvas_, font));
        HFONT made = CreateFontIndirectW(&description);
        fonts_.emplace_back(font, made);
        return made;
    }

    HDC canvas_;
    HGDIOBJ first_;
    std::vector<std::pair<CoverFont, HFONT>> fonts_;
};

struct MeasureContext {
    HDC canvas;
    RenderFonts* fonts;
};

// The layout's measuring callback. `context` is the MeasureContext on RenderCoverSheet's stack, so
// it is valid only during that layout call. Fonts are measured unscaled, which keeps line breaks
// and cuts the same at any DPI.
TextSize MeasureText(void* context, const CoverFont& font, const std::u16string& text)
{
    auto* measure = static_cast<MeasureContext*>(context);
    measure->fonts->Select(font);
    SIZE size = {};
    GetTextExtentPoint32W(measure->canvas, Wide(text.c_str()), static_cast<int>(text.size()), &size);
    return {size.cx, size.cy};
}

bool IsJapanese(HINSTANCE instance)
{
    wchar_t marker[kMarkerUnits] = {};
    // The buffer starts zeroed, so a missing marker string compares unequal and the page is not
    // laid out as Japanese.
    LoadStringW(instance, IDS_LANGUAGE_MARKER, marker, kMarkerUnits);
    return wcscmp(marker, L"JAPAN") == 0;
}

CoverDateTime Now()
{
    SYSTEMTIME now = {};
    GetLocalTime(&now);
    return {now.wYear, now.wMonth, now.wDay, now.wHour, now.wMinute, now.wSecond};
}

CoverFont ScaledFont(const CoverFont& font, int dpi)
{
    return {font.face, ScaleForDpi(font.height, dpi), ScaleForDpi(font.width, dpi), font.charset};
}

CanvasRect ScaledRect(const CanvasRect& rect, int dpi)
{
    return {ScaleForDpi(rect.left, dpi), ScaleForDpi(rect.top, dpi), ScaleForDpi(rect.right, dpi),
            ScaleForDpi(rect.bottom, dpi)};
}

// Carries the layout out at dpi / 96 times its size.
void DrawSteps(HDC canvas, const CoverDrawing& drawing, RenderFonts& fonts, int dpi)
{
    const auto S = [dpi](std::int32_t value) { return ScaleForDpi(value, dpi); };
    const CanvasRect scaledPage = ScaledRect(drawing.page, dpi);
    const RECT page = {scaledPage.left, scaledPage.top, scaledPage.right, scaledPage.bottom};
    const int penWidth = S(1);
    // A pen wider than one unit would straddle the rectangle's edge; PS_INSIDEFRAME keeps the
    // white outline within it. At 192 DPI the pen is 2 units wide and takes this style.
    const int penStyle = penWidth > 1 ? PS_INSIDEFRAME : PS_SOLID;
    HPEN whitePen = CreatePen(penStyle, penWidth, RGB(255, 255, 255));
    HPEN blackPen = CreatePen(PS_SOLID, penWidth, RGB(0, 0, 0));
    HGDIOBJ firstPen = SelectObject(canvas, whitePen);
    HGDIOBJ firstBrush = SelectObject(canvas, GetStockObject(WHITE_BRUSH));
    // The canvas outlives a render, so the page area is first painted white over what the last one
    // drew.
    Rectangle(canvas, page.left, page.top, page.right, page.bottom);
    SetBkMode(canvas, TRANSPARENT);
    SetTextColor(canvas, RGB(0, 0, 0));

    for (const CoverStep& step : drawing.steps) {
        switch (step.kind) {
        case CoverStepKind::TitleBox: {
            const CanvasRect box = ScaledRect(step.box, dpi);
            // Pen and brush are chosen again here because an earlier Line step may have left the
            // black pen selected.
            SelectObject(canvas, whitePen);
            SelectObject(canvas, GetStockObject(BLACK_BRUSH));
            Rectangle(canvas, box.left, box.top, box.right, box.bottom);
            break;
        }
        case CoverStepKind::Line:
            SelectObject(canvas, blackPen);
            MoveToEx(canvas, S(step.line.fromX), S(step.line.fromY), nullptr);
            LineTo(canvas, S(step.line.toX), S(step.line.toY));
            break;
        case CoverStepKind::Text: {
            const CoverText& text = step.text;
            fonts.Select(ScaledFont(text.font, dpi));
            SetTextAlign(canvas, (text.centered ? TA_CENTER : TA_LEFT) | TA_TOP);
            SetTextColor(canvas, text.white ? RGB(255, 255, 255) : RGB(0, 0, 0));
            if (text.opaque)
                SetBkMode(canvas, OPAQUE);
            ExtTextOutW(canvas, S(text.x), S(text.y), text.clipped ? ETO_CLIPPED : 0, text.clipped ? &page : nullptr,
                        Wide(text.text.c_str()), static_cast<UINT>(text.text.size()), nullptr);
            break;
        }
        }
    }
    // The pens made above can be deleted only once they are out of the canvas. The brushes are
    // stock objects and are not deleted.
    SelectObject(canvas, firstPen);
    SelectObject(canvas, firstBrush);
    DeleteObject(whitePen);
    DeleteObject(blackPen);
}

} // namespace

int ReadCoverStyleCount(const wchar_t* templatePath)
{
    CoverTemplateFile file;
    return ReadStyleCount(OpenCoverTemplateFile(templatePath, file));
}

void RenderCoverSheet(HDC target, const CoverSheetSettings& settings, int orientation,
                      const CoverSheetContent& content, int dpi)
{
    if (!CreateCanvas(target))
        return;
    CoverTemplateFile file;
    // With nothrow, exhausted memory gives a null pointer, and the paint is dropped instead of
    // throwing into the caller's paint handling.
    auto* cover = new (std::nothrow) CoverTemplate;
    if (cover == nullptr)
        return;
    ReadCoverTemplate(OpenCoverTemplateFile(content.templatePath, file), settings.coverStyle, *cover);

    // The layout sees the page at its 96-DPI size.
    auto* laidOut = new (std::nothrow) CoverSheetSettings(settings);
    if (laidOut == nullptr) {
        delete cover;
        return;
    }
    // At 144 DPI a side of 300 becomes 200. Only the copy changes; the final stretch still needs
    // the caller's true rectangle.
    for (std::int16_t& side : laidOut->previewPageRect)
        side = static_cast<std::int16_t>(UnscaleForDpi(side, dpi));

    CoverInputs inputs = {};
    inputs.settings = laidOut;
    inputs.orientation = orientation;
    inputs.japanese = IsJapanese(content.strings);
    inputs.now = Now();
    inputs.destinations = content.recipients;
    inputs.recipientCount = content.recipientCount;

    // Covers text colour, alignment, background mode and whatever else the drawing selects. The
    // matching RestoreDC also runs after a caught bad_alloc.
    const int savedState = SaveDC(g_canvas.dc);
    try {
        // Declared inside the try block so that the fonts are deselected and deleted before
        // RestoreDC runs.
        RenderFonts fonts(g_canvas.dc);
        MeasureContext measure = {g_canvas.dc, &fonts};
        const CoverDrawing drawing = LayoutCoverSheet(inputs, *cover, {&measure, MeasureText});
        DrawSteps(g_canvas.dc, drawing, fonts, dpi);
    } catch (const std::bad_alloc&) {
        // Out of memory: the preview keeps what it showed.
    }
    RestoreDC(g_canvas.dc, savedState);
    delete cover;

    // Must come before laidOut is deleted: the source rectangle is derived from the 96-DPI page
    // and then scaled, just as DrawSteps scales its page.
    const CanvasRect page = ScaledRect(CanvasPageRect(laidOut->previewPageRect), dpi);
    delete laidOut;
    const std::int16_t* rect = settings.previewPageRect;
    // Keeps the left and top edges of the preview's frame. With sides 10 and 110 at 96 DPI the
    // image starts at 11 and is 99 wide, so it ends at 109, inside the exclusive right side.
    const int border = ScaleForDpi(1, dpi);
    SetStretchBltMode(target, HALFTONE);
    // HALFTONE stretching requires the brush origin to be set afterwards, or the brush pattern may
    // be misaligned.
    SetBrushOrgEx(target, 0, 0, nullptr);
    StretchBlt(target, rect[0] + border, rect[1] + border, rect[2] - rect[0] - border, rect[3] - rect[1] - border,
               g_canvas.dc, page.left, page.top, page.right - page.left, page.bottom - page.top, SRCCOPY);
}

void ReleaseRenderCanvas()
{
    // Calling this without a canvas, or twice, does nothing; a later render makes a new one.
    if (g_canvas.dc == nullptr)
        return;
    SelectObject(g_canvas.dc, g_canvas.firstBitmap);
    DeleteObject(g_canvas.bitmap);
    DeleteDC(g_canvas.dc);
    g_canvas.dc = nullptr;
    g_canvas.bitmap = nullptr;
    g_canvas.firstBitmap = nullptr;
}
