#include "tests/support/fault_guard.h"

#include <algorithm>
#include <cstdio>
#include <mutex>

namespace ui {
namespace {

constexpr DWORD kHeapCorruption = 0xC0000374;
// How far up the stack a fault outside the watched module may be and still count as the
// module's: far enough for memcpy, lstrcpyW or sprintf's helpers called with a bad pointer.
constexpr int kCallerFrames = 6;

// Also serves as the filter in OnException: nullptr means the code is ignored, as for a C++
// exception. Every recorded fault therefore has a name, which describe relies on.
const char* FaultName(DWORD code)
{
    switch (code) {
    case EXCEPTION_ACCESS_VIOLATION: return "access violation";
    case EXCEPTION_ARRAY_BOUNDS_EXCEEDED: return "array bounds exceeded";
    case EXCEPTION_STACK_OVERFLOW: return "stack overflow";
    case EXCEPTION_INT_DIVIDE_BY_ZERO: return "integer divide by zero";
    case EXCEPTION_ILLEGAL_INSTRUCTION: return "illegal instruction";
    case EXCEPTION_DATATYPE_MISALIGNMENT: return "datatype misalignment";
    case EXCEPTION_IN_PAGE_ERROR: return "in-page error";
    case kHeapCorruption: return "heap corruption";
    default: return nullptr;
    }
}

// The guards in place. The handler is installed while there is at least one; it reads the
// slots without the lock, which only guards installing and removing.
std::mutex g_lock;
std::atomic<FaultGuard*> g_guards[8];
PVOID g_handler = nullptr;

LONG CALLBACK OnException(EXCEPTION_POINTERS* pointers)
{
    if (FaultName(pointers->ExceptionRecord->ExceptionCode)) {
        for (auto& slot : g_guards) {
            if (FaultGuard* guard = slot.load())
                guard->record(*pointers->ExceptionRecord, *pointers->ContextRecord);
        }
    }
    return EXCEPTION_CONTINUE_SEARCH;
}

#if defined(__i386__) || defined(_M_IX86)
// Whether `address` follows a call instruction: a return address.
bool FollowsCall(uintptr_t address, uintptr_t begin)
{
    const auto* code = reinterpret_cast<const BYTE*>(address);
    if (address >= begin + 5 && code[-5] == 0xE8)  // call rel32
        return true;
    // call r/m32 (FF /2), two to seven bytes long.
    for (int length = 2; length <= 7; ++length) {
        if (address >= begin + length && code[-length] == 0xFF && ((code[-length + 1] >> 3) & 7) == 2)
            return true;
    }
    return false;
}

// 32-bit code has no unwind tables and, optimised, no frame pointer chain: the
// stack above the fault is searched, as far as kCallerFrames frames of a few
// dozen words reach, for a return address into [begin, end) that follows a
// call. Returns it, or 0.
uintptr_t CallerIn(const CONTEXT& fault, uintptr_t begin, uintptr_t end)
{
    constexpr DWORD kWordsPerFrame = 48;
    MEMORY_BASIC_INFORMATION stack{};
    if (!VirtualQuery(reinterpret_cast<LPCVOID>(fault.Esp), &stack, sizeof stack) || stack.State != MEM_COMMIT)
        return 0;
    const auto high = reinterpret_cast<uintptr_t>(stack.BaseAddress) + stack.RegionSize;
    const auto* word = reinterpret_cast<const DWORD*>(fault.Esp);
    for (DWORD i = 0; i < kCallerFrames * kWordsPerFrame; ++i, ++word) {
        if (reinterpret_cast<uintptr_t>(word + 1) > high)
            return 0;
        const uintptr_t value = *word;
        if (value >= begin && value < end && FollowsCall(value, begin))
            return value;
    }
    return 0;
}
#else
// Unwinds up to kCallerFrames frames from the fault and returns the first return address in
// [begin, end), or 0.
uintptr_t CallerIn(const CONTEXT& fault, uintptr_t begin, uintptr_t end)
{
    // The stack's committed pages, in which every frame must lie.
    MEMORY_BASIC_INFORMATION stack{};
    if (!VirtualQuery(reinterpret_cast<LPCVOID>(fault.Rsp), &stack, sizeof stack) || stack.State != MEM_COMMIT)
        return 0;
    const auto low = reinterpret_cast<DWORD64>(stack.BaseAddress);
    const DWORD64 high = low + stack.RegionSize;
    CONTEXT context = fault;
    for (int frame = 0; frame < kCallerFrames; ++frame) {
        if (context.Rsp < low || context.Rsp + sizeof(DWORD64) > high)
            return 0;
        DWORD64 imageBase = 0;
        if (PRUNTIME_FUNCTION function = RtlLookupFunctionEntry(context.Rip, &imageBase, nullptr)) {
            PVOID handlerData = nullptr;
            DWORD64 establisher = 0;
            RtlVirtualUnwind(UNW_FLAG_NHANDLER, imageBase, context.Rip, function, &context, &handlerData,
                             &establisher, nullptr);
        } else {  // a leaf function: the return address is on top of the stack
            context.Rip = *reinterpret_cast<const DWORD64*>(context.Rsp);
            context.Rsp += sizeof(DWORD64);
        }
        if (context.Rip >= begin && context.Rip < end)
            return static_cast<uintptr_t>(context.Rip);
        if (!context.Rip)
            return 0;
    }
    return 0;
}
#endif

std::string Narrow(const wchar_t* text)
{
    int size = WideCharToMultiByte(CP_UTF8, 0, text, -1, nullptr, 0, nullptr, nullptr);
    if (size <= 1)
        return {};
    // The size includes the terminator: "abc" gives 4, so the string holds 3 characters and the
    // second call writes its zero over the string's own terminator.
    std::string narrow(size - 1, '\0');
    WideCharToMultiByte(CP_UTF8, 0, text, -1, narrow.data(), size, nullptr, nullptr);
    return narrow;
}

std::string ModuleName(HMODULE module)
{
    wchar_t path[MAX_PATH] = {};
    if (!GetModuleFileNameW(module, path, MAX_PATH))
        return "?";
    const wchar_t* name = path;
    for (const wchar_t* c = path; *c; ++c) {
        if (*c == L'\\' || *c == L'/')
            name = c + 1;
    }
    return Narrow(name);
}

std::string Hex(uintptr_t value)
{
    char text[24];
    std::snprintf(text, sizeof text, "0x%llx", static_cast<unsigned long long>(value));
    return text;
}

// "module.dll+0x1234", or the bare address outside any module.
std::string Where(uintptr_t address)
{
    HMODULE module = nullptr;
    // The reference count stays unchanged, so there is nothing to release. A module handle is its
    // base address, so the difference is an offset that does not depend on where the module was
    // loaded.
    if (GetModuleHandleExW(GET_MODULE_HANDLE_EX_FLAG_FROM_ADDRESS | GET_MODULE_HANDLE_EX_FLAG_UNCHANGED_REFCOUNT,
                           reinterpret_cast<LPCWSTR>(address), &module) &&
        module)
        return ModuleName(module) + "+" + Hex(address - reinterpret_cast<uintptr_t>(module));
    return Hex(address);
}

}  // namespace

FaultGuard::FaultGuard(HMODULE watched)
{
    // With a null module begin_ and end_ both stay 0; no address lies in that empty range, so the
    // guard records nothing.
    if (watched) {
        const auto* base = reinterpret_cast<const BYTE*>(watched);
        const auto* dos = reinterpret_cast<const IMAGE_DOS_HEADER*>(base);
        const auto* nt = reinterpret_cast<const IMAGE_NT_HEADERS*>(base + dos->e_lfanew);
        begin_ = reinterpret_cast<uintptr_t>(base);
        end_ = begin_ + nt->OptionalHeader.SizeOfImage;
        name_ = ModuleName(watched);
    }
    std::lock_guard<std::mutex> lock(g_lock);
    for (auto& slot : g_guards) {
        // Reset for each slot, because a failed exchange overwrites it with the slot's occupant.
        FaultGuard* empty = nullptr;
        if (slot.compare_exchange_strong(empty, this))
            break;
    }
    if (!g_handler)
        g_handler = AddVectoredExceptionHandler(1, OnException);
}

FaultGuard::~FaultGuard()
{
    std::lock_guard<std::mutex> lock(g_lock);
    bool others = false;
    for (auto& slot : g_guards) {
        FaultGuard* self = this;
        // A failed exchange loads the slot's value into self: null for an empty slot, non-null for
        // another guard, which still needs the handler.
        if (!slot.compare_exchange_strong(self, nullptr) && self)
            others = true;
    }
    if (!others && g_handler) {
        RemoveVectoredExceptionHandler(g_handler);
        g_handler = nullptr;
    }
}

void FaultGuard::record(const EXCEPTION_RECORD& exception, const CONTEXT& context)
{
    const auto address = reinterpret_cast<uintptr_t>(exception.ExceptionAddress);
    uintptr_t caller = 0;
    if (!inModule(address)) {
        // Walking a stack that just overflowed could overflow it again.
        if (exception.ExceptionCode == EXCEPTION_STACK_OVERFLOW)
            return;
        caller = CallerIn(context, begin_, end_);
        if (!caller)
            return;
    }
    Fault fault{exception.ExceptionCode, address, caller, 0, 0};
    // Only these two codes carry the kind of access and the target address as their first two
    // parameters.
    if ((fault.code == EXCEPTION_ACCESS_VIOLATION || fault.code == EXCEPTION_IN_PAGE_ERROR) &&
        exception.NumberParameters >= 2) {
        fault.access = exception.ExceptionInformation[0];
        fault.target = exception.ExceptionInformation[1];
    }
    // The atomic add gives each faulting thread its own index. Counting goes on when the array is
    // full: a tenth fault gets index 9 and is not stored, and describe ends with "; and 2 more".
    int index = count_.fetch_add(1);
    if (index < kKept)
        faults_[index] = fault;
}

int FaultGuard::faultCount() const
{
    return count_.load();
}

std::string FaultGuard::describe() const
{
    const int count = faultCount();
    std::string text;
    for (int i = 0; i < std::min(count, kKept); ++i) {
        const Fault& fault = faults_[i];
        if (i)
            text += "; ";
        text += std::string(FaultName(fault.code)) + " at " + Where(fault.address);
        if (fault.caller)
            text += " called from " + Where(fault.caller);
        if (fault.code == EXCEPTION_ACCESS_VIOLATION || fault.code == EXCEPTION_IN_PAGE_ERROR) {
            const char* access = fault.access == 1 ? " writing " : fault.access == 8 ? " executing " : " reading ";
            text += access + Hex(fault.target);
        }
    }
    if (count > kKept)
        text += "; and " + std::to_string(count - kKept) + " more";
    return text;
}

::testing::AssertionResult NoFaults(const FaultGuard& guard)
{
    if (guard.faultCount() == 0)
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << guard.faultCount() << " fault(s) in the watched module: "
                                         << guard.describe();
}

}  // namespace ui
