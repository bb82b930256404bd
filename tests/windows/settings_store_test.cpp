// The registry and file operations on the real registry and file system.
#include <windows.h>

#include <gtest/gtest.h>

#include <cstring>

#include "faxsheet/base/heap_block.h"
#include "faxsheet/base/settings_store.h"
#include "tests/windows/sheet_harness.h"

namespace {

const std::wstring kPrefix = L"STORETEST";

class SettingsStoreTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Clears values here as well as in TearDown, since a run that broke off may have left some
        // behind.
        harness::DeleteSettings(kPrefix);
        wchar_t temp[MAX_PATH] = {};
        GetTempPathW(MAX_PATH, temp);
        // GetTempPathW returns a path ending in a backslash, so the name can follow directly. The
        // folder stays after the tests, and creating it again fails harmlessly, so each test must
        // set up its own files.
        folder = std::wstring(temp) + L"faxsheet-store\\";
        CreateDirectoryW(folder.c_str(), nullptr);
    }
    void TearDown() override { harness::DeleteSettings(kPrefix); }

    // Takes over the block: the bytes are copied out, then it is freed, so a caller must not touch
    // it afterwards.
    harness::Bytes ReadBlock(void* block)
    {
        const auto* at = static_cast<const std::uint8_t*>(block);
        harness::Bytes bytes(at, at + BlockSize(block));
        FreeBlock(block);
        return bytes;
    }

    harness::Bytes ReadValue(const wchar_t* name, std::size_t size)
    {
        return ReadBlock(ReadRegistryValue(HKEY_CURRENT_USER, harness::SettingsKey(kPrefix).c_str(), name, size));
    }

    std::wstring folder;
};

TEST_F(SettingsStoreTest, RegistryValuesReadAsBlocksOfTheAskedSize)
{
    EXPECT_EQ(ReadValue(L"CountInfo", 8), harness::Bytes(8, 0)) << "missing key";
    // Writing another value creates the key, so the next read meets a missing value and no longer
    // a missing key.
    harness::WriteValue(kPrefix, L"Other", {1});
    EXPECT_EQ(ReadValue(L"CountInfo", 8), harness::Bytes(8, 0)) << "missing value";
    harness::WriteValue(kPrefix, L"Short", {1, 2, 3});
    EXPECT_EQ(ReadValue(L"Short", 8), (harness::Bytes{1, 2, 3, 0, 0, 0, 0, 0}));
    // Nine bytes against eight asked: the value is not cut to fit, the whole block comes back as
    // zeros.
    harness::WriteValue(kPrefix, L"Long", harness::Bytes(9, 7));
    EXPECT_EQ(ReadValue(L"Long", 8), harness::Bytes(8, 0)) << "longer than asked reads as missing";
    harness::WriteValue(kPrefix, L"Exact", {1, 2, 3, 4, 5, 6, 7, 8});
    EXPECT_EQ(ReadValue(L"Exact", 8), (harness::Bytes{1, 2, 3, 4, 5, 6, 7, 8}));

    // The stored type is ignored.
    HKEY key;
    ASSERT_EQ(RegOpenKeyExW(HKEY_CURRENT_USER, harness::SettingsKey(kPrefix).c_str(), 0, KEY_SET_VALUE, &key),
              ERROR_SUCCESS);
    // Stored low byte first, this is 1, 2, 3, 4 in memory. Asking for six bytes adds two zeros.
    const DWORD number = 0x04030201;
    RegSetValueExW(key, L"Dword", 0, REG_DWORD, reinterpret_cast<const BYTE*>(&number), sizeof number);
    RegCloseKey(key);
    EXPECT_EQ(ReadValue(L"Dword", 6), (harness::Bytes{1, 2, 3, 4, 0, 0}));
}

TEST_F(SettingsStoreTest, RegistryWritesCreateTheKeyAndStoreBinary)
{
    // None of these levels exists yet, not even the prefix key, so the write has to create the
    // whole path.
    const std::wstring key = harness::SettingsKey(kPrefix) + L"\\deeper\\still";
    const std::uint8_t data[] = {9, 8, 7};
    ASSERT_TRUE(WriteRegistryValue(HKEY_CURRENT_USER, key.c_str(), L"Value", data, sizeof data));
    // harness::ReadValue returns a value only when its type is REG_BINARY, so this checks the
    // stored type along with the bytes.
    EXPECT_EQ(harness::ReadValue(kPrefix + L"\\deeper\\still", L"Value"), (harness::Bytes{9, 8, 7}));
}

TEST_F(SettingsStoreTest, WholeFilesReadOrGiveAnEmptyBlock)
{
    const std::wstring path = folder + L"whole.dat";
    // The folder outlives a run, so an earlier whole.dat has to go before the missing-file case.
    DeleteFileW(path.c_str());
    EXPECT_EQ(ReadBlock(ReadWholeFile(path.c_str())), harness::Bytes(32, 0)) << "missing file";
    harness::WriteFileBytes(path, {});
    EXPECT_EQ(ReadBlock(ReadWholeFile(path.c_str())), harness::Bytes{}) << "empty file";
    harness::WriteFileBytes(path, harness::Bytes(3000, 0x42));
    EXPECT_EQ(ReadBlock(ReadWholeFile(path.c_str())), harness::Bytes(3000, 0x42));

    // Share mode 0 makes every other open fail until this handle is closed. Such a file reads like
    // a missing one, as 32 zero bytes, while an empty file gives a block of no bytes.
    HANDLE held = CreateFileW(path.c_str(), GENERIC_READ, 0, nullptr, OPEN_EXISTING, 0, nullptr);
    ASSERT_NE(held, INVALID_HANDLE_VALUE);
    EXPECT_EQ(ReadBlock(ReadWholeFile(path.c_str())), harness::Bytes(32, 0)) << "held without sharing";
    CloseHandle(held);
}

TEST_F(SettingsStoreTest, WholeFileWritesReplaceTheContentWhole)
{
    const std::wstring path = folder + L"replace.dat";
    harness::WriteFileBytes(path, harness::Bytes(5000, 1));
    // Shorter than the 5000 bytes already there: writing over them without cutting the file would
    // leave 4060 old bytes at the end.
    const harness::Bytes shorter(940, 2);
    ASSERT_TRUE(WriteWholeFile(path.c_str(), shorter.data(), shorter.size()));
    EXPECT_EQ(harness::ReadFileBytes(path), shorter);
    ASSERT_TRUE(WriteWholeFile(path.c_str(), nullptr, 0));
    EXPECT_EQ(harness::ReadFileBytes(path), harness::Bytes{});

    // The listing is taken before the blocked write, so any extra file the failed attempt leaves
    // in the folder shows up as a difference.
    const auto filesBefore = harness::FolderFiles(folder);
    HANDLE held = CreateFileW(path.c_str(), GENERIC_READ, 0, nullptr, OPEN_EXISTING, 0, nullptr);
    ASSERT_NE(held, INVALID_HANDLE_VALUE);
    EXPECT_FALSE(WriteWholeFile(path.c_str(), shorter.data(), shorter.size()));
    CloseHandle(held);
    EXPECT_EQ(harness::ReadFileBytes(path), harness::Bytes{});
    EXPECT_EQ(harness::FolderFiles(folder), filesBefore) << "no temporary file is left behind";

    const std::wstring noFolder = folder + L"missing-folder\\file.dat";
    EXPECT_FALSE(WriteWholeFile(noFolder.c_str(), shorter.data(), shorter.size()));
}

// Builds a 14-byte file header, a 40-byte info header, the colour table and the pixels. headerSize
// only fills the size field; 40 bytes are laid out even when it says 12. Fields not set here stay
// zero, the image size among them.
harness::Bytes BitmapFile(std::int32_t width, std::int32_t height, std::uint16_t bits, std::uint32_t headerSize,
                          std::size_t tableBytes, std::size_t pixelBytes)
{
    harness::Bytes file(14 + 40 + tableBytes + pixelBytes, 0);
    file[0] = 'B';
    file[1] = 'M';
    // Offsets count from the info header, and the type of the value decides how many bytes are
    // written, so the 16-bit fields need 16-bit arguments.
    auto put = [&](std::size_t at, auto value) { std::memcpy(file.data() + 14 + at, &value, sizeof value); };
    put(0, headerSize);
    put(4, width);
    put(8, height);
    put(12, std::uint16_t{1});
    put(14, bits);
    // Pixel bytes follow their position, starting at 54 without a table, so pixels copied from the
    // wrong offset are noticed.
    for (std::size_t i = 54 + tableBytes; i < file.size(); ++i)
        file[i] = static_cast<std::uint8_t>(i);
    return file;
}

TEST_F(SettingsStoreTest, BitmapFilesLoadOnlyWhenSafeToDraw)
{
    // Rows are padded to four bytes: 3 pixels of 24 bits take 9 bytes, stored as 12, so two rows
    // need 24 and 20 is too short. A palette of 256 entries of 4 bytes is 1024. The absurd size
    // would need 4,000,000,000,000 bytes, more than 32 bits can count.
    struct Case {
        const char* what;
        harness::Bytes file;
        bool loads;
        std::int32_t colorTableBytes;
    } cases[] = {
        {"bottom-up 24 bits", BitmapFile(3, 2, 24, 40, 0, 24), true, 0},
        {"top-down 24 bits", BitmapFile(3, -2, 24, 40, 0, 24), true, 0},
        {"8 bits with palette", BitmapFile(4, 1, 8, 40, 1024, 4), true, 1024},
        {"no BM signature", [] { auto f = BitmapFile(3, 2, 24, 40, 0, 24); f[0] = 'X'; return f; }(), false, 0},
        {"only the file header", harness::Bytes{'B', 'M', 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}, false, 0},
        {"shorter than its headers", harness::Bytes{'B', 'M', 1, 2, 3}, false, 0},
        {"core header", BitmapFile(3, 2, 24, 12, 0, 24), false, 0},
        {"pixels cut short", BitmapFile(3, 2, 24, 40, 0, 20), false, 0},
        {"absurd size", BitmapFile(1000000, 1000000, 32, 40, 0, 4), false, 0},
    };
    const std::wstring path = folder + L"image.bmp";
    for (const Case& c : cases) {
        harness::WriteFileBytes(path, c.file);
        // Starts at a value no case expects, so a load that leaves it unset fails the check.
        std::int32_t tableBytes = -1;
        void* block = ReadBitmapFile(path.c_str(), &tableBytes);
        EXPECT_EQ(block != nullptr, c.loads) << c.what;
        if (block == nullptr)
            continue;
        EXPECT_EQ(tableBytes, c.colorTableBytes) << c.what;
        const harness::Bytes contents = ReadBlock(block);
        // The block is the file without its 14-byte file header.
        ASSERT_EQ(contents.size(), c.file.size() - 14) << c.what;
        std::uint32_t imageSize;
        std::memcpy(&imageSize, contents.data() + 20, sizeof imageSize);
        // The file holds zero in this field, so the loader must have filled it in. For the palette
        // case that is 1068 - 40 - 1024 = 4.
        EXPECT_EQ(imageSize, contents.size() - 40 - static_cast<std::size_t>(tableBytes)) << c.what;
        EXPECT_TRUE(std::equal(contents.begin() + 40 + tableBytes, contents.end(),
                               c.file.begin() + 54 + tableBytes)) << c.what;
    }
    std::int32_t tableBytes = 0;
    EXPECT_EQ(ReadBitmapFile((folder + L"absent.bmp").c_str(), &tableBytes), nullptr);
}

TEST_F(SettingsStoreTest, TheDataFolderIsCreatedAndEndsWithABackslash)
{
    const std::wstring expected = harness::DataFolder();
    // When the folder is empty this makes GetDataFolder create it again. When it holds files it
    // stays, and only the path is really tested.
    RemoveDirectoryW(expected.c_str());  // only succeeds when empty
    wchar_t path[kDataFolderUnits];
    ASSERT_TRUE(GetDataFolder(path));
    EXPECT_EQ(std::wstring(path), expected);
    EXPECT_NE(GetFileAttributesW(path), INVALID_FILE_ATTRIBUTES);
}

}  // namespace
