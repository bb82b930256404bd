/*
 * Tells what kind of record file a path or a kind name stands for, and how large and how many its
 * records are. DetectKind or KindFromName gives the kind, RecordSize turns it into a struct size,
 * and UsedRecordCount passes that size to BoundedRecordCount. Nothing is kept between calls and no
 * file is opened.
 */
#include "tools/faxbook/record_kinds.h"

#include <cstdint>

#include "faxsheet/base/address_records.h"
#include "faxsheet/base/cover_settings.h"
#include "faxsheet/base/host_contract.h"
#include "faxsheet/base/record_counts.h"
#include "faxsheet/base/settings_records.h"

namespace {

// Only `text` is raised to capitals, so `end` must be given in capitals: a small letter in it
// would never match. Letters outside a-z are compared as they are.
bool EndsWithIgnoringCase(const std::string& text, const std::string& end)
{
    if (text.size() < end.size())
        return false;
    for (std::size_t i = 0; i < end.size(); ++i) {
        char c = text[text.size() - end.size() + i];
        if (c >= 'a' && c <= 'z')
            c = static_cast<char>(c - 'a' + 'A');
        if (c != end[i])
            return false;
    }
    return true;
}

} // namespace

const char* KindName(RecordKind kind)
{
    switch (kind) {
    case RecordKind::user: return "user";
    case RecordKind::group: return "group";
    case RecordKind::recipient: return "recipient";
    case RecordKind::count: return "count";
    case RecordKind::cover: return "cover";
    case RecordKind::unknown: break;
    }
    return "unknown";
}

RecordKind KindFromName(const std::string& name)
{
    // Names are compared with what KindName returns, so the spelling lives in one place. A new
    // kind must be added to this list too, or its name reads as unknown.
    for (RecordKind kind : {RecordKind::user, RecordKind::group, RecordKind::recipient, RecordKind::count,
                            RecordKind::cover}) {
        if (name == KindName(kind))
            return kind;
    }
    return RecordKind::unknown;
}

RecordKind DetectKind(const std::string& path, std::size_t size)
{
    // The ending wins over the size: an 8-byte file ending as a user file is still a user file,
    // not a count record.
    if (EndsWithIgnoringCase(path, FAX_USER_FILE_ENDING))
        return RecordKind::user;
    if (EndsWithIgnoringCase(path, FAX_GROUP_FILE_ENDING))
        return RecordKind::group;
    if (EndsWithIgnoringCase(path, FAX_RECIPIENT_FILE_ENDING))
        return RecordKind::recipient;
    if (size == sizeof(CountRecord))
        return RecordKind::count;
    if (size == sizeof(CoverSheetSettings))
        return RecordKind::cover;
    return RecordKind::unknown;
}

std::size_t RecordSize(RecordKind kind)
{
    switch (kind) {
    case RecordKind::user:
    case RecordKind::recipient: return sizeof(UserRecord);
    case RecordKind::group: return sizeof(GroupRecord);
    case RecordKind::count: return sizeof(CountRecord);
    case RecordKind::cover: return sizeof(CoverSheetSettings);
    case RecordKind::unknown: break;
    }
    return 0;
}

bool IsRecordArray(RecordKind kind)
{
    return kind == RecordKind::user || kind == RecordKind::group || kind == RecordKind::recipient;
}

std::int16_t UsedRecordCount(RecordKind kind, std::int16_t count, std::size_t bytes)
{
    // Recipients share the user record's size but not its limit; INT16_MAX adds no bound beyond
    // the count's own type.
    const std::int16_t limit = kind == RecordKind::user ? kMaxAddressBookUsers : INT16_MAX;
    return BoundedRecordCount(count, bytes, RecordSize(kind), limit);
}
