// Two programs with the sheet open press OK at the same moment: each save is
// whole, so "CountPout" and the recipient file always come from the same save.
// And a save that another one blocks past the wait refuses OK and changes
// nothing.
#include "tests/windows/sheet_fixture.h"

#include <cstdlib>
#include <regex>
#include <thread>

#include "tests/support/debug_output.h"

namespace {

constexpr int kSaveFailedText = 8600;
// The parent and both child programs run this same loop count. They must agree, because each round
// passes a fixed number of signals between them.
constexpr int kRounds = 200;
constexpr DWORD kRoundWaitMs = 60000;
const wchar_t* const kChildSetting = L"FAX_SAVE_RACE_CHILD";

// The two savers: each saves its own recipients, a different number of them.
struct Saver {
    const wchar_t* tag;
    int recipients;
};
// The counts must differ: the parent tells from the count alone which saver wrote "CountPout",
// then checks that the file belongs to the same one.
constexpr Saver kSavers[] = {{L"A", 1}, {L"B", 2}};

std::wstring RecipientName(const Saver& saver, int index)
{
    return std::wstring(L"Saver ") + saver.tag + L" recipient " + std::to_wstring(index + 1);
}

// Saver A's first number is 5551100 and saver B's second is 5552101, so no record of one saver
// equals a record of the other.
std::wstring FaxNumber(const Saver& saver, int index)
{
    return (saver.tag[0] == L'A' ? L"5551" : L"5552") + std::to_wstring(100 + index);
}

// Builds the exact file a whole save leaves: the records back to back with no header, 940 bytes
// for A and 1880 for B.
harness::Bytes RecipientFileOf(const Saver& saver)
{
    harness::Bytes file;
    for (int i = 0; i < saver.recipients; ++i) {
        const harness::Bytes record = harness::TypedRecipientBytes(RecipientName(saver, i), FaxNumber(saver, i));
        file.insert(file.end(), record.begin(), record.end());
    }
    return file;
}

// The names are the only link between the programs, so both sides must build them here. "Go" with
// tag "A" gives Local\FaxSaveRace.GoA, visible within the same logon session.
std::wstring SyncName(const wchar_t* what, const wchar_t* tag = L"")
{
    return std::wstring(L"Local\\FaxSaveRace.") + what + tag;
}

// A named counter shared between programs. Whichever program comes first creates it at zero and
// the others open the same one. A signal sent before anyone waits is kept, so neither side has to
// arrive first.
class Semaphore {
public:
    explicit Semaphore(const std::wstring& name) : handle_(CreateSemaphoreW(nullptr, 0, 1000, name.c_str())) {}
    ~Semaphore() { CloseHandle(handle_); }
    Semaphore(const Semaphore&) = delete;
    Semaphore& operator=(const Semaphore&) = delete;
    // Takes one count. A timeout and a failed wait both give false.
    bool Wait(DWORD ms) const { return WaitForSingleObject(handle_, ms) == WAIT_OBJECT_0; }
    void Signal() const { ReleaseSemaphore(handle_, 1, nullptr); }

private:
    HANDLE handle_;
};

// One saver as its own program: this test program started again with the
// saver's tag in the environment.
class SaverProcess {
public:
    explicit SaverProcess(const Saver& saver)
    {
        // The child gets a copy of this program's environment when it is created, so the tag has
        // to be set before CreateProcessW and is removed again right after it.
        SetEnvironmentVariableW(kChildSetting, saver.tag);
        wchar_t program[MAX_PATH] = {};
        GetModuleFileNameW(nullptr, program, MAX_PATH);
        std::wstring command = L"\"" + std::wstring(program) + L"\" --gtest_filter=SaveRaceChild.*";
        STARTUPINFOW startup = {};
        startup.cb = sizeof startup;
        // CreateProcessW may write into the command line, hence the writable buffer. No handles
        // are inherited, since the semaphores are opened by name.
        started_ = CreateProcessW(program, command.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &startup,
                                  &process_) != 0;
        SetEnvironmentVariableW(kChildSetting, nullptr);
    }
    // Waits for the child before ending it by force, so a parent test that stops early leaves no
    // saver running. If the start failed there are no handles to wait on or close.
    ~SaverProcess()
    {
        if (!started_)
            return;
        if (WaitForSingleObject(process_.hProcess, kRoundWaitMs) != WAIT_OBJECT_0)
            TerminateProcess(process_.hProcess, 99);
        CloseHandle(process_.hThread);
        CloseHandle(process_.hProcess);
    }
    bool started() const { return started_; }
    // The program's exit code once it ended, or -1 when it did not end in time.
    long Finish()
    {
        DWORD code = 0;
        // The order matters: without a started process there is no handle to wait on, and the exit
        // code is only final once the wait has succeeded.
        if (!started_ || WaitForSingleObject(process_.hProcess, kRoundWaitMs) != WAIT_OBJECT_0 ||
            !GetExitCodeProcess(process_.hProcess, &code))
            return -1;
        return static_cast<long>(code);
    }

private:
    bool started_ = false;
    PROCESS_INFORMATION process_ = {};
};

// The saver's side: every round it opens the sheet, adds its recipients, says
// it is ready, waits for the word and presses OK.
TEST(SaveRaceChild, SavesWhenTold)
{
    // In an ordinary run of all tests the variable is absent and this test skips itself. Only a
    // SaverProcess sets it.
    const wchar_t* tag = _wgetenv(kChildSetting);
    if (tag == nullptr)
        GTEST_SKIP() << "runs only as a saver started by SaveRaceTest";
    const Saver& saver = tag[0] == L'A' ? kSavers[0] : kSavers[1];
    const Semaphore ready(SyncName(L"Ready"));
    // Each saver has its own "Go", so one cannot use up the other's signal. "Ready" and "Done" are
    // shared, and the parent takes two counts from each.
    const Semaphore go(SyncName(L"Go", saver.tag));
    const Semaphore done(SyncName(L"Done"));
    harness::Library library(harness::ProgramFolder() + FAXSHEET_DLL_NAME);
    ASSERT_TRUE(library.loaded());
    int refused = 0;
    for (int round = 0; round < kRounds; ++round) {
        bool told = false;
        std::optional<ui::MessageBoxInfo> box;
        const INT_PTR result = library.OpenSheet([&](HWND sheet) {
            for (int i = 0; i < saver.recipients; ++i)
                EXPECT_TRUE(harness::AddTypedDestination(sheet, RecipientName(saver, i), FaxNumber(saver, i)));
            // Signalled only after the recipients are in the list, so nothing but the button press
            // and the save is left to run once the word comes.
            ready.Signal();
            told = go.Wait(kRoundWaitMs);
            // Without the word the sheet is cancelled, so that it closes and the check after it
            // can end the test.
            ui::PressSheetButton(sheet, told ? PSBTN_OK : PSBTN_CANCEL);
            if (ui::WaitUntilGone(sheet, 3000))
                return;
            // The save was refused: the rounds go on without it.
            box = ui::WaitForMessageBox(1000);
            if (box)
                ui::CloseMessageBox(*box);
            ui::PressSheetButton(sheet, PSBTN_CANCEL);
        });
        // Sent before any check and also after a refused save, because the parent waits for two of
        // these every round and would otherwise stall.
        done.Signal();
        ASSERT_TRUE(told) << "round " << round << ": never told to save";
        // A refusal does not stop the rounds, but the recorded failure makes this program's exit
        // code nonzero, which the parent sees through Finish.
        if (result != 1) {
            ++refused;
            ADD_FAILURE() << "round " << round << ": OK did not save, the sheet said: "
                          << (box ? box->text : std::wstring(L"nothing"));
        }
    }
    EXPECT_EQ(refused, 0) << "saves refused, of " << kRounds;
}

class SaveRaceTest : public SheetTest {};

TEST_F(SaveRaceTest, TwoProgramsSavingAtOnceNeverMixTheirSaves)
{
    harness::WriteValue(prefix, L"CountInfo", harness::Bytes(8, 0));
    const Semaphore ready(SyncName(L"Ready"));
    const Semaphore done(SyncName(L"Done"));
    const Semaphore goA(SyncName(L"Go", kSavers[0].tag));
    const Semaphore goB(SyncName(L"Go", kSavers[1].tag));
    SaverProcess first(kSavers[0]);
    SaverProcess second(kSavers[1]);
    ASSERT_TRUE(first.started() && second.started());

    int mixed = 0;
    int lastWins[2] = {0, 0};
    for (int round = 0; round < kRounds; ++round) {
        // Two counts mean one from each saver: a saver that has signalled blocks on its own "Go"
        // and cannot signal again in the same round.
        ASSERT_TRUE(ready.Wait(kRoundWaitMs) && ready.Wait(kRoundWaitMs)) << "round " << round;
        goA.Signal();
        goB.Signal();
        ASSERT_TRUE(done.Wait(kRoundWaitMs) && done.Wait(kRoundWaitMs)) << "round " << round;

        // Both savers have reported "Done" and need a new "Go" before saving again, so the value
        // and the file stay still while they are read.
        const std::optional<harness::Bytes> count = harness::ReadValue(prefix, L"CountPout");
        const std::optional<harness::Bytes> file = harness::ReadFileBytes(RecipientFile());
        CountRecord counted = {};
        const bool counts = count.has_value() && count->size() == sizeof counted;
        if (counts)
            std::memcpy(&counted, count->data(), sizeof counted);
        // The save that wrote the count must also have written the file.
        bool whole = false;
        for (int i = 0; i < 2; ++i) {
            // Both parts must match the same saver. A count of 1 beside B's 1880-byte file matches
            // neither, so the round is mixed; a missing value or file ends the same way.
            if (counts && file && counted.userCount == kSavers[i].recipients && *file == RecipientFileOf(kSavers[i])) {
                whole = true;
                ++lastWins[i];
            }
        }
        if (!whole) {
            ++mixed;
            ADD_FAILURE() << "round " << round << ": \"CountPout\" "
                          << (counts ? "counts " + std::to_string(counted.userCount) + " recipients" : "is missing")
                          << ", the recipient file "
                          << (file ? "holds " + std::to_string(file->size() / 940) + " records" : "is missing");
        }
    }
    // Zero means every check in the child passed, including that no save was refused.
    EXPECT_EQ(first.Finish(), 0);
    EXPECT_EQ(second.Finish(), 0);
    EXPECT_EQ(mixed, 0) << "rounds whose count and file came from different saves, of " << kRounds;
    std::printf("last save: A in %d rounds, B in %d rounds\n", lastWins[0], lastWins[1]);
}

// The line a refused save leaves in the debugger output.
const std::wregex kLockLine(L"Fax sheet: could not take the save lock Local\\\\(.*)REC\\.SaveLock, another save "
                            L"holds it: error 1460: .+\\n");

TEST_F(SaveRaceTest, ASaveBlockedPastTheWaitRefusesOkAndChangesNothing)
{
    const harness::Bytes earlierCount = {1, 1, 2, 2, 3, 3, 4, 4};
    const harness::Bytes earlierCover(sizeof(CoverSheetSettings), 0x5A);
    const harness::Bytes earlierRecipients(940, 0x33);
    harness::WriteValue(prefix, L"CountPout", earlierCount);
    harness::WriteValue(prefix, L"CoverPagePout", earlierCover);
    harness::WriteFileBytes(RecipientFile(), earlierRecipients);

    // Another program's save, stuck while it holds the lock.
    HANDLE release = CreateEventW(nullptr, TRUE, FALSE, nullptr);
    // Set only after the thread has the lock, so the sheet cannot open and save before the lock is
    // taken. Both events are manual-reset and stay set once signalled.
    HANDLE held = CreateEventW(nullptr, TRUE, FALSE, nullptr);
    // A Windows mutex belongs to a thread, and its owner can take it again without waiting. The
    // blocker must therefore be a separate thread, which also has to do the release itself.
    std::thread otherSave([&] {
        HANDLE lock = CreateMutexW(nullptr, TRUE, (L"Local\\" + prefix + L"REC.SaveLock").c_str());
        SetEvent(held);
        WaitForSingleObject(release, INFINITE);
        ReleaseMutex(lock);
        CloseHandle(lock);
    });
    ASSERT_EQ(WaitForSingleObject(held, 5000), WAIT_OBJECT_0);

    ui::DebugOutputCapture debugOutput;
    std::optional<ui::MessageBoxInfo> box;
    std::vector<std::wstring> lines;
    std::optional<harness::Bytes> countWhileRefused, coverWhileRefused, fileWhileRefused;
    const INT_PTR result = OpenSheet([&](HWND sheet) {
        EXPECT_TRUE(harness::AddTypedDestination(sheet));
        ui::PressSheetButton(sheet, PSBTN_OK);
        box = ui::WaitForMessageBox(30000);
        // Without a message box the lock must still be let go, or the join below would never
        // return.
        if (!box) {
            SetEvent(release);
            return;
        }
        ui::CloseMessageBox(*box);
        // Taken before the second OK, so these lines come from the refused save alone. The last
        // check then expects no output from the save that succeeds.
        lines = debugOutput.Take();
        // The value, the cover settings and the file are read while the lock is still held, before
        // the second OK can replace them.
        countWhileRefused = harness::ReadValue(prefix, L"CountPout");
        coverWhileRefused = harness::ReadValue(prefix, L"CoverPagePout");
        fileWhileRefused = harness::ReadFileBytes(RecipientFile());
        // Once the other save is done, the same OK saves.
        SetEvent(release);
        EXPECT_TRUE(ui::IsShown(sheet));
        ui::PressSheetButton(sheet, PSBTN_OK);
    });
    otherSave.join();
    CloseHandle(release);
    CloseHandle(held);

    // The checks that can leave the test come after the join, since destroying a thread that was
    // not joined ends the whole program.
    ASSERT_TRUE(box.has_value());
    EXPECT_EQ(box->caption, L"Error");
    EXPECT_EQ(box->text, harness::LoadText(library->module(), kSaveFailedText));
    EXPECT_EQ(countWhileRefused, earlierCount);
    EXPECT_EQ(coverWhileRefused, earlierCover);
    EXPECT_EQ(fileWhileRefused, earlierRecipients);
    ASSERT_EQ(lines.size(), 1u);
    std::wsmatch line;
    EXPECT_TRUE(std::regex_match(lines[0], line, kLockLine)) << lines[0];
    // The captured part of the lock's name must be the model prefix, so the lock belongs to this
    // model's files.
    EXPECT_EQ(line.size() > 1 ? line[1].str() : L"", prefix);

    EXPECT_EQ(result, 1);
    EXPECT_EQ(harness::ReadFileBytes(RecipientFile()), harness::TypedRecipientBytes());
    EXPECT_EQ(debugOutput.Take(), std::vector<std::wstring>());
}

}  // namespace
