// The installer's three dialogs in each of its languages: every text fits its
// control at the display's DPI. Each dialog is made from that language's
// template in the library, with that language's texts put in as the
// installer's dialog procedures put them (the thread's language, which
// LoadString and the library's own dialogs go by, is not changed).
#include <windows.h>

#include <gtest/gtest.h>

#include "portwise/resources/portwise_resources.h"
#include "tests/windows/sheet_harness.h"
#include "tests/windows/display_dpi.h"
#include "tests/windows/resource_languages.h"
#include "tests/windows/text_fit.h"

namespace {

using text_fit::Ascii;

// Both members are plain ints, so swapped ids would still compile: the control's id comes first,
// then the id of the string put into it.
struct InstallerText {
    int control;
    int text;
};

struct InstallerDialog {
    int id;
    const wchar_t* name;
    std::vector<InstallerText> texts;
};

// A control left out of its row keeps the text of the template, and that text is measured all the
// same.
const InstallerDialog kInstallerDialogs[] = {
    {IDD_CONNECTION_TYPE, L"connection type (101)",
     {{IDC_CONNECTION_USB, IDS_USB}, {IDC_CONNECTION_TCPIP, IDS_TCPIP}, {IDOK, IDS_OK}, {IDCANCEL, IDS_CANCEL}}},
    {IDD_PORT_SELECTION, L"port selection (102)",
     {{IDC_PORT_PROMPT, IDS_SELECT_SETTING},
      {IDC_PORT_FRAME, IDS_SELECT_PORT},
      {IDC_PORT_EXISTING, IDS_OTHER_PORT},
      {IDC_PORT_NEW, IDS_CREATE_PORT},
      {IDC_PORT_DEFAULT_PRINTER, IDS_SET_DEFAULT_PRINTER},
      {IDOK, IDS_OK},
      {IDCANCEL, IDS_CANCEL}}},
    {IDD_USB_WAIT, L"USB wait (103)", {{IDC_WAIT_MESSAGE, IDS_CONNECT_USB_PRINTER}, {IDCANCEL, IDS_CANCEL}}},
};

// Compared with the number of languages found for each dialog, so adding or dropping a translation
// means changing this number too.
constexpr std::size_t kLanguages = 33;

std::wstring LanguageName(LANGID language)
{
    // A LANGID has 16 bits, so four digits and the terminator fit: 0x0409 becomes "0409".
    wchar_t hex[8] = {};
    wsprintfW(hex, L"%04x", language);
    return hex;
}

TEST(TextFitInstaller, EveryTextOfEveryDialogFitsInEveryLanguage)
{
    const UINT dpi = display_dpi::ExpectedDpi();
    // Loaded for its resources only: the library's DllMain does not run.
    HMODULE module = LoadLibraryExW((harness::ProgramFolder() + L"Portwise.dll").c_str(), nullptr,
                                    LOAD_LIBRARY_AS_DATAFILE | LOAD_LIBRARY_AS_IMAGE_RESOURCE);
    ASSERT_NE(module, nullptr);
    std::vector<text_fit::Finding> findings;
    for (const InstallerDialog& dialog : kInstallerDialogs) {
        const std::vector<LANGID> languages = resource_languages::DialogLanguages(module, dialog.id);
        EXPECT_EQ(languages.size(), kLanguages) << Ascii(dialog.name);
        for (LANGID language : languages) {
            const std::string where = Ascii(dialog.name) + ", language " + Ascii(LanguageName(language));
            HRSRC resource = FindResourceExW(module, RT_DIALOG, MAKEINTRESOURCEW(dialog.id), language);
            ASSERT_NE(resource, nullptr) << where;
            // The template lies in the module's own memory, so the module has to stay loaded until
            // the last dialog is made.
            const auto* dialogTemplate = static_cast<const DLGTEMPLATE*>(LockResource(LoadResource(module, resource)));
            // The procedure handles nothing and leaves every message to the dialog manager. The
            // window need not be shown, because measuring looks at each control's own WS_VISIBLE
            // style.
            HWND window = CreateDialogIndirectParamW(GetModuleHandleW(nullptr), dialogTemplate, nullptr,
                                                     [](HWND, UINT, WPARAM, LPARAM) -> INT_PTR { return FALSE; }, 0);
            ASSERT_NE(window, nullptr) << where;
            for (const InstallerText& text : dialog.texts) {
                const std::wstring value = resource_languages::LanguageString(module, language, text.text);
                // Checked here because measuring skips blank controls: a missing string would
                // otherwise pass as one that fits.
                EXPECT_FALSE(value.empty()) << where << ", string " << text.text;
                SetDlgItemTextW(window, text.control, value.c_str());
            }
            // Findings are gathered across all dialogs and languages, so one run reports every
            // text that is too long.
            for (const text_fit::Finding& finding :
                 text_fit::TextsThatDoNotFit(window, dialog.name, LanguageName(language), dpi))
                findings.push_back(finding);
            DestroyWindow(window);
        }
    }
    FreeLibrary(module);
    // The findings hold their own copies of the texts, so they can still be described after the
    // module is unloaded.
    EXPECT_TRUE(findings.empty()) << findings.size() << " texts do not fit:\n" << text_fit::Describe(findings, dpi);
}

}  // namespace
