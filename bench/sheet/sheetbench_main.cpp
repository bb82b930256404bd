// sheetbench: times the Faxsheet property sheet on a large address book under
// the real DLL, and the same list operations on a floor sheet that does only
// what the platform's list views need. Prints a table; --json writes it too.
//
//   sheetbench.exe [--users N] [--groups N] [--runs N] [--first-calls N] [--json path]
#include <windows.h>

#include <atomic>
#include <cstdio>
#include <cstring>
#include <cwchar>
#include <map>
#include <string>
#include <vector>

#include "bench/sheet/bench_profile.h"
#include "bench/sheet/first_call.h"
#include "bench/sheet/floor_sheet.h"
#include "bench/sheet/process_memory.h"
#include "bench/sheet/sheet_operations.h"
#include "bench/sheet/stopwatch.h"
#include "faxsheet/base/cover_settings.h"
#include "faxsheet/base/host_contract.h"
#include "tests/support/ui_driver.h"
#include "tools/common/host_values.h"
#include "tools/common/wide_text.h"

namespace {

// Budgets in milliseconds: the first for opening, page switch and save, the second for a single
// step. EmptyFigures decides which of them a figure gets.
constexpr double kOpenBudgetMs = 100;
constexpr double kStepBudgetMs = 16.7;
constexpr double kMebibyte = 1024.0 * 1024.0;
// Samples of this figure come from RunFirstCallProcess, not from a sheet shown in this process.
const char* const kFirstOpenFigure = "open sheet, first call of the process";

// The two first-call strings stay empty in a plain run. When they are set, the process times one
// opening, writes the time to a file and ends.
struct Options {
    int users = 1000;
    int groups = 200;
    int runs = 11;
    int firstCalls = 9;       // fresh processes timing the first sheet of a process, each sheet
    std::wstring json;
    std::wstring firstCallOf; // in a first-call process: "library" or "floor"
    std::wstring firstCallOut;
};

// Refuses an unknown option, and also a known one that comes last without its value: hasValue is
// then false and the chain falls through to the final else. _wtoi gives 0 for text that is no
// number, which the range check at the end refuses for users, groups and runs.
bool ReadOptions(int argc, wchar_t** argv, Options& options)
{
    for (int i = 1; i < argc; ++i) {
        const std::wstring option = argv[i];
        const bool hasValue = i + 1 < argc;
        if (option == L"--users" && hasValue)
            options.users = _wtoi(argv[++i]);
        else if (option == L"--groups" && hasValue)
            options.groups = _wtoi(argv[++i]);
        else if (option == L"--runs" && hasValue)
            options.runs = _wtoi(argv[++i]);
        else if (option == L"--first-calls" && hasValue)
            options.firstCalls = _wtoi(argv[++i]);
        else if (option == L"--json" && hasValue)
            options.json = argv[++i];
        else if (option == L"--first-call" && hasValue)
            options.firstCallOf = argv[++i];
        else if (option == L"--first-call-out" && hasValue)
            options.firstCallOut = argv[++i];
        else
            return false;
    }
    // Either first-call option makes this a first-call process, and then both are needed:
    // --first-call floor without an output path is refused, and so is an output path without a
    // sheet name.
    const bool firstCallProcess = !options.firstCallOf.empty() || !options.firstCallOut.empty();
    if (firstCallProcess &&
        ((options.firstCallOf != L"library" && options.firstCallOf != L"floor") || options.firstCallOut.empty()))
        return false;
    // At least one run is needed, or the library's figures would have no samples. Zero first calls
    // is a valid choice: that figure is then left out of the table.
    return options.users >= 1 && options.users <= 1000 && options.groups >= 1 && options.groups <= 1000 &&
           options.runs >= 1 && options.firstCalls >= 0;
}

using SheetCall = INT_PTR (*)();

// A result of zero or less counts as a sheet that did not close with OK. The times stay 0 when no
// sheet showed up.
struct CallTimes {
    INT_PTR result = -2;
    double openMs = 0;
    double saveMs = 0;
    Timings timings;
};

// One modal call, driven from a second thread: the opening is timed from the
// call to the first page shown and painted, the save from OK to the call's
// return.
CallTimes TimeOneCall(const std::function<INT_PTR()>& call, const SessionPlan& plan)
{
    CallTimes times;
    // Atomic because the driving thread reads it while the modal call is still running. The other
    // two readings are combined only after RunModal has returned.
    std::atomic<LONGLONG> called{0};
    LONGLONG returned = 0;
    LONGLONG pressed = 0;
    times.result = ui::RunModal(
        [&] {
            called = CounterNow();
            const INT_PTR result = call();
            returned = CounterNow();
            return result;
        },
        [&] {
            HWND sheet = WaitForShownSheet();
            if (sheet == nullptr)
                return;
            // WaitForShownSheet flushes the paint itself, so the clock can be read at once. Its
            // polling interval is part of the measured time.
            times.openMs = MillisecondsBetween(called, CounterNow());
            pressed = DriveSheet(sheet, plan, times.timings);
        },
        20000);
    // When no sheet showed up, pressed is still 0, and a difference counted from 0 would give a
    // huge save time.
    if (pressed != 0)
        times.saveMs = MillisecondsBetween(pressed, returned);
    return times;
}

// Finds the figure by its text, as Timings holds names as strings. A name without a figure is
// dropped silently, so a new operation must be listed in EmptyFigures to be reported.
void Collect(std::vector<Figure>& figures, const std::string& name, double value, bool floor)
{
    for (Figure& figure : figures) {
        if (figure.name == name) {
            (floor ? figure.floorSamples : figure.samples).push_back(value);
            return;
        }
    }
}

// The order of this list is the order of the rows in the table and in the JSON. Figures that get
// no floor sample, such as the preview repaint and the save, keep floorSamples empty and are
// printed without a floor.
std::vector<Figure> EmptyFigures(bool firstCalls)
{
    std::vector<Figure> figures;
    for (const char* name : {kOpenFigure, kKeystrokeFigure, kAddUserFigure, kRemoveUserFigure, kAddGroupFigure,
                             kRemoveGroupFigure, kExpandGroupFigure, kSortUsersFigure, kSortDestinationsFigure,
                             kPageSwitchFigure, kPreviewFigure, kDragFigure, kSaveFigure, kFirstOpenFigure}) {
        // Compares pointers, which works because the list holds this very pointer. The comparisons
        // below compare text, since figure.name is a std::string.
        if (!firstCalls && name == kFirstOpenFigure)
            continue;
        Figure figure;
        figure.name = name;
        const bool whole = figure.name == kOpenFigure || figure.name == kPageSwitchFigure ||
                           figure.name == kSaveFigure || figure.name == kFirstOpenFigure;
        figure.budgetMs = whole ? kOpenBudgetMs : kStepBudgetMs;
        figures.push_back(figure);
    }
    return figures;
}

// Reads the record the library's sheet saves on OK, so it must follow a call that closed that way.
// On failure preview is left unchanged.
bool ReadPlaces(const HostPlaces& places, PreviewPlaces& preview)
{
    CoverSheetSettings saved{};
    if (!ReadHostValue(places, kCoverOutValue, &saved, sizeof saved))
        return false;
    std::memcpy(preview.page, saved.previewPageRect, sizeof preview.page);
    std::memcpy(preview.image, saved.previewImageRect, sizeof preview.image);
    return true;
}

std::string Number(double value)
{
    char text[32];
    std::snprintf(text, sizeof text, "%.3f", value);
    return text;
}

// Only quotes and backslashes are escaped, which is enough for the figure names: they hold no
// control characters.
std::string JsonText(const std::string& text)
{
    std::string out = "\"";
    for (char c : text) {
        if (c == '"' || c == '\\')
            out += '\\';
        out += c;
    }
    return out + "\"";
}

// Within budget: at or below it, or, where the floor itself is above the
// budget, at or below 1.2 times the floor.
const char* Verdict(double median, double budget, double floor)
{
    if (median <= budget)
        return "yes (budget)";
    // With a budget of 16.7 and a floor of 20, a median of 23 passes, as the limit is 24. With a
    // floor of 15 a median of 17 fails although it is below 18, because the floor itself keeps the
    // budget. A floor of 0 never gets here with success.
    if (floor > budget && median <= 1.2 * floor)
        return "yes (1.2 x floor)";
    return "NO";
}

} // namespace

// Returns 2 for wrong options, 1 when a step fails and 0 once the results are out. A figure over
// its budget does not change the exit code.
int wmain(int argc, wchar_t** argv)
{
    Options options;
    if (!ReadOptions(argc, argv, options)) {
        std::fprintf(stderr, "usage: sheetbench.exe [--users 1..1000] [--groups 1..1000] [--runs N] "
                             "[--first-calls N] [--json path]\n");
        return 2;
    }
    const std::wstring dllPath = ExeFolder() + FAXSHEET_DLL_NAME;
    HostPlaces places;
    std::string error;
    if (!FindHostPlaces(dllPath, places, error)) {
        std::fprintf(stderr, "sheetbench: %s\n", error.c_str());
        return 1;
    }
    const Profile profile = MakeBenchProfile(options.users, options.groups);
    const bool firstCallProcess = !options.firstCallOf.empty();
    // A first-call process does not write the address book again, but it still needs the profile
    // built above, as the floor sheet is filled from it.
    if (!firstCallProcess && !WriteBenchProfile(profile, places, error)) {
        std::fprintf(stderr, "sheetbench: %s\n", error.c_str());
        return 1;
    }
    HMODULE library = LoadLibraryW(dllPath.c_str());
    auto getReciverInfo =
        library != nullptr ? reinterpret_cast<SheetCall>(GetProcAddress(library, "GetReciverInfo")) : nullptr;
    // One test covers both failures: the pointer is null when the library did not load and when it
    // has no such export.
    if (getReciverInfo == nullptr) {
        std::fprintf(stderr, "sheetbench: cannot load %s\n", Utf8FromWide(dllPath).c_str());
        return 1;
    }
    // Done before either kind of timing and before the memory baseline, so this work is in no
    // opening time.
    PrepareFloorSheet(profile);
    if (firstCallProcess) {
        const bool floor = options.firstCallOf == L"floor";
        const double ms = floor ? TimeFirstOpen([&] { return ShowFloorSheet(library, profile); })
                                : TimeFirstOpen(getReciverInfo);
        FILE* out = _wfopen(options.firstCallOut.c_str(), L"wb");
        // A negative time marks an opening that could not be timed; no number is written then.
        if (ms < 0 || out == nullptr)
            return 1;
        std::fprintf(out, "%.3f\n", ms);
        // The number may stay in the stream's buffer until the file is closed, so a failed write
        // can first show here and has to reach the exit code.
        return std::fclose(out) == 0 ? 0 : 1;
    }
    // Taken once the library is loaded and the profile is built, so that what they hold is already
    // in the baseline and is not charged to the sheets.
    const PrivateBytes baseline = ReadPrivateBytes();

    // A first call finds where the preview puts the image (for the drag).
    SessionPlan plan;
    // The image's place is still all zero in this plan, so DriveCover skips the drag. The times of
    // this first call are not collected.
    plan.users = options.users;
    CallTimes first = TimeOneCall(getReciverInfo, plan);
    PreviewPlaces preview;
    if (first.result <= 0 || !ReadPlaces(places, preview)) {
        std::fprintf(stderr, "sheetbench: the first sheet did not close with OK (%lld)\n",
                     static_cast<long long>(first.result));
        return 1;
    }
    plan.places = preview;

    // The library's sheet and the floor sheet take turns, so that both see
    // the same load of a shared machine.
    SessionPlan floorPlan = plan;
    floorPlan.coverPage = false;
    // The floor's rows keep their identifiers, so its ten recipients are chosen as 0 to 9. In the
    // library's list the rows are renumbered, and identifier 0 is chosen ten times.
    floorPlan.identifiersFollowSlots = false;
    std::vector<Figure> figures = EmptyFigures(options.firstCalls > 0);
    PrivateBytes after = ReadPrivateBytes();
    for (int run = 0; run < options.runs; ++run) {
        // The previous call ended with OK and saved its own cover record. Writing the bench record
        // again keeps one run's drag from carrying over into the next.
        WriteSavedCoverRecord(profile, places);
        const CallTimes times = TimeOneCall(getReciverInfo, plan);
        if (times.result <= 0) {
            std::fprintf(stderr, "sheetbench: run %d did not close with OK (%lld)\n", run + 1,
                         static_cast<long long>(times.result));
            return 1;
        }
        Collect(figures, kOpenFigure, times.openMs, false);
        for (const auto& [name, ms] : times.timings)
            Collect(figures, name, ms, false);
        Collect(figures, kSaveFigure, times.saveMs, false);
        // The process's peak after the library's first two calls, before any
        // floor sheet: each call is the same, and the floor's memory is not the library's.
        if (run == 0)
            after = ReadPrivateBytes();

        const CallTimes floorTimes = TimeOneCall([&] { return ShowFloorSheet(library, profile); }, floorPlan);
        // The floor's closing time is not collected, so the save figure shows no floor.
        Collect(figures, kOpenFigure, floorTimes.openMs, true);
        for (const auto& [name, ms] : floorTimes.timings)
            Collect(figures, name, ms, true);
    }

    // The first sheet of a process, the library's and the floor's in turn,
    // each in a process of its own.
    const std::wstring addressBook =
        L" --users " + std::to_wstring(options.users) + L" --groups " + std::to_wstring(options.groups);
    for (int call = 0; call < options.firstCalls; ++call) {
        for (const bool floor : {false, true}) {
            if (!floor)
                WriteSavedCoverRecord(profile, places);
            double ms = 0;
            // The arguments built here carry the same address book size, so that both processes
            // work on equal counts. They do not include --first-call-out, without which
            // ReadOptions refuses --first-call.
            if (!RunFirstCallProcess((floor ? L"--first-call floor" : L"--first-call library") + addressBook, ms,
                                     error)) {
                std::fprintf(stderr, "sheetbench: %s\n", error.c_str());
                return 1;
            }
            Collect(figures, kFirstOpenFigure, ms, floor);
        }
    }
    // Converted before the subtraction: the counts are unsigned, and a peak below the baseline
    // would wrap to a huge number.
    const double peakBytes = static_cast<double>(after.peak) - static_cast<double>(baseline.now);
    // An address book of 1 MiB, for example, gets 3 + 8 = 11 MiB.
    const double memoryBudget = 3.0 * static_cast<double>(AddressBookBytes(profile)) + 8 * kMebibyte;

    std::printf("sheetbench: %d users, %d groups (%.0f KiB address book), %d runs, %d first calls\n", options.users,
                options.groups, AddressBookBytes(profile) / 1024.0, options.runs, options.firstCalls);
    std::printf("%-38s %9s %9s %8s %9s %7s  %s\n", "figure", "median", "worst", "budget", "floor", "ratio",
                "within budget");
    std::string json = "[\n";
    for (const Figure& figure : figures) {
        const double median = Median(figure.samples);
        const double worst = Worst(figure.samples);
        const bool hasFloor = !figure.floorSamples.empty();
        // Zero stands for no floor: Verdict then cannot apply its 1.2 rule, and the ratio is
        // printed as "-" instead of dividing by zero. A median of 30 over a floor of 20 prints
        // 1.500.
        const double floor = hasFloor ? Median(figure.floorSamples) : 0;
        std::printf("%-38s %9.2f %9.2f %8.1f %9s %7s  %s\n", figure.name.c_str(), median, worst, figure.budgetMs,
                    hasFloor ? Number(floor).c_str() : "-",
                    hasFloor && floor > 0 ? Number(median / floor).c_str() : "-",
                    Verdict(median, figure.budgetMs, hasFloor ? floor : 0));
        // A comma can follow each entry without a test for the last one, because the memory entry
        // after the loop closes the array.
        json += "  {\"name\": " + JsonText("sheet: " + figure.name) + ", \"median_ms\": " + Number(median) +
                ", \"worst_ms\": " + Number(worst) + ", \"budget_ms\": " + Number(figure.budgetMs) +
                ", \"floor_ms\": " + (hasFloor ? Number(floor) : "null") +
                ", \"runs\": " + std::to_string(figure.samples.size()) + "},\n";
    }
    std::printf("%-38s %8.2f MiB (baseline %.2f MiB), budget %.2f MiB: %s\n", "peak private bytes",
                peakBytes / kMebibyte, baseline.now / kMebibyte, memoryBudget / kMebibyte,
                peakBytes <= memoryBudget ? "within budget" : "OVER budget");
    // Has the keys of the timed entries, with null for the times, and two byte counts of its own.
    // The 2 runs are the first call and run 0, after which the peak was read.
    json += std::string("  {\"name\": \"sheet: peak private bytes\", \"median_ms\": null, \"worst_ms\": null, ") +
            "\"budget_ms\": null, \"floor_ms\": null, \"runs\": 2, \"peak_bytes\": " +
            std::to_string(static_cast<long long>(peakBytes)) +
            ", \"budget_bytes\": " + std::to_string(static_cast<long long>(memoryBudget)) + "}\n]\n";

    if (!options.json.empty()) {
        FILE* out = _wfopen(options.json.c_str(), L"wb");
        if (out == nullptr) {
            std::fprintf(stderr, "sheetbench: cannot write %s\n", Utf8FromWide(options.json).c_str());
            return 1;
        }
        std::fputs(json.c_str(), out);
        std::fclose(out);
    }
    // The floor sheets take their templates and images from this module, so it must stay loaded
    // until the last of them has closed.
    FreeLibrary(library);
    return 0;
}
