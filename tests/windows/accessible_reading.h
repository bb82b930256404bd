// What a screen reader reads of a window through oleacc: the name and the
// description of the window's client object (AccessibleObjectFromWindow with
// OBJID_CLIENT), read from the calling thread as another program would.
#pragma once
#include <windows.h>

#include <optional>
#include <string>
#include <vector>

namespace accessible {

struct Reading {
    bool found = false;                       // the window gave an object
    std::optional<std::wstring> name;         // no value: the object has no name
    std::optional<std::wstring> description;  // no value: no description
};

// Starts COM on the calling thread for as long as it lives.
class ComThread {
public:
    ComThread();
    ~ComThread();
    ComThread(const ComThread&) = delete;
    ComThread& operator=(const ComThread&) = delete;

private:
    bool started_;
};

Reading Read(HWND window);

// One control of a window and the name it must have; without a name, the
// control is nothing a user acts on and no name is asked of it.
struct ExpectedName {
    int control;
    std::optional<std::wstring> name;
};

// What differs from `expected` for `window`: a control whose name is not the
// expected text (each a line starting with `where`), and a line when the
// rows do not list the window's controls in their order.
std::vector<std::string> WrongNames(HWND window, const std::string& where, const std::vector<ExpectedName>& expected);

// The lines, each ended by a line end.
std::string Lines(const std::vector<std::string>& lines);

// A text for a test message: the text in quotes, or "(none)".
std::string Describe(const std::optional<std::wstring>& text);

}  // namespace accessible
