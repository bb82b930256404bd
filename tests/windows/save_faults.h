// Faults that keep the sheet from saving, made real for a while and then
// taken away again: a recipient file held open by another program, a data
// folder that is read-only, a data folder that is missing and cannot be
// created, a settings key that may not be written.
#pragma once
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace harness {

class SaveFault {
public:
    virtual ~SaveFault() = default;
    // Puts the fault in place; false when this machine cannot make it.
    virtual bool Make() = 0;
    // Takes it away; also done when the fault goes.
    virtual void Release() = 0;
};

struct SaveFaultCase {
    const char* what;
    // What the save's line in the debugger output names as having failed.
    std::wstring failed;
    std::function<std::unique_ptr<SaveFault>()> create;
};

// One case per fault, for the model prefix whose files and key they hit.
std::vector<SaveFaultCase> SaveFaultCases(const std::wstring& prefix);

}  // namespace harness
