// Catches crashes that the system would hide from a test.
//
// An access violation inside a window procedure that the system calls back (WM_PAINT,
// WM_INITDIALOG, a sent message) is swallowed by the callback dispatcher on 64-bit Windows
// and in Wine: the process goes on and the test would pass over the crash. FaultGuard
// installs a vectored (first-chance) exception handler that records fatal exceptions
// (access violation, array bounds exceeded, stack overflow, integer divide by zero, illegal
// instruction, datatype misalignment, in-page error, heap corruption) raised in a watched
// module, or in code that the module called a few frames up (memcpy, lstrcpyW, ...).
//
//     ui::FaultGuard guard(dll);
//     ... drive the windows ...
//     EXPECT_TRUE(ui::NoFaults(guard));
#pragma once
#include <windows.h>
#include <gtest/gtest.h>
#include <atomic>
#include <cstdint>
#include <string>

namespace ui {

class FaultGuard {
public:
    explicit FaultGuard(HMODULE watched);   // installs the handler (first in the chain)
    ~FaultGuard();                          // removes it
    FaultGuard(const FaultGuard&) = delete;
    FaultGuard& operator=(const FaultGuard&) = delete;

    int faultCount() const;
    // e.g. "access violation at AX100REC.dll+0x1234 reading 0x0"; empty when none.
    std::string describe() const;

    // Called by the exception handler for every guard in place.
    void record(const EXCEPTION_RECORD& exception, const CONTEXT& context);

private:
    struct Fault {
        DWORD code;
        uintptr_t address;     // where the exception was raised
        uintptr_t caller;      // the watched module's frame when `address` lies outside it, else 0
        ULONG_PTR access;      // access violations: 0 read, 1 write, 8 execute
        ULONG_PTR target;      // access violations: the address accessed
    };
    static constexpr int kKept = 8;

    bool inModule(uintptr_t address) const { return address >= begin_ && address < end_; }

    uintptr_t begin_ = 0;
    uintptr_t end_ = 0;
    std::string name_;
    std::atomic<int> count_{0};
    Fault faults_[kKept] = {};
};

::testing::AssertionResult NoFaults(const FaultGuard& guard);

}  // namespace ui
