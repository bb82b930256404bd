// The names that the fax driver and this library agree on: the registry key
// and its values, the data folder and the file names. They are spelled here
// and nowhere else. Each is a narrow string literal macro, so that it joins
// the literals around it ("%ls" FAX_USER_FILE_ENDING, or L"" and u"" in front
// for UTF-16); the constants below give the wide forms the Windows API takes.
// Several look like typos and are not: they are what the driver reads and
// writes, and must stay as they are (sic: the host's contract).
#pragma once

// The key below HKEY_CURRENT_USER that holds the values, followed by the
// model prefix (sic: "SoftWare").
#define FAX_SETTINGS_KEY_ROOT "SoftWare\\VIZUV\\"

// Values under the key.
#define FAX_COVER_IN_VALUE "CoverPageUI"     // the host's paper and sender
#define FAX_COVER_OUT_VALUE "CoverPagePout"  // the cover sheet as the sheet saved it
#define FAX_COUNT_IN_VALUE "CountInfo"       // the address book's counts
#define FAX_COUNT_OUT_VALUE "CountPout"      // the recipient file's count
#define FAX_DRIVER_PATH_VALUE "DriverPath"   // the driver folder

// The data folder below the user's local application data folder.
#define FAX_DATA_FOLDER "PCFAXDAT"

// File names are the model prefix followed by these endings: the address
// book's user and group files and the recipient file in the data folder, the
// cover template and the help file in the driver folder.
#define FAX_USER_FILE_ENDING "USER.DAT"
#define FAX_GROUP_FILE_ENDING "GROUP.DAT"
#define FAX_RECIPIENT_FILE_ENDING "REC.DAT"
#define FAX_TEMPLATE_FILE_ENDING "CP.INI"
#define FAX_HELP_FILE_ENDING "ML.CHM"
// The help file's topic file of the controls' popup texts.
#define FAX_POPUP_TOPIC_FILE "POPTEXT.txt"

inline constexpr wchar_t kSettingsKeyRoot[] = L"" FAX_SETTINGS_KEY_ROOT;
inline constexpr wchar_t kCoverInValue[] = L"" FAX_COVER_IN_VALUE;
inline constexpr wchar_t kCoverOutValue[] = L"" FAX_COVER_OUT_VALUE;
inline constexpr wchar_t kCountInValue[] = L"" FAX_COUNT_IN_VALUE;
inline constexpr wchar_t kCountOutValue[] = L"" FAX_COUNT_OUT_VALUE;
inline constexpr wchar_t kDriverPathValue[] = L"" FAX_DRIVER_PATH_VALUE;
inline constexpr wchar_t kUserFileEnding[] = L"" FAX_USER_FILE_ENDING;
inline constexpr wchar_t kGroupFileEnding[] = L"" FAX_GROUP_FILE_ENDING;
inline constexpr wchar_t kRecipientFileEnding[] = L"" FAX_RECIPIENT_FILE_ENDING;
inline constexpr wchar_t kTemplateFileEnding[] = L"" FAX_TEMPLATE_FILE_ENDING;
inline constexpr wchar_t kHelpFileEnding[] = L"" FAX_HELP_FILE_ENDING;
