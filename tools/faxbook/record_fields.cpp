/*
 * Holds one table of fields for each record layout and the helpers that read values out of raw
 * bytes. Names, offsets and slot sizes come from the record structs, so a changed struct member
 * moves its entry along with it. RecordFields picks the table for a kind, FieldAt searches it to
 * turn a byte offset back into a name, and ReadNumber and ReadUnits decode what lies at an offset.
 */
#include "tools/faxbook/record_fields.h"

#include "faxsheet/base/settings_records.h"
#include "faxsheet/base/cover_settings.h"
#include "faxsheet/base/address_records.h"

// Gives the field's size in bytes, whereas count is in units of the form: a text slot of 10 units
// takes 20 bytes. An embedded user has count 1 and takes its size from the struct.
std::size_t RecordField::bytes() const
{
    switch (form) {
    case FieldForm::text: return count * sizeof(char16_t);
    case FieldForm::number: return sizeof(std::int16_t);
    case FieldForm::numbers: return count * sizeof(std::int16_t);
    case FieldForm::bytes: return count;
    case FieldForm::user: return sizeof(UserRecord);
    }
    return 0;
}

namespace {

// The member's own name becomes the name shown in dumps, so renaming a struct member also renames
// its JSON key and CSV column.
#define TEXT(Record, field) {#field, offsetof(Record, field), FieldForm::text, sizeof(Record::field) / sizeof(char16_t)}
#define NUMBER(Record, field) {#field, offsetof(Record, field), FieldForm::number, 1}
#define NUMBERS(Record, field) {#field, offsetof(Record, field), FieldForm::numbers, sizeof(Record::field) / sizeof(std::int16_t)}

const std::vector<RecordField> kUserFields = {
    TEXT(UserRecord, userKey),         TEXT(UserRecord, name),      TEXT(UserRecord, companyName),
    TEXT(UserRecord, department),      TEXT(UserRecord, telephoneNumber), TEXT(UserRecord, faxNumber),
    TEXT(UserRecord, emailAddress),    TEXT(UserRecord, address),
};

// The dump code reads the member list as entry 2 of this table, so keep that position when adding
// fields.
const std::vector<RecordField> kGroupFields = {
    TEXT(GroupRecord, groupKey), TEXT(GroupRecord, groupName), TEXT(GroupRecord, memberKeys),
};

// The reserved entry is written out because its form is raw bytes, which none of the macros
// produce.
const std::vector<RecordField> kCountFields = {
    {"reserved", offsetof(CountRecord, reserved), FieldForm::bytes, sizeof(CountRecord::reserved)},
    NUMBER(CountRecord, userCount),
    NUMBER(CountRecord, groupCount),
};

const std::vector<RecordField> kCoverFields = {
    NUMBER(CoverSheetSettings, paperWidth),     NUMBER(CoverSheetSettings, paperLength),
    NUMBER(CoverSheetSettings, orientation),    NUMBER(CoverSheetSettings, coverStyle),
    NUMBER(CoverSheetSettings, imageEnabled),   NUMBER(CoverSheetSettings, imageZoom),
    NUMBER(CoverSheetSettings, imageX),         NUMBER(CoverSheetSettings, imageY),
    {"sender", offsetof(CoverSheetSettings, sender), FieldForm::user, 1},
    TEXT(CoverSheetSettings, imagePath),
    NUMBER(CoverSheetSettings, subjectEnabled), NUMBER(CoverSheetSettings, senderEnabled),
    NUMBER(CoverSheetSettings, dateTimeEnabled), NUMBER(CoverSheetSettings, destinationsEnabled),
    TEXT(CoverSheetSettings, subject),
    NUMBERS(CoverSheetSettings, previewPageRect), NUMBERS(CoverSheetSettings, previewImageRect),
    NUMBER(CoverSheetSettings, showOnlyOneRecipient),
};

#undef TEXT
#undef NUMBER
#undef NUMBERS

const std::vector<RecordField> kNoFields;

} // namespace

// Users and recipients share one table. The reference is to a table that lives as long as the
// program, and an unknown kind gets an empty one, so loops over it do nothing.
const std::vector<RecordField>& RecordFields(RecordKind kind)
{
    switch (kind) {
    case RecordKind::user:
    case RecordKind::recipient: return kUserFields;
    case RecordKind::group: return kGroupFields;
    case RecordKind::count: return kCountFields;
    case RecordKind::cover: return kCoverFields;
    case RecordKind::unknown: break;
    }
    return kNoFields;
}

std::string FieldAt(RecordKind kind, std::size_t offset)
{
    for (const RecordField& field : RecordFields(kind)) {
        // The range is half open: the byte just after a field belongs to the next one.
        if (offset < field.offset || offset >= field.offset + field.bytes())
            continue;
        // The offset is made relative to the embedded record before the user table is searched, so
        // a byte in the sender's name slot gives "sender.name".
        if (field.form == FieldForm::user)
            return std::string(field.name) + "." + FieldAt(RecordKind::user, offset - field.offset);
        return field.name;
    }
    return std::string();
}

// Built byte by byte, so the address needs no alignment and the host's byte order does not matter.
// The bytes 0C 00 give 12 and FF FF give -1. Two bytes must be readable.
std::int16_t ReadNumber(const std::uint8_t* at)
{
    return static_cast<std::int16_t>(static_cast<std::uint16_t>(at[0] | (at[1] << 8)));
}

// Keeps zero units, so the result has exactly the asked length; cutting at a terminator is left to
// the caller. Reads 2 * units bytes.
std::u16string ReadUnits(const std::uint8_t* at, std::size_t units)
{
    std::u16string text(units, u'\0');
    for (std::size_t i = 0; i < units; ++i)
        text[i] = static_cast<char16_t>(at[2 * i] | (at[2 * i + 1] << 8));
    return text;
}
