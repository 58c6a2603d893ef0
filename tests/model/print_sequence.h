// Sequences of what happens to a printout in the host: print events in any
// order, cells rendered, the user editing uwagi1_40x1, the host changing the
// quantity column or rebuilding its header array, and the host's tables and
// memory failing at an event, or one kind of the host's calls failing at its
// Nth call from some step on. Plain C++: a sequence is data, written and read
// as text so that a shrunk failing one can be kept as a regression case.
#pragma once

#include "host_fpu_modes.h"

#include <cstdint>
#include <string>
#include <vector>

namespace print_model {

// The values a take-over writes into the column (besides the style code,
// which is the low byte of what the host's StyleCode answers).
inline constexpr int16_t TakeOverColumnCode = 10;
inline constexpr int16_t TakeOverFormatFlags = 0x6000;
inline constexpr uint8_t TakeOverAttributeCode = 16;
// The low byte of what the stand-in's StyleCode answers.
inline constexpr uint8_t TakeOverStyleCode = 0xE7;

struct ItemData {
    int16_t high;
    int16_t low;
    std::string tillShortName;
};

struct LineData {
    int16_t high; // 0: no stock item
    int16_t low;
    int32_t quantity;
};

struct ColumnSettings {
    int16_t columnCode;
    int16_t formatFlags;
    uint8_t styleCode;
    uint8_t attributeCode;
};

// What fails while the plug-in handles an event.
enum class HostFault { None, NoAuxTable, NoItemTable, NoMemory };

// The kinds of host calls that a FailCall step makes fail (the stand-in's
// StandinFailNthCall); the print events make them.
enum class FailingCall { OpenTable, ReadRecord, EditRecord, HostAlloc, LoadItem, ColumnHeaders };

enum class StepKind {
    Begin,        // 2009 or 2010 with a document (and perhaps a new column)
    End,          // 2013
    OtherEvent,   // any other event number
    Render,       // one render request for a line of the current document
    Edit,         // the user types a text into uwagi1_40x1
    ChangeColumn, // the host changes some of the column's settings
    NewHeaders,   // the host rebuilds its header array
    FailCall,     // from now on the Nth call of a kind fails, once or with every later one; no other kind fails
};

struct Step {
    StepKind kind = StepKind::OtherEvent;
    int32_t event = 0;        // Begin, OtherEvent; Render: the request
    HostFault fault = HostFault::None; // Begin, End
    int16_t decimals = 3;     // Begin: what QuantityFormat() says
    bool newColumn = false;   // Begin: the host prints on a column record of its own
    ColumnSettings column{};      // Begin with newColumn; ChangeColumn: the new values
    uint8_t changed = 0;      // ChangeColumn: bit 0 code, 1 flags, 2 style, 3 attributes
    std::vector<LineData> lines; // Begin
    int32_t line = 0;         // Render: index into the current document
    std::string text;         // Edit
    FailingCall call = FailingCall::OpenTable; // FailCall
    int32_t nth = 0;          // FailCall: 1 the next call of the kind; 0 none fails
    bool fromThenOn = false;  // FailCall
};

struct Sequence {
    bool ownCallback = true; // table 45 had a callback of its own when the plug-in hooked it
    int16_t keyHigh = 77, keyLow = 31099; // the host's current item key
    std::vector<ItemData> items;
    std::string firstText;   // uwagi1_40x1 before anything happens
    ColumnSettings firstColumn{};
    std::vector<Step> steps;
    // The x87 control word of the host's calls into the plug-in; 0 leaves the
    // FPU in the test's own mode.
    uint16_t fpuMode = 0;
};

// A generated sequence runs under one of the hosts' modes, HostFpuModes of
// host_fpu_modes.h (made from cmake/host_fpu_modes.txt), 0x1372 among them:
// extended precision with invalid operation, zero-divide and overflow
// unmasked; or under a word that rounds down, up or toward zero
// (tests/frame/other_rounding_fpu_modes.h).

// A seeded generator: the same seed gives the same sequence.
Sequence GenerateSequence(uint64_t seed);

// Whether a sequence is one the plug-in can be held to: every render names a
// line of a document begun before it, no text the user types reads like a
// total the plug-in writes (two decimals and a point, or 40 '#'; the plug-in
// would take it for its own), and while a take-over may be pending no
// setting the host gives the column equals the value the take-over wrote
// (the plug-in could not tell the host's value from its own).
bool IsWellFormed(const Sequence &sequence);

// One step per line, in the form that ParseSequences reads back.
std::string SequenceText(const Sequence &sequence);

// Reads "case <name>" blocks; '#' starts a comment line. On a malformed line,
// error names it and the result holds the cases before it.
struct NamedSequence {
    std::string name;
    Sequence sequence;
};
std::vector<NamedSequence> ParseSequences(const std::string &text, std::string &error);

} // namespace print_model
