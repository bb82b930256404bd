/*
 * Tests a model prefix for encoding, small letters and length, then runs it through the library's
 * own rule and compares; the first test that fails gives the reason.
 */
#include "tools/faxbook/library_prefix.h"

#include "faxsheet/base/model_prefix.h"
#include "tools/common/utf_text.h"

std::string LibraryPrefixRefusal(const std::string& prefix)
{
    std::u16string wide;
    Utf8Problem problem;
    if (!Utf16FromUtf8(prefix, wide, problem))
        return "the prefix is not UTF-8 (" + problem.reason + ")";
    if (wide.find_first_of(u"abcdefghijklmnopqrstuvwxyz") != std::u16string::npos)
        return "the prefix \"" + prefix + "\" is not upper case (the library upper-cases its file name)";
    if (wide.size() > kModelPrefixUnits - 1)
        return "the prefix is " + std::to_string(wide.size()) + " UTF-16 units long (the library keeps " +
               std::to_string(kModelPrefixUnits - 1) + ")";
    // The library's own file is <PREFIX>REC.dll: form the prefix from that
    // name as the library does and compare.
    const std::u16string baseName = wide + u"REC";
    // The length test above leaves room for the terminator. As an example, "ABREC" gives the base
    // name "ABRECREC", from which "AB" is formed, so the prefix is refused.
    char16_t formed[kModelPrefixUnits] = {};
    ModelPrefixFromBaseName(baseName.c_str(), formed);
    if (std::u16string(formed) != wide)
        return "the prefix \"" + prefix + "\" holds \"REC\" (the library removes every \"REC\" from its file name)";
    return std::string();
}
