// What a screen reader reads of a window through oleacc: the name and the
// description of the window's client object (AccessibleObjectFromWindow with
// OBJID_CLIENT), read from the calling thread as another program would.
#pragma once
#include <windows.h>

#include <optional>
#include <string>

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

// A text for a test message: the name in quotes, or "(no name)".
std::string Describe(const std::optional<std::wstring>& text);

}  // namespace accessible
