// The face name a text of the miniature is drawn in.
#pragma once
#include <windows.h>

#include "faxsheet/cover/cover_layout.h"

// "Arial" for CoverFace::Arial. For CoverFace::MsSansSerif "MS Sans Serif"
// wherever it draws at the size asked: where it is a scalable font, or a
// bitmap font (as on Windows) with a size of its own of that height and
// width. At any other size a bitmap font would draw at one of its own sizes,
// and the text would not grow with the rest of the miniature on a larger
// display; there the scalable face of the same family, "Microsoft Sans
// Serif", is asked for instead. The fonts are those `dc` would draw with.
const wchar_t* CoverFaceName(HDC dc, const CoverFont& font);
