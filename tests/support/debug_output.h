// What this process writes to the debugger output, caught as it is written.
#pragma once
#include <string>
#include <vector>

namespace ui {

// While one exists, every OutputDebugStringA/W of the process (any thread) is
// recorded as well as passed on. Only one may exist at a time.
class DebugOutputCapture {
public:
    DebugOutputCapture();
    ~DebugOutputCapture();
    DebugOutputCapture(const DebugOutputCapture&) = delete;
    DebugOutputCapture& operator=(const DebugOutputCapture&) = delete;

    // The texts written so far, each as it was written, then forgotten.
    std::vector<std::wstring> Take();

private:
    void* handler_;
};

}  // namespace ui
