/*
 * Builds a one-line description of the preview from the sheet context of the control's parent
 * page. Three resource strings, chosen by style, image state and recipient count, are formatted
 * into the caller's buffer. A missing context or an unknown style gives false.
 */
#include "faxsheet/cover/preview_description.h"

#include <cwchar>

#include "faxsheet/core/sheet_context.h"
#include "faxsheet/resources/faxsheet_ids.h"

namespace {

constexpr int kPartUnits = 128;
constexpr int kHighestStyle = IDS_STYLE_LAST - IDS_STYLE_FIRST + 1;

} // namespace

bool DescribeCoverPreview(HWND control, wchar_t* text, int units)
{
    if (text == nullptr || units <= 0)
        return false;
    // Emptied first, so the failing returns below leave a valid empty string.
    text[0] = 0;
    const SheetContext* context = GetSheetContext(GetParent(control));
    if (context == nullptr || context->coverSettings == nullptr)
        return false;
    const CoverSheetSettings& settings = *context->coverSettings;
    const int style = settings.coverStyle;
    wchar_t styleName[kPartUnits] = {};
    // Style 0 has its own string and the others count from IDS_STYLE_FIRST: style 2 loads
    // IDS_STYLE_FIRST + 1.
    if (style < 0 || style > kHighestStyle ||
        LoadStringW(context->instance, style == 0 ? IDS_STYLE_NONE : IDS_STYLE_FIRST + style - 1, styleName,
                    kPartUnits) == 0)
        return false;
    // The image is drawn when the cover has a style and the file was read.
    const bool image = style != 0 && settings.imageEnabled != 0 && settings.imagePath[0] != 0 &&
                       context->imageFile != nullptr;
    wchar_t imagePart[kPartUnits] = {};
    LoadStringW(context->instance, image ? IDS_PREVIEW_WITH_IMAGE : IDS_PREVIEW_WITHOUT_IMAGE, imagePart, kPartUnits);
    wchar_t countFormat[kPartUnits] = {};
    wchar_t countPart[kPartUnits] = {};
    const int count = context->recipientCount;
    LoadStringW(context->instance, count == 1 ? IDS_PREVIEW_ONE_RECIPIENT : IDS_PREVIEW_RECIPIENTS, countFormat,
                kPartUnits);
    _snwprintf(countPart, kPartUnits, countFormat, count);
    countPart[kPartUnits - 1] = 0;
    _snwprintf(text, static_cast<std::size_t>(units), L"%ls, %ls, %ls", styleName, imagePart, countPart);
    // Text that fills the buffer is cut here, as _snwprintf would leave it unterminated.
    text[units - 1] = 0;
    return true;
}
