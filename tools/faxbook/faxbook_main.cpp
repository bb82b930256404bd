// The faxbook program: hands its arguments, as UTF-8, to RunFaxbook.
#include <iostream>
#include <string>
#include <vector>

#include "tools/faxbook/faxbook_command.h"

#ifdef _WIN32
#include <windows.h>

#include <fcntl.h>
#include <io.h>

namespace {

std::string Utf8FromArgument(const wchar_t* argument)
{
    const int bytes = WideCharToMultiByte(CP_UTF8, 0, argument, -1, nullptr, 0, nullptr, nullptr);
    if (bytes <= 1)
        return std::string();
    std::string text(static_cast<std::size_t>(bytes - 1), '\0');
    WideCharToMultiByte(CP_UTF8, 0, argument, -1, &text[0], bytes, nullptr, nullptr);
    return text;
}

} // namespace

int wmain(int argc, wchar_t** argv)
{
    // UTF-8 out, byte for byte: what is printed is what a file redirected to holds.
    SetConsoleOutputCP(CP_UTF8);
    _setmode(_fileno(stdout), _O_BINARY);
    std::vector<std::string> args;
    for (int i = 1; i < argc; ++i)
        args.push_back(Utf8FromArgument(argv[i]));
    return RunFaxbook(args, std::cout, std::cerr);
}

#else

int main(int argc, char** argv)
{
    return RunFaxbook(std::vector<std::string>(argv + 1, argv + argc), std::cout, std::cerr);
}

#endif
