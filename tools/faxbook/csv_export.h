// Writes an address book's user and group files back out as the CSV that
// import reads: the same eight columns, each user's groups in the order of
// the group file, joined with "; ".
//
// Only books that import itself could have written come back byte for byte,
// so export takes only those and refuses the rest, naming file, record and
// field:
// - user keys U0001, U0002, ... in record order, at most 1000 users; group
//   keys G0001, G0002, ... in record order;
// - every group has members, listed once each, in user order, each key
//   followed by ";" and nothing else in the list;
// - a group's first member comes no earlier than the first member of the
//   group before it (import numbers groups as their names first appear);
// - group names not empty, without ";", without spaces or tabs at either end,
//   and no two alike;
// - no lone UTF-16 surrogate in a text, and zeros after every terminator.
// Last, the CSV is imported again and compared with the files, so that what
// is written always gives the same records back.
#pragma once
#include <string>
#include <vector>

#include "tools/faxbook/record_check.h"

// Builds the CSV from the user file and, when not null, the group file (both
// of whole, terminated records: run CheckFiles first). Returns false with
// the reasons in `refusals` when the files would not come back byte for byte.
bool ExportCsvBook(const CheckedFile& users, const CheckedFile* groups, std::string& csv,
                   std::vector<Finding>& refusals);
