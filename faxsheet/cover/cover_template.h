// The drawing instructions of a cover sheet style, as the template file of the
// model gives them. The file is read through a TemplateSource, so that this
// interpretation does not depend on how the file is read.
#pragma once
#include <cstddef>
#include <cstdint>

constexpr std::size_t kTemplateTextUnits = 128;  // 127 characters count
// More lines than this are not read: a template with a line count in the
// millions would otherwise make every paint read millions of keys.
constexpr std::int32_t kMaxTemplateLines = 256;

struct TemplateLine {
    std::int32_t startX, startY, endX, endY;
};

struct CoverTemplate {
    std::uint8_t charset;
    char16_t title[kTemplateTextUnits];
    std::int32_t titleFontSize;
    bool centered;  // "ALIGN" is exactly "CENTER"
    std::int32_t titleX;
    std::int32_t titleY;
    bool rectangle;
    std::int32_t lineCount;  // 0..kMaxTemplateLines
    TemplateLine lines[kMaxTemplateLines];
};

// Reads keys of the template file; a missing key yields the fallback.
struct TemplateSource {
    void* context;
    std::int32_t (*readNumber)(void* context, const char16_t* section, const char16_t* key, std::int32_t fallback);
    // Fills `text` (room for `units`, terminator included), cut to fit.
    void (*readText)(void* context, const char16_t* section, const char16_t* key, const char16_t* fallback,
                     char16_t* text, std::size_t units);
};

// "COUNT" of section "DEFINE".
std::int32_t ReadStyleCount(const TemplateSource& source);
// "CHARSET" of "DEFINE" and the keys of section "STYLE<style>", in the order
// the renderer reads them.
void ReadCoverTemplate(const TemplateSource& source, std::int32_t style, CoverTemplate& cover);
