/*
 * Draws the cover page into an off-screen bitmap at the size of the preview's miniature, then has
 * it saved as a PNG enlarged by a whole factor. SaveCoverSheetPicture takes the page size from
 * CoverPictureSize, lets PrintingContent fill the renderer's input, and moves the page rectangle
 * inward by the margin in its own copy of the settings. Backdrop, cover sheet and inserted image
 * are then drawn in that order on one device context. The renderer's input only points at the
 * recipients and the template path, so both must outlive the drawing.
 */
#include "tools/faxhost/cover_printing.h"

#include <windows.h>

#include <cstdint>
#include <cstring>
#include <cwchar>
#include <vector>

#include "faxsheet/base/heap_block.h"
#include "faxsheet/base/model_prefix.h"
#include "faxsheet/base/settings_records.h"
#include "faxsheet/base/settings_store.h"
#include "faxsheet/base/text_slots_win.h"
#include "faxsheet/cover/cover_renderer.h"
#include "faxsheet/cover/cover_template_win.h"
#include "faxsheet/cover/preview_geometry.h"
#include "tools/common/dib_canvas.h"
#include "tools/common/page_backdrop.h"

namespace {

// The preview's square, as large as the Cover Sheet page gives it.
constexpr int kPreviewSquare = 160;
// Both limits count as usable. A stored rectangle of zeros has sides of 0 and so leads to the
// fitted page instead.
constexpr int kSmallestPage = 16;
constexpr int kLargestPage = 1000;
// The block from ReadBitmapFile begins with this header, followed by the colour table and then the
// pixels: with a table of 1024 bytes the pixels start at byte 1064.
constexpr int kBitmapInfoHeaderBytes = 40;

// The orientation code the renderer gets, and the page fitted into the
// preview's square, exactly as the preview computes them.
int FittedPage(const CoverSheetSettings& cover, PreviewRect& page)
{
    page = PreviewSquare({0, 0, kPreviewSquare, kPreviewSquare});
    return FitPageInPreview(page, cover.paperWidth, cover.paperLength, cover.orientation);
}

// The recipients of the recipient file as the destinations chosen one by one,
// and the model's template file from the host's driver folder. False when
// the names do not fit the library's or there are more recipients than a
// sheet can hold.
bool PrintingContent(const SheetResult& result, const HostPlaces& places, wchar_t (&templatePath)[kCoverTemplatePathUnits],
                     CoverSheetContent& content)
{
    // A name as long as its limit is refused too, which keeps a unit for the terminator. The
    // recipient count is narrowed to 16 bits below: 32767 still fits, 32768 would turn negative.
    if (places.driverFolder.size() >= kDriverFolderUnits || places.modelPrefix.size() >= kModelPrefixUnits ||
        result.recipients.size() > static_cast<std::size_t>(INT16_MAX))
        return false;
    FormatCoverTemplatePath(places.driverFolder.c_str(), places.modelPrefix.c_str(), templatePath);
    content = {};
    content.strings = GetModuleHandleW(nullptr);
    content.templatePath = templatePath;
    // Borrowed, not copied: `result` must stay alive and its recipients unchanged until the sheet
    // has been rendered.
    content.recipients.chosenStorage = result.recipients.data();
    content.recipients.chosenStorageBytes = result.recipients.size() * sizeof(UserRecord);
    content.recipients.chosenCount = static_cast<std::int16_t>(result.recipients.size());
    content.recipientCount = content.recipients.chosenCount;
    return true;
}

// The inserted image at its zoom and position on the page, as the preview
// places it, kept inside the page's edges.
void DrawInsertedImage(HDC target, const CoverSheetSettings& cover)
{
    // One unit more than the slot, so that a path filling the whole slot still has room for a
    // terminator.
    wchar_t path[kImagePathUnits + 1] = {};
    SlotToText(cover.imagePath, path);
    std::int32_t colorTableBytes = 0;
    void* imageFile = ReadBitmapFile(path, &colorTableBytes);
    // An unreadable image is no failure: the cover sheet is saved without it. From here on every
    // way out must free the block.
    if (imageFile == nullptr)
        return;
    const auto* info = static_cast<const BITMAPINFOHEADER*>(imageFile);
    const std::int16_t* r = cover.previewPageRect;
    ImagePlacementInput input = {};
    input.page = {r[0], r[1], r[2], r[3]};
    input.width = info->biWidth;
    input.height = info->biHeight;
    input.zoom = cover.imageZoom;
    input.x = cover.imageX;
    input.y = cover.imageY;
    const ImagePlacement placed = PlaceCoverImage(input);
    if (!placed.drawn) {
        FreeBlock(imageFile);
        return;
    }
    // A negative height marks a bitmap stored top row first, so only its size counts here.
    const int imageHeight = info->biHeight < 0 ? -info->biHeight : info->biHeight;
    // Never ask for more source pixels than the image has: a placement wanting 300 columns of an
    // image 200 wide gets 200.
    const int sourceWidth = placed.sourceWidth < info->biWidth ? placed.sourceWidth : info->biWidth;
    const int sourceHeight = placed.sourceHeight < imageHeight ? placed.sourceHeight : imageHeight;
    const void* pixels =
        static_cast<const unsigned char*>(imageFile) + kBitmapInfoHeaderBytes + colorTableBytes;
    const int mode = SetStretchBltMode(target, HALFTONE);
    // Windows requires the brush origin to be set again after switching to HALFTONE, or the brush
    // pattern may be misaligned.
    SetBrushOrgEx(target, 0, 0, nullptr);
    StretchDIBits(target, placed.x + 2, placed.y + 2, placed.width, placed.height, 0, 0, sourceWidth, sourceHeight,
                  pixels, reinterpret_cast<const BITMAPINFO*>(info), DIB_RGB_COLORS, SRCCOPY);
    SetStretchBltMode(target, mode);
    // White strips over the page's last two columns and rows cover whatever the image, shifted by
    // 2, put there. Rectangle leaves out its right and bottom edges: with r[2] at 117 the right
    // strip fills columns 115 and 116.
    HGDIOBJ firstPen = SelectObject(target, GetStockObject(WHITE_PEN));
    HGDIOBJ firstBrush = SelectObject(target, GetStockObject(WHITE_BRUSH));
    Rectangle(target, r[2] - 2, r[1] + 1, r[2], r[3]);
    Rectangle(target, r[0] + 1, r[3] - 2, r[2], r[3]);
    SelectObject(target, firstPen);
    SelectObject(target, firstBrush);
    FreeBlock(imageFile);
}

} // namespace

// One unusable side is enough to replace both, so width and height always come from the same
// rectangle. A page of 113 by 160 gives a picture of (113 + 8) * 4 = 484 by (160 + 8) * 4 = 672
// pixels.
CoverPicture CoverPictureSize(const CoverSheetSettings& cover)
{
    CoverPicture picture;
    const std::int16_t* r = cover.previewPageRect;
    picture.pageWidth = r[2] - r[0];
    picture.pageHeight = r[3] - r[1];
    auto usable = [](int side) { return side >= kSmallestPage && side <= kLargestPage; };
    if (!usable(picture.pageWidth) || !usable(picture.pageHeight)) {
        PreviewRect page{};
        FittedPage(cover, page);
        picture.pageWidth = page.right - page.left;
        picture.pageHeight = page.bottom - page.top;
    }
    picture.width = (picture.pageWidth + 2 * kCoverPrintMargin) * kCoverPrintScale;
    picture.height = (picture.pageHeight + 2 * kCoverPrintMargin) * kCoverPrintScale;
    return picture;
}

bool SaveCoverSheetPicture(const SheetResult& result, const HostPlaces& places, const std::wstring& path,
                           CoverPicture& picture, std::string& error)
{
    if (result.cover.coverStyle == 0) {
        error = "no cover sheet chosen";
        return false;
    }
    picture = CoverPictureSize(result.cover);
    wchar_t templatePath[kCoverTemplatePathUnits];
    CoverSheetContent content;
    if (!PrintingContent(result, places, templatePath, content)) {
        error = "no memory for the cover sheet";
        return false;
    }
    // A copy, because the page rectangle is about to change and `result` belongs to the caller.
    // For a page of 113 by 160 the new rectangle is 4, 4, 117, 164.
    CoverSheetSettings cover = result.cover;
    const std::int16_t page[4] = {
        static_cast<std::int16_t>(kCoverPrintMargin), static_cast<std::int16_t>(kCoverPrintMargin),
        static_cast<std::int16_t>(kCoverPrintMargin + picture.pageWidth),
        static_cast<std::int16_t>(kCoverPrintMargin + picture.pageHeight)};
    std::memcpy(cover.previewPageRect, page, sizeof page);
    PreviewRect fitted{};
    // Only the orientation code is wanted; the fitted rectangle is dropped, as the page's size is
    // already settled.
    const int orientation = FittedPage(cover, fitted);

    // Still in miniature pixels: the enlargement happens only when the PNG is saved.
    const int width = picture.pageWidth + 2 * kCoverPrintMargin;
    const int height = picture.pageHeight + 2 * kCoverPrintMargin;
    DibCanvas canvas;
    if (!OpenDibCanvas(width, height, canvas)) {
        error = "cannot make a bitmap for the cover sheet";
        return false;
    }
    DrawPageBackdrop(canvas.dc, width, height, page);
    RenderCoverSheet(canvas.dc, cover, orientation, content);
    // Drawn last, since the image and its white strips go on top of the rendered sheet. A switch
    // without a path draws nothing.
    if (cover.imageEnabled != 0 && cover.imagePath[0] != 0)
        DrawInsertedImage(canvas.dc, cover);
    const bool written = SaveDibCanvasPng(canvas, kCoverPrintScale, path);
    // Cleaned up before the outcome is looked at, so a failed write takes the same way out.
    CloseDibCanvas(canvas);
    ReleaseRenderCanvas();
    if (!written) {
        error = "cannot write the file";
        return false;
    }
    return true;
}
