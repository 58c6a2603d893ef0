// The real plug-in DLL in the stand-in host, driven through generated
// sequences of print events, cell renders, the user's edits of uwagi1_40x1,
// the host's changes of the quantity column and of its header array, and
// failures of the host's tables and memory, each sequence under one of the
// host's x87 modes. After every step the reference model (reference_model.h)
// says what the host must hold, the driver (plugin_driver.h) reports what it
// holds, and the comparison (comparison.h) holds the one to the other; a
// failing sequence is shrunk (shrinker.h) and kept in the text form of
// print_sequence.h.
//
//   print_model_test [--seconds N] [--seed S] [--regressions FILE] [--found FILE]
//                    [--replay FILE]
//
// Every run first tries the regression cases of both files, then random
// sequences for N seconds (default 20) from seed S (default: from the clock).
// A failing sequence is reported with its seed, shrunk to a short one that
// still fails, printed in the regression file's form and added to the --found
// file, so that every later run (a retry of the test run's included) tries it
// first until it is mended and moved to the kept regression cases. The exit
// status is then 1. --replay runs only the cases of a file.
#include "standin/standin_control.h"
#include "tests/model/comparison.h"
#include "tests/model/plugin_driver.h"
#include "tests/model/print_sequence.h"
#include "tests/model/reference_model.h"
#include "tests/model/shrinker.h"

#include <windows.h>

#include <float.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

using namespace print_model;

namespace {

// The step under way, for the report of a crash.
size_t CurrentStep;

std::string Where(const Sequence &sequence, size_t step) {
    std::string where = "step " + std::to_string(step + 1);
    if (sequence.fpuMode != 0) {
        char mode[48];
        std::snprintf(mode, sizeof mode, " under the host's x87 mode 0x%04X", sequence.fpuMode);
        where += mode;
    }
    return where;
}

// "" when every check after every step held; else what failed, and where.
std::string CheckSequence(const Sequence &sequence) {
    PluginDriver driver;
    const std::string setUp = driver.Start(sequence);
    if (!setUp.empty())
        return setUp;
    ModelState state = InitialState(sequence);
    for (size_t i = 0; i < sequence.steps.size(); ++i) {
        CurrentStep = i;
        Outcome outcome = NextState(state, sequence.steps[i]);
        const std::string failure = Compare(outcome.expected, driver.Apply(sequence.steps[i]));
        if (!failure.empty())
            return Where(sequence, i) + ": " + failure;
        state = std::move(outcome.state);
    }
    return std::string();
}

// ---- A crash inside the plug-in fails the sequence instead of the run ------------

void *volatile CrashLanding[5];
volatile DWORD CrashCode;
volatile bool CrashArmed;

LONG CALLBACK OnCrash(EXCEPTION_POINTERS *exception) {
    const DWORD code = exception->ExceptionRecord->ExceptionCode;
    const bool fatal = code == EXCEPTION_ACCESS_VIOLATION || code == EXCEPTION_ILLEGAL_INSTRUCTION ||
                       code == EXCEPTION_PRIV_INSTRUCTION || code == EXCEPTION_INT_DIVIDE_BY_ZERO ||
                       code == EXCEPTION_STACK_OVERFLOW || code == EXCEPTION_ARRAY_BOUNDS_EXCEEDED;
    if (!CrashArmed || !fatal)
        return EXCEPTION_CONTINUE_SEARCH;
    CrashArmed = false;
    CrashCode = code;
    __builtin_longjmp(const_cast<void **>(CrashLanding), 1);
}

uint32_t ExceptionListHead() {
    uint32_t head;
    __asm__ volatile("movl %%fs:0, %0" : "=r"(head));
    return head;
}
void SetExceptionListHead(uint32_t head) { __asm__ volatile("movl %0, %%fs:0" : : "r"(head) : "memory"); }

std::string RunSequence(const Sequence &sequence) {
    // Every run computes as the plug-in's own arithmetic does: in double
    // precision, whatever mode the last run left the FPU in.
    _fpreset();
    _controlfp(_PC_53, _MCW_PC);
    const uint32_t exceptionList = ExceptionListHead();
    if (__builtin_setjmp(const_cast<void **>(CrashLanding)) != 0) {
        SetExceptionListHead(exceptionList);
        _fpreset();
        StandinSetFpuMode(0);
        char text[80];
        std::snprintf(text, sizeof text, ": the process took exception 0x%08lX", static_cast<unsigned long>(CrashCode));
        // Whatever the plug-in was doing is abandoned: the next run loads it afresh.
        HMODULE module = GetModuleHandleA("opakzb.dll");
        if (module != nullptr)
            FreeLibrary(module);
        return Where(sequence, CurrentStep) + text;
    }
    CrashArmed = true;
    const std::string failure = CheckSequence(sequence);
    CrashArmed = false;
    return failure;
}

// ---- The command -----------------------------------------------------------------

struct Options {
    double seconds = 20;
    uint64_t seed = 0;
    bool seedGiven = false;
    std::string regressions;
    std::string found;
    std::string replay;
};

bool ReadFile(const std::string &path, std::string &text) {
    std::ifstream in(path, std::ios::binary);
    if (!in)
        return false;
    std::ostringstream content;
    content << in.rdbuf();
    text = content.str();
    return true;
}

// Splits a 64-bit seed into the seeds of its sequences.
uint64_t SequenceSeed(uint64_t seed, uint64_t index) {
    uint64_t z = seed + 0x9E3779B97F4A7C15ull * (index + 1);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return z ^ (z >> 31);
}

void KeepCase(const std::string &keepIn, const std::string &comment, const std::string &name,
              const Sequence &sequence) {
    std::ofstream out(keepIn, std::ios::binary | std::ios::app);
    out << "\n# " << comment << "\ncase " << name << "\n" << SequenceText(sequence);
}

int ReportFailure(const std::string &origin, const Sequence &sequence, const std::string &failure,
                  const std::string &keepIn = std::string(), const std::string &name = "NAME") {
    std::printf("FAILED: %s\n  %s\n  %zu steps; shrinking...\n", origin.c_str(), failure.c_str(),
                sequence.steps.size());
    std::fflush(stdout);
    // Kept before shrinking too: shrinking that hangs, dies or runs out of
    // the test's time must not lose the case to a retry on new sequences.
    if (!keepIn.empty())
        KeepCase(keepIn, origin + ", unshrunk\n# " + failure, name + "-unshrunk", sequence);
    std::string shrunkFailure = failure;
    int runs = 0;
    const Sequence shrunk = Shrink(sequence, &RunSequence, shrunkFailure, runs);
    std::printf("  shrunk in %d runs to %zu steps, which fail with:\n  %s\n"
                "  the shrunk case:\n"
                "case %s\n%s",
                runs, shrunk.steps.size(), shrunkFailure.c_str(), name.c_str(), SequenceText(shrunk).c_str());
    if (!keepIn.empty()) {
        KeepCase(keepIn, origin + "\n# " + shrunkFailure, name, shrunk);
        std::printf("  (added to %s, which every run tries first)\n", keepIn.c_str());
    }
    std::fflush(stdout);
    return 1;
}

} // namespace

int main(int argc, char **argv) {
    Options options;
    for (int i = 1; i < argc; ++i) {
        const std::string argument = argv[i];
        const bool hasValue = i + 1 < argc;
        if (argument == "--seconds" && hasValue) {
            options.seconds = std::atof(argv[++i]);
        } else if (argument == "--seed" && hasValue) {
            options.seed = std::strtoull(argv[++i], nullptr, 10);
            options.seedGiven = true;
        } else if (argument == "--regressions" && hasValue) {
            options.regressions = argv[++i];
        } else if (argument == "--found" && hasValue) {
            options.found = argv[++i];
        } else if (argument == "--replay" && hasValue) {
            options.replay = argv[++i];
        } else {
            std::fprintf(stderr, "usage: print_model_test [--seconds N] [--seed S] [--regressions FILE] "
                                 "[--found FILE] [--replay FILE]\n");
            return 2;
        }
    }
    std::setvbuf(stdout, nullptr, _IONBF, 0);
    AddVectoredExceptionHandler(1, &OnCrash);

    // The random sequence under way stands in a file of its own while it
    // runs: a run that ended inside one (a hang stopped by the time limit, or
    // the process's death) leaves it there, and the next run keeps it.
    const std::string running = options.found.empty() ? std::string() : options.found + ".running";
    std::string leftOver;
    if (!running.empty() && ReadFile(running, leftOver)) {
        std::string error;
        for (const NamedSequence &named : ParseSequences(leftOver, error))
            KeepCase(options.found, "a run ended inside this sequence (a hang or the process's death)",
                     named.name, named.sequence);
        DeleteFileA(running.c_str());
    }

    int status = 0;
    for (const std::string &path : {options.regressions, options.found, options.replay}) {
        if (path.empty())
            continue;
        std::string text, error;
        if (path == options.found && GetFileAttributesA(path.c_str()) == INVALID_FILE_ATTRIBUTES)
            continue;
        if (!ReadFile(path, text)) {
            std::printf("cannot read %s\n", path.c_str());
            return 2;
        }
        const std::vector<NamedSequence> cases = ParseSequences(text, error);
        if (!error.empty()) {
            std::printf("%s: %s\n", path.c_str(), error.c_str());
            return 2;
        }
        for (const NamedSequence &named : cases) {
            if (!IsWellFormed(named.sequence)) {
                std::printf("%s: case %s is not a sequence the plug-in can be held to\n", path.c_str(),
                            named.name.c_str());
                if (path != options.found)
                    status = 1;
                continue;
            }
            const std::string failure = RunSequence(named.sequence);
            if (!failure.empty())
                status = ReportFailure("case " + named.name + " of " + path, named.sequence, failure);
        }
        std::printf("%s: %zu cases tried\n", path.c_str(), cases.size());
    }
    if (!options.replay.empty()) {
        StandinResetSettings();
        return status;
    }

    if (!options.seedGiven)
        options.seed = static_cast<uint64_t>(std::chrono::system_clock::now().time_since_epoch().count());
    std::printf("random sequences from seed %llu for %g s\n", static_cast<unsigned long long>(options.seed),
                options.seconds);
    const auto start = std::chrono::steady_clock::now();
    uint64_t sequences = 0, steps = 0, faults = 0, failingCalls = 0;
    while (status == 0 && std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count() <
                              options.seconds) {
        const uint64_t seed = SequenceSeed(options.seed, sequences);
        const Sequence sequence = GenerateSequence(seed);
        ++sequences;
        steps += sequence.steps.size();
        for (const Step &step : sequence.steps) {
            faults += step.fault != HostFault::None;
            failingCalls += step.kind == StepKind::FailCall;
        }
        if (!IsWellFormed(sequence)) {
            std::printf("the generator made a sequence it may not (seed %llu)\n", static_cast<unsigned long long>(seed));
            status = 1;
            break;
        }
        if (!running.empty()) {
            std::ofstream out(running, std::ios::binary | std::ios::trunc);
            out << "case running-" << seed << "\n" << SequenceText(sequence);
        }
        const std::string failure = RunSequence(sequence);
        if (!failure.empty()) {
            char origin[160];
            std::snprintf(origin, sizeof origin, "sequence %llu of seed %llu (its own seed %llu)",
                          static_cast<unsigned long long>(sequences - 1),
                          static_cast<unsigned long long>(options.seed), static_cast<unsigned long long>(seed));
            status = ReportFailure(origin, sequence, failure, options.found, "found-" + std::to_string(seed));
        }
    }
    if (!running.empty())
        DeleteFileA(running.c_str());
    std::printf("%llu sequences, %llu steps, %llu of them with a host fault, %llu making the Nth call of a kind "
                "fail: %s\n",
                static_cast<unsigned long long>(sequences), static_cast<unsigned long long>(steps),
                static_cast<unsigned long long>(faults), static_cast<unsigned long long>(failingCalls),
                status == 0 ? "all held" : "FAILED");
    // Said once, after every failure: a change of the plug-in made on
    // purpose fails every case that meets it, and none of them is a finding.
    if (status != 0)
        std::printf("If the plug-in was changed on purpose and the failures above show that change, update the "
                    "reference model to it (tests/model/reference_model.cpp, tests/model/model_texts.h) and run "
                    "again. Otherwise each failure is a fault of the plug-in: keep the shrunk case of a random "
                    "sequence as a regression case, by adding its lines to tests/model/regressions.txt.\n");
    StandinResetSettings();
    return status;
}
