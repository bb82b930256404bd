// The library's file name names its registry key and its data files.
#include "tests/windows/sheet_fixture.h"

namespace {

class ModelPrefixTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        wchar_t temp[MAX_PATH] = {};
        GetTempPathW(MAX_PATH, temp);
        folder = std::wstring(temp) + L"faxsheet-prefix\\";
        CreateDirectoryW(folder.c_str(), nullptr);
    }

    // Opens the sheet of a copy of the library named `fileName` in `where`,
    // presses OK, and tells whether the outputs went to key and files of
    // `expectedPrefix`.
    void ExpectPrefix(const std::wstring& where, const std::wstring& fileName, const std::wstring& expectedPrefix)
    {
        SCOPED_TRACE(std::string(fileName.begin(), fileName.end()));
        const std::wstring copy = where + fileName;
        ASSERT_TRUE(CopyFileW((harness::ProgramFolder() + FAXSHEET_DLL_NAME).c_str(), copy.c_str(), FALSE));
        harness::DeleteSettings(expectedPrefix);
        harness::DeleteDataFiles(expectedPrefix);
        harness::WriteValue(expectedPrefix, L"CountInfo", {1, 2, 3, 4, 0, 0, 9, 0});
        {
            harness::Library library(copy);
            ASSERT_TRUE(library.loaded());
            ui::FaultGuard guard(library.module());
            EXPECT_EQ(library.OpenSheet([](HWND sheet) { harness::ConfirmWithTypedDestination(sheet); }), 1);
            EXPECT_TRUE(ui::NoFaults(guard));
        }
        EXPECT_EQ(harness::ReadValue(expectedPrefix, L"CountPout"), (harness::Bytes{1, 2, 3, 4, 1, 0, 9, 0}));
        EXPECT_TRUE(harness::ReadFileBytes(harness::DataFolder() + expectedPrefix + L"REC.DAT").has_value());
        harness::DeleteSettings(expectedPrefix);
        harness::DeleteDataFiles(expectedPrefix);
        DeleteFileW(copy.c_str());
    }

    std::wstring folder;
};

TEST_F(ModelPrefixTest, TheFileNameWithoutRecNamesKeyAndFiles)
{
    struct Case {
        const wchar_t* fileName;
        const wchar_t* prefix;
    } cases[] = {
        {L"ABCREC.DLL", L"ABC"},
        {L"abcrec.dll", L"ABC"},   // upper-cased before "REC" is removed
        {L"RECEIPT.DLL", L"EIPT"},
        {L"RERECC.DLL", L""},      // removing the inner REC leaves REC
        {L"FAX.DLL", L"FAX"},
        {L"Fax.Model.dll", L"FAX.MODEL"},
    };
    for (const Case& c : cases)
        ExpectPrefix(folder, c.fileName, c.prefix);
}

TEST_F(ModelPrefixTest, LongPathsAndLongNames)
{
    // A folder path of more than 256 characters does not matter.
    std::wstring deep = folder;
    while (deep.size() < 300) {
        deep += L"nested-folder-level\\";
        CreateDirectoryW(deep.c_str(), nullptr);
    }
    ExpectPrefix(deep, L"LXREC.DLL", L"LX");
    // A name longer than the prefix holds is cut to its first 31 characters.
    ExpectPrefix(folder, L"M123456789012345678901234567890123456789REC.DLL", L"M123456789012345678901234567890");
}

}  // namespace
