// A test that opens the sheet of the built library with a clean registry key
// and data folder, and fails on any fault inside the library.
#pragma once
#include <gtest/gtest.h>

#include <cstring>
#include <memory>

#include "faxsheet/base/settings_records.h"
#include "faxsheet/base/text_slots.h"
#include "faxsheet/base/cover_settings.h"
#include "faxsheet/base/address_records.h"
#include "tests/support/fault_guard.h"
#include "tests/support/ui_driver.h"
#include "tests/windows/sheet_harness.h"

class SheetTest : public ::testing::Test {
protected:
    const std::wstring prefix = FAX_MODEL_PREFIX;

    void SetUp() override
    {
        harness::DeleteSettings(prefix);
        harness::DeleteDataFiles(prefix);
        library = std::make_unique<harness::Library>(harness::ProgramFolder() + FAXSHEET_DLL_NAME);
        ASSERT_TRUE(library->loaded());
        guard = std::make_unique<ui::FaultGuard>(library->module());
    }

    void TearDown() override
    {
        if (guard) {
            EXPECT_TRUE(ui::NoFaults(*guard));
        }
        guard.reset();
        library.reset();
        harness::DeleteSettings(prefix);
        harness::DeleteDataFiles(prefix);
    }

    INT_PTR OpenSheet(const std::function<void(HWND sheet)>& drive) { return library->OpenSheet(drive); }

    // Opens the sheet, types one destination (OK refuses an empty list) and
    // presses OK.
    INT_PTR OpenAndConfirm()
    {
        return OpenSheet([](HWND sheet) { harness::ConfirmWithTypedDestination(sheet); });
    }

    std::wstring RecipientFile() const { return harness::DataFolder() + prefix + L"REC.DAT"; }

    std::unique_ptr<harness::Library> library;
    std::unique_ptr<ui::FaultGuard> guard;
};

template <typename Record>
Record ZeroRecord()
{
    Record record;
    std::memset(&record, 0, sizeof record);
    return record;
}

