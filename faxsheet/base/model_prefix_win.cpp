/*
 * Turns a module's file path into the model prefix in one straight pass. The path is upper-cased
 * while still wide, goes through the ANSI code page to be cut to its base name, and comes back to
 * wide characters for the last step. A path that cannot be read travels on as an empty text
 * instead of ending the work early.
 */
#include "faxsheet/base/model_prefix_win.h"

#include "faxsheet/base/replace_all.h"

#include <string>
#include <vector>

static_assert(sizeof(wchar_t) == sizeof(char16_t));

namespace {

std::wstring ModuleFileName(HINSTANCE module)
{
    std::vector<wchar_t> path(MAX_PATH);
    for (;;) {
        const DWORD length = GetModuleFileNameW(module, path.data(), static_cast<DWORD>(path.size()));
        if (length == 0)
            return std::wstring();
        // GetModuleFileNameW returns the full buffer size when it had to cut the path, so only a
        // smaller length proves a whole one. The buffer doubles from 260 units up to 33280.
        if (length < path.size())
            return std::wstring(path.data(), length);
        if (path.size() >= 32768)
            return std::wstring();
        path.resize(path.size() * 2);
    }
}

} // namespace

void GetModelPrefix(HINSTANCE module, wchar_t (&prefix)[kModelPrefixUnits])
{
    std::wstring path = ModuleFileName(module);
    if (!path.empty())
        CharUpperBuffW(path.data(), static_cast<DWORD>(path.size()));

    std::string ansi;
    const int ansiBytes = WideCharToMultiByte(CP_ACP, 0, path.data(), static_cast<int>(path.size()),
                                              nullptr, 0, nullptr, nullptr);
    if (ansiBytes > 0) {
        ansi.resize(ansiBytes);
        WideCharToMultiByte(CP_ACP, 0, path.data(), static_cast<int>(path.size()), ansi.data(), ansiBytes,
                            nullptr, nullptr);
    }
    const std::string baseName = ModuleBaseName(ansi.data(), ansi.size());

    wchar_t wideBase[kReplaceAllMaxLength + 1] = {};
    const int units = MultiByteToWideChar(CP_ACP, 0, baseName.data(), static_cast<int>(baseName.size()),
                                          wideBase, static_cast<int>(kReplaceAllMaxLength));
    // A failed conversion returns 0 and so gives an empty text.
    wideBase[units > 0 ? units : 0] = 0;

    char16_t result[kModelPrefixUnits];
    ModelPrefixFromBaseName(reinterpret_cast<const char16_t*>(wideBase), result);
    for (std::size_t i = 0; i < kModelPrefixUnits; ++i)
        prefix[i] = static_cast<wchar_t>(result[i]);
}
