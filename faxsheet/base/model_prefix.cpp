/*
 * Gets the model prefix in two steps: the first cuts a module path down to its base name, the
 * second strips and shortens it, with the conversion to UTF-16 left to the caller.
 */
#include "faxsheet/base/model_prefix.h"

#include "faxsheet/base/replace_all.h"

#include <algorithm>

std::string ModuleBaseName(const char* path, std::size_t length)
{
    std::size_t start = 0;
    for (std::size_t i = 0; i < length; ++i) {
        if (path[i] == '\\' || path[i] == '/' || path[i] == ':')
            start = i + 1;
    }
    std::string component(path + start, length - start);
    // Only the last component is searched, so a dot in a folder name does not count.
    const std::size_t dot = component.rfind('.');
    if (dot != std::string::npos)
        component.resize(dot);
    return component;
}

void ModelPrefixFromBaseName(const char16_t* baseName, char16_t (&prefix)[kModelPrefixUnits])
{
    char16_t work[kReplaceAllMaxLength + 1];
    const std::size_t length = TextLength(baseName, kReplaceAllMaxLength);
    std::copy(baseName, baseName + length, work);
    work[length] = 0;
    // Removal precedes the cut to 31 units, so removed letters take up no room.
    ReplaceAll(work, kReplaceAllMaxLength + 1, u"REC", u"");
    const std::size_t kept = TextLength(work, kModelPrefixUnits - 1);
    std::copy(work, work + kept, prefix);
    std::fill(prefix + kept, prefix + kModelPrefixUnits, char16_t{0});
}
