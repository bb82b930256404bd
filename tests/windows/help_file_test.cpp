// The driver's help file as the build makes it (<model>ML.CHM beside the
// tests), read by Wine's own CHM reader and shown by Wine's own help control:
// a popup text for every topic of the help table, the page contexts mapped to
// the pages, and the sheet's Help button opening the help viewer.
#include "faxsheet/core/context_help.h"
#include "tests/windows/sheet_fixture.h"

#include <objbase.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <map>
#include <optional>
#include <string>

namespace {

constexpr int kDestinationPage = 0;
constexpr int kCoverPage = 1;
constexpr wchar_t kViewerClass[] = L"HH Parent";
constexpr wchar_t kViewerTitle[] = L"Fax Recipients and Cover Sheet Help";

std::wstring HelpFilePath()
{
    return harness::ProgramFolder() + FAX_MODEL_PREFIX L"ML.CHM";
}

// The storage interface of the CHM reader (itss.dll), the one the help
// control opens help files with.
const CLSID kItStorageClass = {0x5d02926a, 0x212e, 0x11d0, {0x9d, 0xf9, 0x00, 0xa0, 0xc9, 0x22, 0xe6, 0xec}};
const IID kItStorageInterface = {0x88cc31de, 0x27ab, 0x11d0, {0x9d, 0xf9, 0x00, 0xa0, 0xc9, 0x22, 0xe6, 0xec}};

// No header declares that interface (IITStorage); its StgOpenStorage is the
// eighth entry of its method table, after IUnknown's three and four others.
constexpr int kStgOpenStorageEntry = 7;
using StgOpenStorageCall = HRESULT(STDMETHODCALLTYPE*)(IUnknown*, const WCHAR*, IStorage*, DWORD, SNB, DWORD,
                                                        IStorage**);

// The files inside one help file; `Read` gives nullopt for a missing file,
// and every read fails when the help file could not be opened.
class HelpFile {
public:
    explicit HelpFile(const std::wstring& path)
    {
        IUnknown* reader = nullptr;
        if (FAILED(CoCreateInstance(kItStorageClass, nullptr, CLSCTX_INPROC_SERVER, kItStorageInterface,
                                    reinterpret_cast<void**>(&reader))) ||
            reader == nullptr)
            return;
        void* const* entries = *reinterpret_cast<void* const* const*>(reader);
        const auto open = reinterpret_cast<StgOpenStorageCall>(entries[kStgOpenStorageEntry]);
        if (FAILED(open(reader, path.c_str(), nullptr, STGM_READ | STGM_SHARE_DENY_WRITE, nullptr, 0, &storage_)))
            storage_ = nullptr;
        reader->Release();
    }
    ~HelpFile()
    {
        if (storage_ != nullptr)
            storage_->Release();
    }
    HelpFile(const HelpFile&) = delete;
    HelpFile& operator=(const HelpFile&) = delete;

    bool opened() const { return storage_ != nullptr; }

    std::optional<std::string> Read(std::wstring name) const
    {
        if (storage_ == nullptr)
            return std::nullopt;
        if (!name.empty() && name[0] == L'/')
            name.erase(0, 1);
        IStream* stream = nullptr;
        if (FAILED(storage_->OpenStream(name.c_str(), nullptr, STGM_READ, 0, &stream)) || stream == nullptr)
            return std::nullopt;
        std::string bytes;
        char buffer[4096];
        ULONG read = 0;
        while (SUCCEEDED(stream->Read(buffer, sizeof buffer, &read)) && read > 0)
            bytes.append(buffer, read);
        stream->Release();
        return bytes;
    }

private:
    IStorage* storage_ = nullptr;
};

std::string Trimmed(const std::string& text)
{
    const std::size_t first = text.find_first_not_of(" \t\r\n");
    if (first == std::string::npos)
        return {};
    return text.substr(first, text.find_last_not_of(" \t\r\n") - first + 1);
}

// The popup texts of a topic file: ".topic <number>" lines, each followed by
// its text up to the next ".topic" line.
std::map<unsigned, std::string> PopupTopics(const std::string& file)
{
    std::map<unsigned, std::string> topics;
    std::optional<unsigned> current;
    std::size_t at = 0;
    while (at < file.size()) {
        std::size_t end = file.find('\n', at);
        if (end == std::string::npos)
            end = file.size();
        const std::string line = file.substr(at, end - at);
        at = end + 1;
        if (line.rfind(".topic ", 0) == 0) {
            current = static_cast<unsigned>(std::stoul(line.substr(7)));
            topics[*current];
        } else if (current) {
            topics[*current] += line + "\n";
        }
    }
    for (auto& [number, text] : topics)
        text = Trimmed(text);
    return topics;
}

// The context map: context number to the topic's path in the help file,
// from "#IVB" (its size, then pairs of number and offset in "#STRINGS").
std::map<std::uint32_t, std::string> ContextMap(const HelpFile& help)
{
    std::map<std::uint32_t, std::string> map;
    const auto pairs = help.Read(L"#IVB");
    const auto strings = help.Read(L"#STRINGS");
    if (!pairs || !strings || pairs->size() < 4)
        return map;
    auto word = [&](std::size_t offset) {
        std::uint32_t value = 0;
        std::memcpy(&value, pairs->data() + offset, 4);
        return value;
    };
    const std::size_t end = std::min<std::size_t>(pairs->size(), 4 + std::size_t{word(0)});
    for (std::size_t offset = 4; offset + 8 <= end; offset += 8) {
        const std::uint32_t where = word(offset + 4);
        if (where < strings->size())
            map[word(offset)] = std::string(strings->c_str() + where);
    }
    return map;
}

std::string PageTitle(const std::string& page)
{
    const std::size_t open = page.find("<title>");
    const std::size_t close = page.find("</title>");
    if (open == std::string::npos || close == std::string::npos || close < open)
        return {};
    return page.substr(open + 7, close - open - 7);
}

class HelpFileTest : public SheetTest {
protected:
    void SetUp() override
    {
        comReady = SUCCEEDED(CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED));
        SheetTest::SetUp();
    }
    void TearDown() override
    {
        SheetTest::TearDown();
        if (comReady)
            CoUninitialize();
    }
    bool comReady = false;
};

TEST_F(HelpFileTest, EveryTopicOfTheHelpTableHasAPopupText)
{
    HelpFile help(HelpFilePath());
    ASSERT_TRUE(help.opened()) << "no help file " << testing::PrintToString(HelpFilePath());
    const auto file = help.Read(L"POPTEXT.txt");
    ASSERT_TRUE(file.has_value()) << "no POPTEXT.txt in the help file";
    const auto topics = PopupTopics(*file);
    int pairs = 0;
    for (const DWORD* pair = HelpIdTable; pair[0] != 0 || pair[1] != 0; pair += 2, ++pairs) {
        const auto topic = topics.find(pair[1]);
        ASSERT_NE(topic, topics.end()) << "control " << pair[0] << ": no topic " << pair[1];
        EXPECT_GE(topic->second.size(), 20u) << "topic " << pair[1] << ": " << topic->second;
    }
    EXPECT_EQ(pairs, kHelpIdPairs);
}

TEST_F(HelpFileTest, PageContextsOpenTheirPages)
{
    HelpFile help(HelpFilePath());
    ASSERT_TRUE(help.opened());
    const auto map = ContextMap(help);
    const struct {
        DWORD context;
        const char* title;
    } cases[] = {
        {kDestinationPageHelpContext, "Destination Settings"},
        {kCoverPageHelpContext, "Cover Sheet"},
    };
    for (const auto& expected : cases) {
        const auto topic = map.find(expected.context);
        ASSERT_NE(topic, map.end()) << "context " << expected.context << " is not mapped";
        const std::wstring path(topic->second.begin(), topic->second.end());
        const auto page = help.Read(path);
        ASSERT_TRUE(page.has_value()) << "context " << expected.context << " names " << topic->second
                                      << ", which the help file does not hold";
        EXPECT_EQ(PageTitle(*page), expected.title) << topic->second;
    }
}

// Wine's help control keeps its viewer open only when it finds the context in
// the help file's context map; it cannot show the page's text without Wine's
// HTML engine (Gecko), so the viewer's title and its existence are checked.
TEST_F(HelpFileTest, HelpButtonOpensTheHelpViewerOfTheDriverFolder)
{
    const std::wstring folder = harness::ProgramFolder();
    DriverPathRecord driverPath = ZeroRecord<DriverPathRecord>();
    ASSERT_LT(folder.size(), sizeof driverPath.driverFolder);
    WideCharToMultiByte(CP_ACP, 0, folder.c_str(), -1, driverPath.driverFolder, sizeof driverPath.driverFolder,
                        nullptr, nullptr);
    harness::WriteValue(prefix, L"DriverPath", harness::BytesOf(driverPath));

    std::wstring titles[2];
    OpenSheet([&](HWND sheet) {
        for (int index : {kDestinationPage, kCoverPage}) {
            ui::SelectSheetPage(sheet, index);
            SendMessageTimeoutW(sheet, PSM_PRESSBUTTON, PSBTN_HELP, 0, SMTO_NORMAL, ui::kTimeoutMs, nullptr);
            HWND viewer = ui::WaitForWindowOfClass(kViewerClass, 5000);
            if (viewer == nullptr)
                continue;
            titles[index] = ui::WindowText(viewer);
            SendMessageTimeoutW(viewer, WM_CLOSE, 0, 0, SMTO_NORMAL, ui::kTimeoutMs, nullptr);
            ui::WaitUntilGone(viewer);
        }
        ui::PressSheetButton(sheet, PSBTN_CANCEL);
    });
    EXPECT_EQ(titles[kDestinationPage], kViewerTitle);
    EXPECT_EQ(titles[kCoverPage], kViewerTitle);
}

}  // namespace
