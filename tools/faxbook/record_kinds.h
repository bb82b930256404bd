// The kinds of file faxbook reads: the three record arrays of the data folder
// and the registry records saved as files.
#pragma once
#include <cstddef>
#include <cstdint>
#include <string>

enum class RecordKind {
    unknown,
    user,       // <prefix>USER.DAT: 940-byte user records
    group,      // <prefix>GROUP.DAT: 748-byte group records
    recipient,  // <prefix>REC.DAT: 940-byte user records
    count,      // "CountInfo" or "CountPout": 8 bytes
    cover,      // "CoverPageUI" or "CoverPagePout": 1634 bytes
};

// "user", "group", "recipient", "count", "cover".
const char* KindName(RecordKind kind);
// The kind named so, or unknown.
RecordKind KindFromName(const std::string& name);

// The kind of a file by its name (ending in USER.DAT, GROUP.DAT or REC.DAT,
// letter case ignored), else by its size (8 or 1634 bytes); unknown when
// neither tells.
RecordKind DetectKind(const std::string& path, std::size_t size);

// The size of one record of the kind (0 for unknown).
std::size_t RecordSize(RecordKind kind);
// True for the kinds that are arrays of records.
bool IsRecordArray(RecordKind kind);

// The number of records of `kind` the library uses from `bytes` bytes when the
// host's count is `count`: never below 0, never above the whole records held,
// and for users never above 1000 (the limit the sheet keeps).
std::int16_t UsedRecordCount(RecordKind kind, std::int16_t count, std::size_t bytes);
