// The faxbook program itself, run as a process: its exit codes and what it
// prints.
#include <gtest/gtest.h>

#include <sys/wait.h>

#include <cstdio>

#include "tests/native/faxbook/scratch_folder.h"

namespace {

using faxbook_testing::ScratchFolder;
using faxbook_testing::WriteText;

// Starts the executable named by FAXBOOK_PROGRAM through the shell and compares what comes back
// with an expected exit code and pieces of expected output. `Program` quotes the arguments with
// `Quoted`, runs the command and fills an `Outcome`, which is what the tests then inspect. The
// entries of the first test share one scratch folder and must run from top to bottom, because the
// import entry writes the files that later check, export and dump entries read.
struct Outcome {
    // Stays -1 when the pipe cannot be opened; no test expects that value, so such a run fails its
    // comparison.
    int exitCode = -1;
    std::string out;  // stdout and stderr together
};

// Inside single quotes the shell leaves every character alone except the quote itself, which is
// written by closing the string, adding an escaped quote and opening it again: it's becomes
// 'it'\''s'. An empty argument becomes '' and so still counts as one argument.
std::string Quoted(const std::string& text)
{
    std::string quoted = "'";
    for (char c : text)
        quoted += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return quoted + "'";
}

Outcome Program(const std::vector<std::string>& args)
{
    std::string command = Quoted(FAXBOOK_PROGRAM);
    for (const std::string& arg : args)
        command += " " + Quoted(arg);
    // popen in mode "r" catches stdout alone; without this, error messages would miss the pipe and
    // the searches for them would fail.
    command += " 2>&1";
    Outcome run;
    FILE* pipe = popen(command.c_str(), "r");
    if (pipe == nullptr)
        return run;
    char buffer[4096];
    std::size_t got;
    // Reads until end of file before pclose, so long output cannot block the child on a full pipe.
    // Appending by length keeps zero bytes too.
    while ((got = fread(buffer, 1, sizeof buffer, pipe)) > 0)
        run.out.append(buffer, got);
    // pclose waits for the child and returns a wait status, not the exit code, so the code has to
    // be taken out with WEXITSTATUS; an abnormal end gives -1.
    const int status = pclose(pipe);
    run.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return run;
}

TEST(FaxbookProgram, ExitCodesAsTheUsageTextSays)
{
    ScratchFolder folder("program");
    const std::string book = folder.file("book.csv");
    const std::string out = folder.file("out");
    WriteText(folder.file("broken.csv"), "name,company,department,phone,fax,email,address,groups\nAnn,\"Co\n");
    // These five bytes serve several cases: a file of no recognisable kind, a count record shorter
    // than 8 bytes, and a plain file standing where "/sub" would need a folder.
    WriteText(folder.file("odd.bin"), "12345");
    struct Case {
        const char* what;
        std::vector<std::string> args;
        int exitCode;
        // A substring of the output, not the whole. The count case shows how records are numbered:
        // 12 users are records 0 to 11, so a count of 13 first fails at record 12.
        std::string printed;
    } cases[] = {
        {"help", {"help"}, 0, "Exit codes: 0 done"},
        {"--help", {"--help"}, 0, "Exit codes: 0 done"},
        {"version", {"version"}, 0, "faxbook " FAX_VERSION "\n"},
        {"--version", {"--version"}, 0, "faxbook " FAX_VERSION "\n"},
        {"version with more", {"--version", "x"}, 2, "takes nothing more"},
        {"no command", {}, 2, "no command"},
        {"unknown command", {"frobnicate"}, 2, "unknown command"},
        {"unknown option", {"dump", "x", "--fancy"}, 2, "unknown option --fancy"},
        {"import without --out", {"import", FAXBOOK_SAMPLE_CSV, "--prefix", "AX100"}, 2, "--out"},
        {"a bad --count", {"dump", "x", "--count", "12x"}, 2, "--count takes a number"},
        {"a bad --kind", {"dump", "x", "--kind", "users"}, 2, "--kind takes"},
        {"import", {"import", FAXBOOK_SAMPLE_CSV, "--prefix", "AX100", "--out", out}, 0,
         "12 users, 3 groups written to " + out + "; 1 warning; 0 rows skipped\n"},
        {"check the imported files",
         {"check", out + "/AX100USER.DAT", out + "/AX100GROUP.DAT", out + "/CountInfo.bin"}, 0, "nothing found"},
        {"export the imported files",
         {"export", out + "/AX100USER.DAT", out + "/AX100GROUP.DAT", "--out", folder.file("again.csv")}, 0,
         "again.csv: 12 users, 3 groups"},
        {"check a file of unknown kind", {"check", folder.file("odd.bin")}, 1, "cannot tell what the file holds"},
        {"check it as a count record", {"check", folder.file("odd.bin"), "--kind", "count"}, 1,
         "a count record is 8 bytes, the file has 5"},
        {"check with a count beyond the data", {"check", out + "/AX100USER.DAT", "--count", "13"}, 1,
         "record 12: the count 13 goes beyond the data"},
        {"dump as CSV", {"dump", out + "/AX100USER.DAT", "--csv", "--count", "1"}, 0,
         "record,userKey,name,companyName,department,telephoneNumber,faxNumber,emailAddress,address\r\n"
         "0,U0001,Alice Marwood,"},
        {"dump a file of unknown kind", {"dump", folder.file("odd.bin")}, 1, "cannot tell"},
        {"dump a missing file", {"dump", folder.file("missing.DAT")}, 3, "cannot be opened"},
        {"import a broken CSV", {"import", folder.file("broken.csv"), "--prefix", "B", "--out", out}, 1,
         "line 2, column 2: the quoted field starting here is never closed"},
        {"import into a folder that cannot be made",
         {"import", FAXBOOK_SAMPLE_CSV, "--prefix", "AX100", "--out", folder.file("odd.bin") + "/sub"}, 3,
         "the folder cannot be made"},
    };
    // EXPECT lets the remaining cases run after a failure, so a failed import also shows up in the
    // cases that read its files.
    for (const Case& c : cases) {
        const Outcome run = Program(c.args);
        EXPECT_EQ(run.exitCode, c.exitCode) << c.what << ":\n" << run.out;
        EXPECT_NE(run.out.find(c.printed), std::string::npos) << c.what << ":\n" << run.out;
    }
}

TEST(FaxbookProgram, HelpForOneCommandPrintsOnlyItsPart)
{
    // The full text is fetched once and serves as the reference that each command's own help must
    // be a piece of.
    const Outcome all = Program({"help"});
    ASSERT_EQ(all.exitCode, 0) << all.out;
    // The line that opens each command's part of the usage text.
    const std::vector<std::pair<std::string, std::string>> parts = {
        {"version", "  faxbook version | --version\n"},
        {"import", "  faxbook import BOOK.csv --prefix PREFIX --out DIR [--reg FILE.reg] [--strict]\n"},
        {"export", "  faxbook export USERFILE [GROUPFILE] --out BOOK.csv\n"},
        {"dump", "  faxbook dump FILE [--json|--csv] [--kind KIND] [--count N]\n"},
        {"check", "  faxbook check FILE... [--kind KIND] [--count N]\n"},
        {"help", "  faxbook help [COMMAND] | COMMAND --help\n"},
    };
    for (const auto& [command, opening] : parts) {
        EXPECT_NE(all.out.find(opening), std::string::npos) << command << ":\n" << all.out;
        std::vector<std::vector<std::string>> asks = {{"help", command}, {command, "--help"}};
        // Here --help stands between other options and must still win: exit code 0 and the help
        // text, although no book.csv has been written.
        if (command == "import")
            asks.push_back({"import", "book.csv", "--prefix", "P", "--help", "--out", "nowhere"});
        for (const std::vector<std::string>& args : asks) {
            const Outcome run = Program(args);
            EXPECT_EQ(run.exitCode, 0) << args[0] << " " << args[1] << ":\n" << run.out;
            // rfind with position 0 tries only the very start, so this means "begins with".
            EXPECT_EQ(run.out.rfind(opening, 0), 0u) << args[0] << " " << args[1] << ":\n" << run.out;
            EXPECT_NE(all.out.find(run.out), std::string::npos) << args[0] << " " << args[1] << ":\n" << run.out;
            // Output that runs on from its own part into the next would pass both checks above;
            // finding another command's opening line gives it away.
            for (const auto& [other, otherOpening] : parts) {
                if (other != command) {
                    EXPECT_EQ(run.out.find(otherOpening), std::string::npos) << args[0] << " " << args[1] << ":\n" << run.out;
                }
            }
        }
    }
    // In the last entry --help follows an option that wants a value, so it is taken as the kind
    // and refused instead of printing help.
    const struct {
        std::vector<std::string> args;
        const char* printed;
    } mistakes[] = {
        {{"help", "frobnicate"}, "no help for \"frobnicate\""},
        {{"help", "import", "dump"}, "help takes one command at most"},
        {{"frobnicate", "--help"}, "unknown command \"frobnicate\""},
        {{"dump", "--kind", "--help"}, "--kind takes"},
    };
    for (const auto& mistake : mistakes) {
        const Outcome run = Program(mistake.args);
        EXPECT_EQ(run.exitCode, 2) << mistake.args[0] << ":\n" << run.out;
        EXPECT_NE(run.out.find(mistake.printed), std::string::npos) << mistake.args[0] << ":\n" << run.out;
    }
}

}  // namespace
