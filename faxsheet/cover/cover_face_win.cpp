#include "faxsheet/cover/cover_face_win.h"

#include <cwchar>
#include <new>
#include <vector>

#include "faxsheet/base/font_sizes.h"

namespace {

constexpr wchar_t kSansSerif[] = L"MS Sans Serif";
constexpr wchar_t kScalableSansSerif[] = L"Microsoft Sans Serif";

// What the system has of one face: its bitmap sizes, and whether any of its
// fonts scales.
struct FaceSizes {
    std::vector<FontCellSize> bitmapSizes;
    bool scalable = false;
};

int CALLBACK AddFaceSize(const LOGFONTW*, const TEXTMETRICW* metrics, DWORD fontType, LPARAM data)
{
    auto* face = reinterpret_cast<FaceSizes*>(data);
    if ((fontType & RASTER_FONTTYPE) == 0) {
        face->scalable = true;
        return 0;  // nothing more to know
    }
    try {
        face->bitmapSizes.push_back({metrics->tmHeight, metrics->tmInternalLeading, metrics->tmAveCharWidth});
    } catch (const std::bad_alloc&) {
        return 0;
    }
    return 1;
}

}  // namespace

const wchar_t* CoverFaceName(HDC dc, const CoverFont& font)
{
    if (font.face == CoverFace::Arial)
        return L"Arial";
    LOGFONTW wanted = {};
    wanted.lfCharSet = DEFAULT_CHARSET;
    wcscpy(wanted.lfFaceName, kSansSerif);
    FaceSizes face;
    EnumFontFamiliesExW(dc, &wanted, AddFaceSize, reinterpret_cast<LPARAM>(&face), 0);
    if (face.scalable ||
        IsOwnFontSize(face.bitmapSizes.data(), face.bitmapSizes.size(), font.height, font.width))
        return kSansSerif;
    return kScalableSansSerif;
}
