/*
 * Turns the raw bytes of a record file into JSON or CSV by walking the field table of its kind.
 * DumpJson and DumpCsv first settle how many records to show, then hand a pointer to each record
 * to a per-record helper that reads fields at their offsets. Those helpers check no bounds: arrays
 * are limited to records the file holds whole, and a single record is first copied into a buffer
 * of full size. A field that embeds a user record is handled by recursion into the user table.
 */
#include "tools/faxbook/record_dump.h"

#include <algorithm>

#include "tools/common/utf_text.h"
#include "tools/faxbook/csv_writer.h"
#include "tools/faxbook/record_fields.h"

namespace {

using Json = nlohmann::ordered_json;

// Cuts the slot at its first zero unit. A slot without one makes find return npos, and substr then
// yields the whole slot.
std::u16string TextField(const std::uint8_t* record, const RecordField& field)
{
    const std::u16string units = ReadUnits(record + field.offset, field.count);
    return units.substr(0, units.find(u'\0'));
}

std::string NumbersText(const std::uint8_t* at, std::size_t count, bool asBytes)
{
    std::string text;
    for (std::size_t i = 0; i < count; ++i) {
        if (i > 0)
            text += ' ';
        // Bytes lie one apart and are unsigned, numbers two apart and signed: FF FF gives "255
        // 255" as two bytes but "-1" as one number.
        text += std::to_string(asBytes ? int{at[i]} : int{ReadNumber(at + 2 * i)});
    }
    return text;
}

// The index is empty for a single record and for an embedded sender, so neither gets a "record"
// key of its own.
Json RecordJson(RecordKind kind, const std::uint8_t* record, std::optional<std::size_t> index)
{
    Json json = Json::object();
    if (index)
        json["record"] = *index;
    for (const RecordField& field : RecordFields(kind)) {
        const std::uint8_t* at = record + field.offset;
        switch (field.form) {
        case FieldForm::text:
            json[field.name] = Utf8FromUtf16(TextField(record, field));
            break;
        case FieldForm::number:
            json[field.name] = ReadNumber(at);
            break;
        case FieldForm::numbers: {
            Json values = Json::array();
            for (std::size_t i = 0; i < field.count; ++i)
                values.push_back(ReadNumber(at + 2 * i));
            json[field.name] = values;
            break;
        }
        case FieldForm::bytes: {
            Json values = Json::array();
            for (std::size_t i = 0; i < field.count; ++i)
                values.push_back(at[i]);
            json[field.name] = values;
            break;
        }
        case FieldForm::user:
            json[field.name] = RecordJson(RecordKind::user, at, std::nullopt);
            break;
        }
    }
    // Index 2 is the member list slot in the group table, so reordering that table would change
    // which field is split here.
    if (kind == RecordKind::group) {
        Json members = Json::array();
        for (const std::u16string& key : MemberListKeys(TextField(record, RecordFields(kind)[2])))
            members.push_back(Utf8FromUtf16(key));
        json["members"] = members;
    }
    return json;
}

// Must visit fields in the same order as CsvValues, or values land under the wrong names. The
// prefix grows with the recursion, giving "sender.name" for the name in the embedded record.
void CsvHeader(RecordKind kind, const std::string& prefix, std::vector<std::string>& names)
{
    for (const RecordField& field : RecordFields(kind)) {
        if (field.form == FieldForm::user)
            CsvHeader(RecordKind::user, prefix + field.name + ".", names);
        else
            names.push_back(prefix + field.name);
    }
}

// Pushes one value for each name CsvHeader pushes. Lists of numbers or bytes become one value,
// while an embedded user spreads over as many columns as the user table has fields.
void CsvValues(RecordKind kind, const std::uint8_t* record, std::vector<std::string>& values)
{
    for (const RecordField& field : RecordFields(kind)) {
        const std::uint8_t* at = record + field.offset;
        switch (field.form) {
        case FieldForm::text: values.push_back(Utf8FromUtf16(TextField(record, field))); break;
        case FieldForm::number: values.push_back(std::to_string(ReadNumber(at))); break;
        case FieldForm::numbers: values.push_back(NumbersText(at, field.count, false)); break;
        case FieldForm::bytes: values.push_back(NumbersText(at, field.count, true)); break;
        case FieldForm::user: CsvValues(RecordKind::user, at, values); break;
        }
    }
}

// The records to show: all whole ones, or those the count lets the library use.
std::size_t ShownRecords(RecordKind kind, const Bytes& bytes, std::optional<std::int16_t> count)
{
    if (!IsRecordArray(kind))
        return 1;
    // The callers return early for a kind of size 0, and single records have left above, so the
    // divisor is not zero.
    const std::size_t whole = bytes.size() / RecordSize(kind);
    return count ? static_cast<std::size_t>(UsedRecordCount(kind, *count, bytes.size())) : whole;
}

// A single record padded with zeros to its size.
Bytes PaddedRecord(RecordKind kind, const Bytes& bytes)
{
    // A short file leaves zeros at the end of the record; bytes beyond the record size are
    // dropped.
    Bytes record(RecordSize(kind), 0);
    std::copy_n(bytes.begin(), std::min(bytes.size(), record.size()), record.begin());
    return record;
}

} // namespace

// A key is stored when its ";" is met, so "a;b;;c" gives "a" and "b": the empty entry is skipped
// and "c" has no ";" to end it.
std::vector<std::u16string> MemberListKeys(const std::u16string& memberKeys)
{
    std::vector<std::u16string> keys;
    std::size_t start = 0;
    for (std::size_t at = 0; at < memberKeys.size(); ++at) {
        if (memberKeys[at] != u';')
            continue;
        if (at > start)
            keys.push_back(memberKeys.substr(start, at - start));
        start = at + 1;
    }
    return keys;
}

Json DumpJson(const std::string& file, RecordKind kind, const Bytes& bytes, std::optional<std::int16_t> count)
{
    Json json = Json::object();
    if (!file.empty())
        json["file"] = file;
    json["kind"] = KindName(kind);
    json["fileBytes"] = bytes.size();
    const std::size_t size = RecordSize(kind);
    // An unknown kind has no layout, so the result stops at the name, kind and byte count.
    if (size == 0)
        return json;
    if (!IsRecordArray(kind)) {
        const Bytes record = PaddedRecord(kind, bytes);
        json["record"] = RecordJson(kind, record.data(), std::nullopt);
        return json;
    }
    json["recordSize"] = size;
    json["wholeRecords"] = bytes.size() / size;
    // With 940-byte user records, a file of 2000 bytes reports 2 whole records and 120 trailing
    // bytes.
    json["trailingBytes"] = bytes.size() % size;
    const std::size_t shown = ShownRecords(kind, bytes, count);
    if (count) {
        json["count"] = *count;
        json["usedRecords"] = shown;
    }
    Json records = Json::array();
    for (std::size_t i = 0; i < shown; ++i)
        records.push_back(RecordJson(kind, bytes.data() + i * size, i));
    json["records"] = records;
    return json;
}

std::string DumpCsv(RecordKind kind, const Bytes& bytes, std::optional<std::int16_t> count)
{
    std::vector<std::string> names = {"record"};
    CsvHeader(kind, "", names);
    std::string text = CsvLine(names);
    const std::size_t size = RecordSize(kind);
    // For an unknown kind the text is just the header line with "record".
    if (size == 0)
        return text;
    // Stays empty for arrays, whose records are read in place from the file's bytes.
    const Bytes single = IsRecordArray(kind) ? Bytes() : PaddedRecord(kind, bytes);
    const std::size_t shown = ShownRecords(kind, bytes, count);
    for (std::size_t i = 0; i < shown; ++i) {
        std::vector<std::string> values = {std::to_string(i)};
        CsvValues(kind, IsRecordArray(kind) ? bytes.data() + i * size : single.data(), values);
        text += CsvLine(values);
    }
    return text;
}
