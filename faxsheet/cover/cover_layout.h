// What the cover sheet miniature shows, and where: the page, the title with
// its box, the lines, and every text with its font and place, in canvas units
// (6/5 of the preview's pixels). Measuring text is left to a TextMeasurer, so
// the drawing layer only has to carry the result out.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "faxsheet/base/cover_settings.h"
#include "faxsheet/core/recipient_array.h"
#include "faxsheet/cover/cover_template.h"

struct CanvasRect {
    std::int32_t left, top, right, bottom;
};

// The page in canvas units: each side of `previewPageRect` times 6 / 5.
CanvasRect CanvasPageRect(const std::int16_t (&previewPageRect)[4]);

enum class CoverFace { MsSansSerif, Arial };

struct CoverFont {
    CoverFace face;
    std::int32_t height;  // logical-font height; 0 lets the system choose
    std::int32_t width;   // 0 lets the system choose
    std::uint8_t charset;
    bool operator==(const CoverFont& other) const
    {
        return face == other.face && height == other.height && width == other.width && charset == other.charset;
    }
};

struct TextSize {
    std::int32_t width, height;
};

struct TextMeasurer {
    void* context;
    TextSize (*measure)(void* context, const CoverFont& font, const std::u16string& text);
};

struct CoverText {
    CoverFont font;
    std::u16string text;
    std::int32_t x, y;
    bool centered;  // x is the text's centre, else its left end
    bool clipped;   // to the page
    bool opaque;    // the text's cell erases what lies under it
    bool white;     // white text, else black
};

struct CoverLine {
    std::int32_t fromX, fromY, toX, toY;
};

enum class CoverStepKind { TitleBox, Text, Line };

// One drawing step; only the member that its kind names is used.
struct CoverStep {
    CoverStepKind kind;
    CanvasRect box;  // black inside a one-unit white border
    CoverLine line;  // black, one unit wide
    CoverText text;
};

struct CoverDrawing {
    CanvasRect page;  // filled white first
    std::vector<CoverStep> steps;
};

struct CoverDateTime {
    int year, month, day, hour, minute, second;
};

struct CoverInputs {
    const CoverSheetSettings* settings;
    int orientation;         // 1 portrait, else landscape
    bool japanese;           // the library's language marker reads "JAPAN"
    CoverDateTime now;
    RecipientSources destinations;
    std::int32_t recipientCount;  // what the destination list stands for
};

// The recipients the block lists, in order: typed destinations, then the
// available users that a chosen group names (each once), then the users
// chosen one by one. With `onlyOne`, the first of them alone.
std::vector<const UserRecord*> CoverRecipientOrder(const RecipientSources& destinations, bool onlyOne,
                                                   std::size_t& chosenFrom);

// Lays the miniature out. Throws std::bad_alloc when memory runs out.
CoverDrawing LayoutCoverSheet(const CoverInputs& inputs, const CoverTemplate& cover, const TextMeasurer& measurer);
