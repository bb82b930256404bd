/*
 * Builds the bytes of a registry file in memory; writing them out is left to the caller.
 * CountInfoRegFile spells the record's bytes with HexBytes under the key from ModelRegistryKey.
 * The prefix goes in unescaped, so UsableRegistryPrefix has to be asked first.
 */
#include "tools/faxbook/registry_file.h"

#include <cstring>

#include "faxsheet/base/host_contract.h"

namespace {

std::u16string HexBytes(const std::uint8_t* bytes, std::size_t count)
{
    const char16_t digits[] = u"0123456789abcdef";
    std::u16string text = u"hex:";
    for (std::size_t i = 0; i < count; ++i) {
        if (i > 0)
            text += u',';
        // The high half comes first: 0x0C gives "0c".
        text += digits[bytes[i] >> 4];
        text += digits[bytes[i] & 0x0F];
    }
    return text;
}

} // namespace

std::u16string ModelRegistryKey(const std::u16string& prefix)
{
    return u"" FAX_SETTINGS_KEY_ROOT + prefix;
}

bool UsableRegistryPrefix(const std::u16string& prefix)
{
    if (prefix.empty())
        return false;
    // A backslash would start a subkey, and a line break would split the key's line. U+007F is
    // refused as well.
    for (char16_t unit : prefix)
        if (unit < 0x20 || unit == 0x7F || unit == u'\\' || unit == u'[' || unit == u']')
            return false;
    return true;
}

std::vector<std::uint8_t> CountInfoRegFile(const std::u16string& prefix, const CountRecord& counts)
{
    std::uint8_t record[sizeof(CountRecord)];
    std::memcpy(record, &counts, sizeof record);
    const std::u16string text = u"Windows Registry Editor Version 5.00\r\n"
                                u"\r\n"
                                u"[HKEY_CURRENT_USER\\" + ModelRegistryKey(prefix) + u"]\r\n"
                                u"\"" FAX_COUNT_IN_VALUE "\"=" + HexBytes(record, sizeof record) + u"\r\n"
                                u"\r\n";
    std::vector<std::uint8_t> bytes = {0xFF, 0xFE};
    for (char16_t unit : text) {
        // Low byte first, as the FF FE mark announces: "[" (U+005B) becomes 5B 00.
        bytes.push_back(static_cast<std::uint8_t>(unit & 0xFF));
        bytes.push_back(static_cast<std::uint8_t>(unit >> 8));
    }
    return bytes;
}
