/*
 * Runs one faxbook command line: turns an argument list into a call of import, export, dump,
 * check, help or version, writes text to the two streams it is handed and returns an exit code.
 * RunFaxbook catches exceptions around RunCommand, which answers help and version first, then has
 * ParseOptions fill one Options for whichever command is named. The command functions refuse
 * options that are not theirs before they open a file. Import and Export build their results in
 * memory and write them in one call at the end, so a failure before that leaves no output file.
 * The help text comes from one table, with parts filled in from the table of CSV sources.
 */
#include "tools/faxbook/faxbook_command.h"

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <optional>
#include <utility>
#include <vector>

#include "faxsheet/base/host_contract.h"
#include "faxsheet/base/settings_records.h"
#include "tools/common/utf_text.h"
#include "tools/faxbook/csv_encoding.h"
#include "tools/faxbook/csv_export.h"
#include "tools/faxbook/csv_import.h"
#include "tools/faxbook/csv_sources.h"
#include "tools/faxbook/decoded_text.h"
#include "tools/faxbook/file_io.h"
#include "tools/faxbook/library_prefix.h"
#include "tools/faxbook/record_check.h"
#include "tools/faxbook/record_dump.h"
#include "tools/faxbook/registry_file.h"
#include "tools/faxbook/vcard_reader.h"

namespace {

const char* const kUsageIntro =
    R"(faxbook: the fax driver's address book files from a CSV file, and a look inside them
)";

// One row of the help table. The command is compared letter for letter by FaxbookCommandUsage, and
// the text may hold markers such as @FORMATS@ that UsageWithSources replaces, so the raw text is
// not printed directly.
struct CommandUsage {
    const char* command;
    const char* text;
};

// Each command's part of the usage text, in the order "faxbook help" prints them.
const CommandUsage kCommandUsages[] = {
    {"version", R"(  faxbook version | --version
      Prints the release's version ("faxbook 1.0.0").
)"},
    {"import", R"(  faxbook import BOOK.csv --prefix PREFIX --out DIR [--reg FILE.reg] [--strict]
                 [--cut-long] [--encoding NAME] [--separator comma|semicolon|tab]
                 [--format @FORMATS@]
                 [--map FIELD=COLUMN[+COLUMN...][,FIELD=COLUMN...]]
      Builds DIR/<PREFIX>)" FAX_USER_FILE_ENDING R"( (940-byte user records), DIR/<PREFIX>)" FAX_GROUP_FILE_ENDING R"(
      (748-byte group records) and DIR/CountInfo.bin (the 8-byte ")" FAX_COUNT_IN_VALUE R"("
      record to store in the registry) from BOOK.csv; with --reg also FILE.reg,
      a registry file that stores that record as the REG_BINARY value
      ")" FAX_COUNT_IN_VALUE R"(" of [HKEY_CURRENT_USER\)" FAX_SETTINGS_KEY_ROOT R"(<PREFIX>], written as
      regedit exports ("Windows Registry Editor Version 5.00", UTF-16LE with
      byte order mark, CR LF line ends). PREFIX is the model prefix
      as the library forms it (upper case, e.g. AX100); DIR is made when missing.
      A prefix with a small letter a-z, with "REC" or of more than 31
      characters is refused: the library would never read those files.
      BOOK.csv is UTF-8 (a byte order mark is skipped), or UTF-16LE or
      UTF-16BE with a byte order mark (Excel's "Unicode text") or without one
      (as macOS writes it: told by its NUL bytes); --encoding names another:
      windows-1252 (or cp1252; Excel's "CSV" on Western Windows), iso-8859-1
      (or latin1), utf-8, utf-16le, utf-16be, or any other character set the
      system converts (iconv on Linux, the Windows code pages in faxbook.exe):
      shift_jis (read as code page 932), iso-8859-2, windows-1250, koi8-r, ...
      A file that is not UTF-8 is refused without --encoding, with a guess at
      what it is; Windows-1252 is named only when that option reads the file.
      Lines end with CR LF, LF, CR or CR CR LF (as iOS writes them): each is
      one line end, and messages count lines as an editor does.
      Fields are separated by ",", ";" or tab: the one the header line holds
      most often outside quotes ("," on a tie), the one an Excel "sep=;"
      first line names (that line is skipped but counted), or the one
      --separator gives (comma, semicolon, tab or the character itself).
      Quoting as RFC 4180: a field in double quotes may hold separators, line
      ends and doubled quotes; spaces between a separator and a quoted field
      are dropped.
      Its header names the columns name, company, department, phone, fax, email,
      address and groups, in any order; each further record is one user.
      groups lists the user's group names separated by ";" ("Sales; Partners";
      quoted in a file of ";" separators).
      --map FIELD=COLUMN[+COLUMN...][,...] reads any other CSV file: each
      FIELD (name, company, department, phone, fax, email, address, groups)
      comes from the COLUMN named (letter case and spaces at either end do
      not count; groups split on ";"), the texts of several COLUMNs joined
      with a space; fields not named stay empty, other columns are ignored
      (e.g. --map "name=First+Last,fax=Fax No,groups=Lists"). Not with
      --format.
      Exports of other address book programs are recognised by their header
      (or named by --format), in this order:
@RECOGNISED@      and read so ("a b" joins non-empty texts with a space, "a, b" with ", "):
@FIELDS@      A field takes the first of its columns whose text is more than spaces.
      Records of an export (or of --map) shorter than the header are read
      with the missing fields empty, and longer ones whose extra fields are
      all empty without those, with a warning once for the file; our own
      columns take one field a column, no more and no fewer. A header with
      none of the columns of the source that --format names is an error.
      A vCard file (2.1, 3.0 or 4.0) is read when the text starts, after a
      byte order mark and blank lines, with BEGIN:VCARD (or by --format vcard):
      each card is one user, with the same limits and warnings; messages give
      the line of the card's BEGIN:VCARD. Folded lines are unfolded on the
      bytes, before decoding (a fold may split a character): a line starting
      with a space or tab goes on with the one before (3.0 and 4.0 drop that
      character), and in 2.1 a quoted-printable value ending in "=" goes on
      with the next line, which counts from its first byte (a space there is
      text). Names and parameters ignore letter case; "item1.TEL" is TEL.
      A value's bytes (after quoted-printable decoding) are in its CHARSET
      (ISO-8859-1, windows-1252, UTF-8, SHIFT_JIS, any --encoding name), else
      in the file's encoding (UTF-8 unless --encoding names another); values
      the card does not use are not read. Then \, \; \\ \n are unescaped
      (2.1: \;). Fields:
@CARDS@      Lines before the first BEGIN:VCARD and lines without ":" in a card are
      skipped with a warning. A card without END:VCARD, text between the
      cards or a value that is not text in its character set is an error.
      Columns a source lacks are empty. Columns that are not used are ignored
      and named in one note line ("note: columns not used: ...", the first 8).
      Messages name the column of the file that the text came from (for a
      joined text, the first column giving text). A row whose used fields are
      all empty is skipped with a warning.
      Fields the CSV does not give:
        userKey     U0001, U0002, ... in the order of the users (at most 1000)
        groupKey    G0001, G0002, ... in the order group names first appear
        memberKeys  the keys of the group's users in file order, each followed
                    by ";" (U0001;U0004;): a group holds at most 49 members
        CountInfo   bytes 0-3 zero, then the user and the group count
      Texts longer than their slot (65 UTF-16 units): a text import joins
      itself (an address from its parts, a name from first, middle and last
      names or from N) is shortened to fit, dropping whole trailing parts; when
      even its first part is too long, it is cut at its last space that fits,
      else after 65 units (never inside a character of two units). A text
      taken as it stands (FN, a name column, an e-mail address, a group name)
      is an error, or with --cut-long shortened the same way. Each shortening
      is a warning.
      A text taken as it stands that is too long, more than 1000 users, a
      group that does not fit its member list, bad quoting, invalid UTF-8 or a
      byte the encoding has no character for is an error that names the line
      and the column (the field's place in its record) or the character (of
      the decoded line, whatever the encoding); then no file is written.
      Reading stops after 2000 rows (or cards) that hold text: a file that
      goes on is an error; a 1001st user ends the reading at its line. More
      than 100000 rows whose fields are all empty, more than 1000000 fields,
      a record of more than 65536 fields or of more than 1048576 bytes (as
      written), a vCard property a card reads of more than 1048576 bytes
      (unfolded), or a card's categories of more than that together, is an
      error too. A CSV file's separator is chosen from the first 1048576
      bytes of its first record.
      Warnings name the line and the column too, and the user when they are
      about another field ("line 7 (Anna Lee): warning: the address of 83
      characters is shortened to 61 to fit its 65-character field"); the
      import goes on:
        a row whose fields are all empty      skipped, not a user (the first
                                              100 named, the rest counted)
        a vCard line skipped (see above)      named with its first characters
        a user without a fax number
        a fax number with characters the sheet's fax filter drops (anything
          but digits, spaces, + - * # and P): they are named
        a name or company with a comma or a double quote, which the sheet
          refuses when typed
        the same name and fax number as an earlier user   both are kept
        group names that differ only in letter case       they stay two groups
        a text too long for its slot, as above              shortened
        a user without a name            the company stands in, else the
                                         e-mail address
        a control character (below U+0020, and U+007F) in a field or group
          name: a tab becomes a space; a line break (CR LF, CR or LF) is kept
          in the address and becomes a space elsewhere; any other (NUL too)
          is removed, so that check and export take what import writes
        ";" in a group name (a vCard's CATEGORIES:Sales;EU, a Google group)
          becomes ",": ";" separates group names in the CSV export writes
      --strict makes every warning an error: nothing is written.
      The last line sums up: "N users, M groups written to DIR; K warnings;
      L rows skipped".
)"},
    {"export", R"(  faxbook export USERFILE [GROUPFILE] --out BOOK.csv
      Writes the CSV that import reads back into the same files byte for byte:
      UTF-8 without byte order mark, CR LF line ends, the header
      name,company,department,phone,fax,email,address,groups and one line per
      user, each user's groups in the order of GROUPFILE, joined with "; ".
      USERFILE holds the users and GROUPFILE the groups, whatever their names.
      Only files as import writes them can come back the same: user keys
      U0001, U0002, ... and group keys G0001, G0002, ... in record order, at
      most 1000 users, every group with members listed once each in user order,
      groups in the order their first members come, group names not empty,
      without ";", without spaces at either end and each used once, zeros after
      every terminator, no lone UTF-16 surrogate. Files that check finds
      something in, or that could not come back the same, are refused by file,
      record and field; then nothing is written.
)"},
    {"dump", R"(  faxbook dump FILE [--json|--csv] [--kind KIND] [--count N]
      Prints every field of every record by name, as JSON (the default) or CSV.
      KIND is user, group, recipient, count or cover; without --kind a name
      ending in )" FAX_USER_FILE_ENDING ", " FAX_GROUP_FILE_ENDING " or " FAX_RECIPIENT_FILE_ENDING R"( tells, else a size of 8 bytes
      (")" FAX_COUNT_IN_VALUE R"(", ")" FAX_COUNT_OUT_VALUE R"(") or 1634 bytes (")" FAX_COVER_IN_VALUE R"(",
      ")" FAX_COVER_OUT_VALUE R"("). --count N shows only the records the library would use
      when the host's count is N (never more than the file holds, nor more than
      1000 users).
)"},
    {"check", R"(  faxbook check FILE... [--kind KIND] [--count N]
      Reports, by file, record and field, what a reader would trip on: a length
      that is not a whole number of records, a text slot without terminator, a
      lone UTF-16 surrogate or a control character (below U+0020, and U+007F;
      CR and LF are at home in an address) in a text slot, an empty, repeated
      or unusable user key, a member key that names no user of the user file
      given with it, a last member key without ";", a count beyond
      the data (a count record given with the files: ")" FAX_COUNT_IN_VALUE R"(" counts the user
      and group files, a file whose name holds "Pout" the recipient file;
      --count N counts every file instead), a record of the wrong size.
)"},
    {"help", R"(  faxbook help [COMMAND] | COMMAND --help
      Prints this text, or only the part about COMMAND (version, import,
      export, dump, check or help).
)"},
};

// Printed at the end of the whole help text only; the help for a single command leaves it out.
const char* const kExitCodesUsage =
    R"(Exit codes: 0 done, nothing found; 1 the CSV has an error, check found
something or export refused the files; 2 the command line is wrong; 3 a file
could not be read or written.
)";

} // namespace

namespace {

// One source's help lines under its name: "        outlook      text...".
std::string SourceHelp(const char* name, const char* lines)
{
    std::string text, line;
    std::string lead = std::string(8, ' ') + name;
    // Pads or cuts to exactly 21 characters: 8 spaces and "outlook" make 15, so 6 spaces follow. A
    // name of 13 characters fills the column with no gap, and a longer one loses its end.
    lead.resize(21, ' ');
    // The loop has no end condition because the closing NUL is handled as a line end too: that is
    // how a last line without "\n" is still added before the return. "a\nb" gives two lines; a
    // text ending in "\n" would give one more line of blanks alone.
    for (const char* at = lines;; ++at) {
        if (*at != '\n' && *at != '\0') {
            line += *at;
            continue;
        }
        text += lead + line + "\n";
        // From the second line on, blanks stand where the name was, so the lines of one source
        // stay aligned under its first.
        lead = std::string(21, ' ');
        line.clear();
        if (*at == '\0')
            return text;
    }
}

// The usage text with the sources' parts filled in from their table.
std::string UsageWithSources(std::string text)
{
    // The blocks that take the place of @RECOGNISED@, @FIELDS@ and @CARDS@. The ranked list holds
    // pointers into the source table, so it can be put in another order while the table stays as
    // it is.
    std::string recognised, fields, cards;
    std::vector<const CsvSource*> ranked;
    for (const CsvSource& source : CsvSources()) {
        // A source with a negative rank is left out of the list of recognised headers, yet it can
        // still have its columns described through helpFields, which is tested on its own.
        if (source.rank >= 0 && source.helpRecognised != nullptr)
            ranked.push_back(&source);
        if (source.helpFields != nullptr)
            (source.cards ? cards : fields) += SourceHelp(source.name, source.helpFields);
    }
    // The help lists the sources by rank and not by their place in the table. The sort is stable,
    // so sources of equal rank keep their table order.
    std::stable_sort(ranked.begin(), ranked.end(),
                     [](const CsvSource* a, const CsvSource* b) { return a->rank < b->rank; });
    for (const CsvSource* source : ranked)
        recognised += SourceHelp(source->name, source->helpRecognised);
    // Pairs of marker and replacement. A new marker in a usage text needs an entry here, or it is
    // printed as it stands.
    const std::pair<const char*, std::string> parts[] = {
        {"@FORMATS@", CsvSourceNames("|")}, {"@RECOGNISED@", recognised}, {"@FIELDS@", fields}, {"@CARDS@", cards}};
    for (const auto& [marker, filled] : parts) {
        // Only the first place of a marker is filled, so a marker can be used once in a text. A
        // text without the marker, such as the one for dump, passes through unchanged, which lets
        // the same function serve every command.
        const std::size_t at = text.find(marker);
        if (at != std::string::npos)
            text.replace(at, std::string(marker).size(), filled);
    }
    return text;
}

} // namespace

// Joins the intro, the commands' parts in table order and the exit codes. These pieces end with a
// line end of their own, so the "\n" put between them shows as a blank line.
std::string FaxbookUsage()
{
    std::string text = kUsageIntro;
    for (const CommandUsage& usage : kCommandUsages)
        text += "\n" + UsageWithSources(usage.text);
    return text + "\n" + kExitCodesUsage;
}

// Looks the command up by its exact name and leaves text untouched when it returns false.
// "--version" has no row of its own; RunCommand turns it into "version" before asking.
bool FaxbookCommandUsage(const std::string& command, std::string& text)
{
    for (const CommandUsage& usage : kCommandUsages) {
        if (command == usage.command) {
            text = UsageWithSources(usage.text);
            return true;
        }
    }
    return false;
}

namespace {

// One set of options for all commands. ParseOptions fills it without knowing the command, and the
// commands then tell whether an option was given by comparing its field with the default here. A
// new option therefore also needs a place in the refusal tests of the commands that do not take
// it.
struct Options {
    std::vector<std::string> files;
    std::string prefix;
    // Kept apart from the text, because --prefix "" is an option that was given although its value
    // is empty.
    bool havePrefix = false;
    std::string out;
    std::string reg;
    bool csv = false;
    bool json = false;
    bool strict = false;
    bool cutLong = false;  // import: shorten texts taken as they stand that do not fit
    // The value unknown means that --kind was not given; ParseOptions refuses names that
    // KindFromName turns into unknown, so the two cases cannot be mixed up.
    RecordKind kind = RecordKind::unknown;
    // Optional because 0 and negative numbers are accepted as counts, so no number is left over to
    // mean "not given".
    std::optional<std::int16_t> count;
    std::optional<TextEncoding> encoding;
    char separator = 0;  // 0: from the file
    const CsvSource* format = nullptr;  // none: the header tells
    // Kept as the text that was typed and handed on to ImportCsvBook; an empty text means no
    // --map.
    std::string columnMap;            // --map: FIELD=COLUMN pairs
};

// Prints the message with a pointer to the help and returns the exit code for a wrong command
// line, so callers can write "return UsageError(...)" in one step.
int UsageError(std::ostream& err, const std::string& message)
{
    err << "faxbook: " << message << "\n(faxbook help shows the usage)\n";
    return kExitUsage;
}

// Used by both ParseOptions and AsksForHelp, so that they agree on which arguments are values and
// which are options. An option added here needs its own branch in ParseOptions too: the last
// branch there takes whatever is left as --count.
bool TakesValue(const std::string& arg)
{
    return arg == "--prefix" || arg == "--out" || arg == "--reg" || arg == "--kind" || arg == "--count" ||
           arg == "--encoding" || arg == "--separator" || arg == "--format" || arg == "--map";
}

// comma, semicolon, tab or the character itself; 0 for anything else.
char SeparatorFromName(const std::string& name)
{
    if (name == "comma" || name == ",")
        return ',';
    if (name == "semicolon" || name == ";")
        return ';';
    if (name == "tab" || name == "\t")
        return '\t';
    return 0;
}

// Accepts a text that is a decimal number from its start to its end and fits 16 signed bits: "12x"
// fails at the "x", "40000" fails the range test, "-1" passes. On failure count keeps its old
// value.
bool ParseCount(const std::string& text, std::int16_t& count)
{
    // strtol turns an empty text into 0 and leaves end at the closing NUL, which would pass the
    // test below as a valid count of 0.
    if (text.empty())
        return false;
    char* end = nullptr;
    // strtol sets errno on overflow but does not clear it on success, so a value left by an
    // earlier call would look like a failure here.
    errno = 0;
    const long value = std::strtol(text.c_str(), &end, 10);
    if (errno != 0 || *end != '\0' || value < INT16_MIN || value > INT16_MAX)
        return false;
    count = static_cast<std::int16_t>(value);
    return true;
}

// Reads the options after the command; false with a message.
bool ParseOptions(const std::vector<std::string>& args, Options& options, std::string& message)
{
    // args[0] is the command, so reading starts at 1. When an option is given twice the later
    // value replaces the earlier one, while file names add up in the order typed.
    for (std::size_t i = 1; i < args.size(); ++i) {
        const std::string& arg = args[i];
        const bool hasValue = i + 1 < args.size();
        if (TakesValue(arg)) {
            if (!hasValue) {
                message = arg + " needs a value";
                return false;
            }
            // The following argument is the value whatever it looks like: in "--out --strict" the
            // folder is named "--strict" and the strict option stays off. The increment makes the
            // loop go past it.
            const std::string& value = args[++i];
            if (arg == "--prefix") {
                options.prefix = value;
                options.havePrefix = true;
            } else if (arg == "--out") {
                options.out = value;
            } else if (arg == "--reg") {
                // Refused here because an empty options.reg means "no --reg" from here on; without
                // this test the option would be dropped silently.
                if (value.empty()) {
                    message = "--reg needs a file name";
                    return false;
                }
                options.reg = value;
            } else if (arg == "--encoding") {
                TextEncoding encoding;
                if (!TextEncodingFromName(value, encoding)) {
                    message = "--encoding takes " + CsvEncodingNames() +
                              " or another character set the system converts (such as shift_jis), not \"" + value +
                              "\"";
                    return false;
                }
                options.encoding = encoding;
            } else if (arg == "--separator") {
                options.separator = SeparatorFromName(value);
                // 0 is also the default that leaves the choice to the file, so an unknown name has
                // to stop here and must not reach the import as 0.
                if (options.separator == 0) {
                    message = "--separator takes comma, semicolon or tab (or the character), not \"" + value + "\"";
                    return false;
                }
            } else if (arg == "--format") {
                options.format = CsvSourceNamed(value);
                if (options.format == nullptr) {
                    message = "--format takes " + CsvSourceNames() + ", not \"" + value + "\"";
                    return false;
                }
            } else if (arg == "--map") {
                // The parsed pairs are thrown away. Parsing here serves to report a faulty map as
                // a wrong command line, before a file is opened; the message is the one
                // ParseColumnMap fills in.
                std::vector<std::pair<BookField, std::vector<std::string>>> pairs;
                if (!ParseColumnMap(value, pairs, message))
                    return false;
                options.columnMap = value;
            } else if (arg == "--kind") {
                options.kind = KindFromName(value);
                if (options.kind == RecordKind::unknown) {
                    message = "--kind takes user, group, recipient, count or cover, not \"" + value + "\"";
                    return false;
                }
            } else {
                std::int16_t count = 0;
                if (!ParseCount(value, count)) {
                    message = "--count takes a number from -32768 to 32767, not \"" + value + "\"";
                    return false;
                }
                options.count = count;
            }
        } else if (arg == "--json") {
            options.json = true;
        } else if (arg == "--csv") {
            options.csv = true;
        } else if (arg == "--strict") {
            options.strict = true;
        } else if (arg == "--cut-long") {
            // Only arguments longer than "--" that start with it are taken for options. A bare
            // "--" and anything with a single dash, such as "-x", fall through to the file names.
            options.cutLong = true;
        } else if (arg.size() > 2 && arg.compare(0, 2, "--") == 0) {
            message = "unknown option " + arg;
            return false;
        } else {
            options.files.push_back(arg);
        }
    }
    return true;
}

// Copies the records as they lie in memory, so the layout of the file is the layout of the struct:
// changing a field, its order or its padding changes the files that import writes. A book without
// groups gives an empty Bytes, and so an empty group file.
Bytes BytesOf(const void* data, std::size_t size)
{
    const auto* at = static_cast<const std::uint8_t*>(data);
    return Bytes(at, at + size);
}

// "1 user", "2 users".
std::string Counted(std::size_t count, const char* noun)
{
    // Zero takes the plural too, as in "0 warnings".
    return std::to_string(count) + " " + noun + (count == 1 ? "" : "s");
}

// "read as Outlook's contacts export; columns not used: A, B, ... and 3 more"
std::string UnusedColumnsNote(const ImportReport& report)
{
    // The number of columns shown by name. With 11 unused columns the note names the first 8 and
    // ends in "and 3 more"; with exactly 8 nothing is added.
    constexpr std::size_t kNamed = 8;
    std::string note;
    // Sources are told apart by their address in the table and not by name. For our own columns
    // the "read as" part is left out, since nothing was converted.
    if (report.source != &OurCsvSource())
        note = std::string("read as ") + report.source->title + "; ";
    note += "columns not used: ";
    const std::vector<std::string>& unused = report.unusedColumns;
    for (std::size_t i = 0; i < unused.size() && i < kNamed; ++i)
        note += (i == 0 ? "" : ", ") + (unused[i].empty() ? std::string("(no name)") : unused[i]);
    if (unused.size() > kNamed)
        note += " and " + std::to_string(unused.size() - kNamed) + " more";
    return note;
}

// True when the import stopped on text that was taken as UTF-8 because
// nothing named its character set.
bool IsNotUtf8Error(const ImportError& error)
{
    // 13 is the length of "invalid UTF-8". The test rests on the wording of the message: if the
    // text that reports bad UTF-8 is changed, this must change with it, or Import no longer prints
    // its advice.
    return error.message.compare(0, 13, "invalid UTF-8") == 0;
}

// True when the import stopped on text that is not in its character set.
bool IsEncodingError(const ImportError& error)
{
    // Goes by the wording of the messages as well. The first three tests look at how a message
    // begins, with the length of the phrase as the count (8 for "CHARSET="); the others search the
    // whole message, for phrases that can have text before them. A new encoding message needs an
    // entry here, or the second reading in Import takes it for an error unrelated to the encoding.
    return IsNotUtf8Error(error) || error.message.compare(0, 8, "CHARSET=") == 0 ||
           error.message.compare(0, 17, "the character set") == 0 ||
           error.message.find("no character in") != std::string::npos ||
           error.message.find("starts no character of") != std::string::npos ||
           error.message.find("ends inside a character of") != std::string::npos;
}

// How a vCard file's values are read after the file was read as `used`
// (`charset`: the name --encoding gave): values of a file decoded as a whole
// are text; those without CHARSET are in the file's own single-byte or
// legacy character set, else UTF-8.
VcardReading VcardCharsets(CsvEncoding used, const std::string& charset)
{
    // With --encoding windows-1252 the result is decoded = true and charset "windows-1252"; with a
    // set the platform converts, such as shift_jis, charset is the name handed in. For the
    // remaining encodings charset keeps its default, and only automatic leaves decoded false.
    VcardReading reading;
    reading.decoded = used != CsvEncoding::automatic;
    if (used == CsvEncoding::windows1252)
        reading.charset = "windows-1252";
    else if (used == CsvEncoding::latin1)
        reading.charset = "iso-8859-1";
    else if (used == CsvEncoding::platform)
        reading.charset = charset;
    return reading;
}

// Runs in a fixed order: check the options, open and read the file, report notes and warnings,
// then make the folder and write. Each step returns its own exit code: a wrong command line, a
// file that cannot be read or written, or bad input.
int Import(const Options& options, std::ostream& out, std::ostream& err)
{
    if (options.files.size() != 1)
        return UsageError(err, "import takes one CSV file");
    if (!options.havePrefix || options.out.empty())
        return UsageError(err, "import needs --prefix PREFIX and --out DIR");
    // The prefix is joined to the output folder below, so "a/b" would put the files into another
    // folder than --out names, and ":" has a meaning of its own in Windows paths.
    if (options.prefix.find_first_of("/\\:") != std::string::npos)
        return UsageError(err, "the prefix is part of a file name: no \"/\", \"\\\" or \":\"");
    if (options.csv || options.json || options.kind != RecordKind::unknown || options.count)
        return UsageError(err,
                          "import takes only --prefix, --out, --reg, --encoding, --separator, --format, --map, --strict "
                          "and --cut-long");
    if (!options.columnMap.empty() && options.format)
        return UsageError(err, "--map and --format cannot go together: --map says where every field comes from");
    // An empty text means the prefix is accepted; otherwise it is the reason, which becomes the
    // start of the message.
    const std::string refusal = LibraryPrefixRefusal(options.prefix);
    if (!refusal.empty())
        return UsageError(err, refusal + ": the library would never read these files");
    // Filled by the condition below, and only when --reg is given. It is used again for the
    // content of the registry file and for the key named in the summary, both of which also depend
    // on --reg.
    std::u16string registryPrefix;
    Utf8Problem problem;
    if (!options.reg.empty() &&
        (!Utf16FromUtf8(options.prefix, registryPrefix, problem) || !UsableRegistryPrefix(registryPrefix)))
        return UsageError(err, "with --reg the prefix names a registry key: not empty, no \"\\\", \"[\", \"]\" or control "
                               "character");

    const std::string& source = options.files[0];
    std::string error;
    std::ifstream in;
    if (!OpenFileForReading(source, in, error)) {
        err << "faxbook: " << error << "\n";
        return kExitFiles;
    }
    // The file is read and decoded piece by piece as the import takes its
    // records; a decoding error anywhere in it is the error.
    DecodedText decoded(in, options.encoding.value_or(TextEncoding()));
    // The window pulls its text from decoded through a reference, and decoded reads from the
    // stream in, so the three must be declared in this order and live until the import is over.
    TextWindow text([&decoded](std::string& piece) { return decoded.Next(piece); });
    // Tells the two ways a reading can fail apart. A read failure is asked for first and gives the
    // code for files; otherwise the decoder's error is shown and counts as bad input. Call it only
    // once the decoder has reported a failure.
    const auto Unreadable = [&]() {
        if (decoded.ReadFailed()) {
            err << "faxbook: " << source << ": cannot be read\n";
            return kExitFiles;
        }
        err << "faxbook: " << source << ": " << DescribeCsvDecodeError(decoded.Error()) << "\n"
            << "faxbook: nothing written\n";
        return kExitBadInput;
    };
    // --format settles the kind without looking at the text; otherwise the start of the text does.
    // Looking at it may pull the first pieces through the decoder, which is why failures are
    // tested after this line and not before it.
    const bool vcard = !decoded.DecodingFailed() && (options.format ? options.format->cards : LooksLikeVcard(text));
    if (decoded.DecodingFailed() || decoded.ReadFailed())
        return Unreadable();
    if (vcard && !options.columnMap.empty()) {
        // The rest of the file is decoded before --map is refused, so a file that cannot be read
        // or decoded is reported as such and not as a wrong command line.
        if (!decoded.Finish())
            return Unreadable();
        return UsageError(err, "--map maps the columns of a CSV file, and " + source + " is a vCard file");
    }
    const CsvEncoding used = decoded.Used();
    // One call for both the import proper and the second reading as Windows-1252 below, so that
    // the two differ in the encoding alone. The kind found above is reused, and the separator, the
    // format and the column map reach only the CSV reader.
    const auto ImportText = [&](TextWindow& from, CsvEncoding encoding, const std::string& charset,
                                AddressBook& into, ImportReport& intoReport, ImportError& intoError) {
        return vcard ? ImportVcardBook(from, options.strict, into, intoReport, intoError,
                                       VcardCharsets(encoding, charset), options.cutLong)
                     : ImportCsvBook(from, options.strict, into, intoReport, intoError, options.separator,
                                     options.format, options.columnMap, options.cutLong);
    };
    AddressBook book;
    ImportReport report;
    ImportError importError;
    const bool imported =
        ImportText(text, used, options.encoding ? options.encoding->name : std::string(), book, report, importError);
    if (!decoded.Finish())
        return Unreadable();
    // The note and the warnings are printed before the result is looked at, so they appear for a
    // failed import too, ahead of its error. They go to err; out gets only the summary of a
    // finished import.
    if (!report.unusedColumns.empty())
        err << "faxbook: " << source << ": note: " << UnusedColumnsNote(report) << "\n";
    for (const ImportError& warning : report.warnings)
        err << "faxbook: " << source << ": " << DescribeImportWarning(warning) << "\n";
    if (!imported) {
        err << "faxbook: " << source << ": " << DescribeImportError(importError) << "\n";
        std::string advice;
        // Advice on the encoding is given only when the encoding was left to the file and the
        // import stopped at invalid UTF-8. With any other encoding in use, or any other error, the
        // error message stands alone.
        if (used == CsvEncoding::automatic && IsNotUtf8Error(importError)) {
            // Windows-1252 is named only when the import with it gets past
            // every encoding error: the file is read again from its start.
            std::ifstream again;
            bool reads = false;
            if (OpenFileForReading(source, again, error)) {
                DecodedText retried(again, TextEncoding{CsvEncoding::windows1252, std::string()});
                TextWindow retriedText([&retried](std::string& piece) { return retried.Next(piece); });
                // Book, report and error of the second reading are thrown away; what counts is how
                // far it got. Success is enough, and so is an error of another kind, such as a
                // group with too many members, because then the bytes themselves could be read.
                // The decoder must also finish without failure.
                AddressBook ignoredBook;
                ImportReport ignoredReport;
                ImportError retriedError;
                const bool retriedOk = ImportText(retriedText, CsvEncoding::windows1252, "", ignoredBook,
                                                  ignoredReport, retriedError) ||
                                       !IsEncodingError(retriedError);
                reads = retried.Finish() && retriedOk;
            }
            // Opened once more from the start, because the streams used above have already been
            // read from. If the file can no longer be opened by now, that becomes the result, with
            // the code for files.
            std::ifstream bytes;
            if (!OpenFileForReading(source, bytes, error)) {
                err << "faxbook: " << error << "\n";
                return kExitFiles;
            }
            advice = NotUtf8Advice(bytes, reads);
        }
        // The advice stays empty unless the branch above was taken, so other errors get no second
        // message.
        if (!advice.empty())
            err << "faxbook: " << source << ": " << advice << "\n";
        err << "faxbook: nothing written\n";
        return kExitBadInput;
    }
    // The folder is made only after the import has succeeded, so a refused book does not leave a
    // new empty folder behind.
    if (!MakeFolder(options.out, error)) {
        err << "faxbook: " << error << "\n";
        return kExitFiles;
    }
    // The order matters: the summary below names these files by index, 0 for users, 1 for groups,
    // 2 for the count record, and the registry file is added behind them as 3. A file inserted
    // earlier would shift the paths in those lines.
    std::vector<OutputFile> files = {
        {JoinPath(options.out, options.prefix + FAX_USER_FILE_ENDING),
         BytesOf(book.users.data(), book.users.size() * sizeof(UserRecord))},
        {JoinPath(options.out, options.prefix + FAX_GROUP_FILE_ENDING),
         BytesOf(book.groups.data(), book.groups.size() * sizeof(GroupRecord))},
        {JoinPath(options.out, "CountInfo.bin"), BytesOf(&book.counts, sizeof book.counts)},
    };
    if (!options.reg.empty())
        files.push_back({options.reg, CountInfoRegFile(registryPrefix, book.counts)});
    // All files go in one call, since they describe the same book: a group file holds keys of the
    // user file, and the count record holds the sizes of both. The message "nothing written"
    // relies on the call leaving none of them behind when it fails.
    if (!WriteFilesTogether(files, error)) {
        err << "faxbook: " << error << "\nfaxbook: nothing written\n";
        return kExitFiles;
    }
    out << files[0].path << ": " << book.users.size() << " users\n"
        << files[1].path << ": " << book.groups.size() << " groups\n"
        << files[2].path << ": " FAX_COUNT_IN_VALUE ", " << book.users.size() << " users, " << book.groups.size() << " groups\n";
    if (!options.reg.empty())
        out << files[3].path << ": " FAX_COUNT_IN_VALUE " under HKEY_CURRENT_USER\\" << Utf8FromUtf16(ModelRegistryKey(registryPrefix))
            << "\n";
    // Gives for instance "2 users, 1 group written to DIR; 0 warnings; 1 row skipped": Counted
    // chooses singular or plural for each number by itself.
    out << Counted(book.users.size(), "user") << ", " << Counted(book.groups.size(), "group") << " written to "
        << options.out << "; " << Counted(report.warnings.size(), "warning") << "; "
        << Counted(report.skippedRows, "row") << " skipped\n";
    return kExitOk;
}

// Writes the CSV only when two rounds of checks find nothing: first the general check of the
// files, then what ExportCsvBook itself objects to. Findings go to err, one line each, and nothing
// is written if there is one.
int Export(const Options& options, std::ostream& out, std::ostream& err)
{
    if (options.files.empty() || options.files.size() > 2)
        return UsageError(err, "export takes a user file and, after it, a group file");
    if (options.out.empty())
        return UsageError(err, "export needs --out BOOK.csv");
    // --encoding and --separator are not tested here, because RunCommand has already refused them
    // for commands other than import.
    if (options.havePrefix || !options.reg.empty() || options.csv || options.json ||
        options.kind != RecordKind::unknown || options.count || options.strict || options.cutLong || options.format ||
        !options.columnMap.empty())
        return UsageError(err, "export takes only --out");

    // The first file holds the users, the second the groups, whatever their names.
    std::vector<CheckedFile> files;
    for (std::size_t i = 0; i < options.files.size(); ++i) {
        CheckedFile file;
        file.path = options.files[i];
        file.kind = i == 0 ? RecordKind::user : RecordKind::group;
        std::string error;
        // The first file that cannot be read ends the export, unlike in Check, which goes on with
        // the others: a book without its groups would not be what was asked for.
        if (!ReadFileBytes(file.path, file.bytes, error)) {
            err << "faxbook: " << error << "\n";
            return kExitFiles;
        }
        files.push_back(std::move(file));
    }
    // No count is passed, as --count is refused above, so the check is not limited to the records
    // a host's count would cover.
    std::vector<Finding> findings = CheckFiles(files, std::nullopt);
    std::string csv;
    // ExportCsvBook sees only files in which the check found nothing, and adds its own findings to
    // the same list. The test after it therefore covers both rounds, and csv is not used unless
    // the list is still empty.
    if (findings.empty())
        ExportCsvBook(files[0], files.size() > 1 ? &files[1] : nullptr, csv, findings);
    if (!findings.empty()) {
        for (const Finding& finding : findings)
            err << DescribeFinding(finding) << "\n";
        err << "faxbook: nothing written\n";
        return kExitBadInput;
    }
    std::string error;
    if (!WriteFilesTogether({{options.out, Bytes(csv.begin(), csv.end())}}, error)) {
        err << "faxbook: " << error << "\nfaxbook: nothing written\n";
        return kExitFiles;
    }
    // The numbers come from the file sizes: a user file of 1880 bytes holds 1880 / 940 = 2 users.
    // Files that gave findings have returned above.
    out << options.out << ": " << files[0].bytes.size() / sizeof(UserRecord) << " users";
    if (files.size() > 1)
        out << ", " << files[1].bytes.size() / sizeof(GroupRecord) << " groups";
    out << "\n";
    return kExitOk;
}

// Prints to out and writes no file. The dump does not check the records first, so it can also be
// used to look into a file that Check complains about.
int Dump(const Options& options, std::ostream& out, std::ostream& err)
{
    if (options.files.size() != 1)
        return UsageError(err, "dump takes one file");
    if (options.csv && options.json)
        return UsageError(err, "choose --json or --csv");
    if (options.havePrefix || !options.out.empty() || !options.reg.empty() || options.strict || options.cutLong)
        return UsageError(err, "dump takes --json, --csv, --kind and --count");
    const std::string& path = options.files[0];
    Bytes bytes;
    std::string error;
    if (!ReadFileBytes(path, bytes, error)) {
        err << "faxbook: " << error << "\n";
        return kExitFiles;
    }
    // --kind wins over what the file looks like, so a file with a foreign name can still be shown.
    // Without it the name and the size decide, and when neither tells, the command ends as bad
    // input with a hint on how to name the file.
    const RecordKind kind = options.kind != RecordKind::unknown ? options.kind : DetectKind(path, bytes.size());
    if (kind == RecordKind::unknown) {
        err << "faxbook: " << path << ": cannot tell what the file holds (" << bytes.size()
            << " bytes; name it ..." FAX_USER_FILE_ENDING ", ..." FAX_GROUP_FILE_ENDING " or ..." FAX_RECIPIENT_FILE_ENDING ", or give --kind)\n";
        return kExitBadInput;
    }
    // JSON is the default, so --json changes nothing here; it is kept in the options only to
    // refuse it together with --csv.
    if (options.csv) {
        out << DumpCsv(kind, bytes, options.count);
        return kExitOk;
    }
    // A path that is not UTF-8 is shown with U+FFFD instead of failing.
    out << DumpJson(path, kind, bytes, options.count).dump(2, ' ', false, nlohmann::json::error_handler_t::replace)
        << "\n";
    return kExitOk;
}

// Looks at as many files as it can before it chooses the exit code: an unreadable file is reported
// and left out, and the rest are still checked. In the end an unreadable file outranks findings,
// so the code for files is returned even when both occurred.
int Check(const Options& options, std::ostream& out, std::ostream& err)
{
    if (options.files.empty())
        return UsageError(err, "check takes one or more files");
    if (options.havePrefix || !options.out.empty() || !options.reg.empty() || options.csv || options.json ||
        options.strict || options.cutLong)
        return UsageError(err, "check takes --kind and --count");
    std::vector<CheckedFile> files;
    bool unreadable = false;
    for (const std::string& path : options.files) {
        CheckedFile file;
        file.path = path;
        std::string error;
        if (!ReadFileBytes(path, file.bytes, error)) {
            err << "faxbook: " << error << "\n";
            unreadable = true;
            continue;
        }
        // A --kind that was given applies to every file on the command line, so files of different
        // kinds have to be checked without it.
        file.kind = options.kind != RecordKind::unknown ? options.kind : DetectKind(path, file.bytes.size());
        files.push_back(std::move(file));
    }
    // The files are checked in one call and not one by one, because some checks compare them:
    // member keys are looked up in the user file given along, and a count record is held against
    // the files it counts.
    const std::vector<Finding> findings = CheckFiles(files, options.count);
    // Findings are the result of this command and so go to out, while Export sends the same lines
    // to err as the reason for its refusal.
    for (const Finding& finding : findings)
        out << DescribeFinding(finding) << "\n";
    if (unreadable)
        return kExitFiles;
    if (!findings.empty())
        return kExitBadInput;
    // Reached only when every file was read and there was no finding at all. A finding in one file
    // thus also suppresses the "nothing found" lines of the others.
    for (const CheckedFile& file : files)
        out << file.path << ": " << KindName(file.kind) << " file, nothing found\n";
    return kExitOk;
}

// "faxbook help" prints the whole usage text, "faxbook help COMMAND" that
// command's part.
int Help(const std::vector<std::string>& args, std::ostream& out, std::ostream& err)
{
    // args[0] is "help" itself, so a size of 1 means that no command was named.
    if (args.size() == 1) {
        out << FaxbookUsage();
        return kExitOk;
    }
    if (args.size() > 2)
        return UsageError(err, "help takes one command at most");
    std::string text;
    // "faxbook help --help" is taken as a question about help itself. Other names go to the table
    // as typed, so "help --version" is refused while "help version" is answered.
    if (!FaxbookCommandUsage(args[1] == "--help" ? "help" : args[1], text))
        return UsageError(err, "no help for \"" + args[1] + "\": the commands are version, import, export, dump, check "
                                                         "and help");
    out << text;
    return kExitOk;
}

// True when "--help" stands among the command's arguments (not as the value
// of an option).
bool AsksForHelp(const std::vector<std::string>& args)
{
    // In "import book.csv --help" the option is found; in "import --prefix --help" it is the value
    // of --prefix and is stepped over, just as ParseOptions would read it.
    for (std::size_t i = 1; i < args.size(); ++i) {
        if (args[i] == "--help")
            return true;
        if (TakesValue(args[i]))
            ++i;
    }
    return false;
}

// The order of the tests counts. "help" is handled before the search for --help so that Help sees
// its own arguments, and that search comes before the options are parsed, so "import --help" is
// answered although the file and --prefix are absent.
int RunCommand(const std::vector<std::string>& args, std::ostream& out, std::ostream& err)
{
    if (args.empty())
        return UsageError(err, "no command: import, export, dump or check");
    const std::string& command = args[0];
    if (command == "--help" || command == "-h") {
        out << FaxbookUsage();
        return kExitOk;
    }
    if (command == "help")
        return Help(args, out, err);
    if (AsksForHelp(args)) {
        // The usage table knows the command only as "version", so the other spelling is translated
        // for the lookup; the error message still shows what was typed.
        const std::string name = command == "--version" ? "version" : command;
        std::string text;
        if (!FaxbookCommandUsage(name, text))
            return UsageError(err, "unknown command \"" + command + "\": import, export, dump or check");
        out << text;
        return kExitOk;
    }
    if (command == "version" || command == "--version") {
        // Version is answered before ParseOptions runs, so it has to refuse further arguments
        // itself.
        if (args.size() > 1)
            return UsageError(err, command + " takes nothing more");
        out << "faxbook " << FAX_VERSION << "\n";
        return kExitOk;
    }
    Options options;
    std::string message;
    // Options are parsed before the command's name is matched, so "foo --bar" is reported as an
    // unknown option and "foo" alone as an unknown command.
    if (!ParseOptions(args, options, message))
        return UsageError(err, message);
    // Tested once here for the commands other than import, so Export, Dump and Check need no test
    // of their own for these two options.
    if (command != "import" && (options.encoding || options.separator != 0))
        return UsageError(err, "--encoding and --separator are options of import");
    if (command != "import" && (options.format || !options.columnMap.empty()))
        return UsageError(err, "--format and --map are options of import");
    if (command == "import")
        return Import(options, out, err);
    if (command == "export")
        return Export(options, out, err);
    if (command == "dump")
        return Dump(options, out, err);
    if (command == "check")
        return Check(options, out, err);
    return UsageError(err, "unknown command \"" + command + "\": import, export, dump or check");
}

} // namespace

// The entry point for a whole command line, without the program's name: args[0] is the command.
// The result is meant as the exit code of the process, and text goes only to the two streams, so a
// caller can collect it.
int RunFaxbook(const std::vector<std::string>& args, std::ostream& out, std::ostream& err)
{
    // Paths the platform cannot take and memory running out end here, not in
    // a crash.
    try {
        return RunCommand(args, out, err);
    } catch (const std::exception& failure) {
        // An exception from any command ends with the code for files, whatever its cause, and with
        // its own text as the message. Only types derived from std::exception are caught, which
        // includes std::bad_alloc and the errors of std::filesystem.
        err << "faxbook: " << failure.what() << "\n";
        return kExitFiles;
    }
}
