// What the host and its users must see, written from the host's contract and
// sharing no code with the plug-in: a pure function from the model's state
// and one step to the next state and what must be observed after the step.
// It calls nothing in the plug-in or the stand-in host.
#pragma once

#include "tests/model/print_sequence.h"

#include <cstdint>
#include <map>
#include <string>
#include <vector>

namespace print_model {

struct Key {
    int16_t high, low;
    bool operator<(const Key &other) const { return high != other.high ? high < other.high : low < other.low; }
};

// One column record: the host's own settings, and for each whether the
// take-over's value stands there instead.
struct ColumnModel {
    ColumnSettings host;
    bool takenOver[4] = {false, false, false, false};
};

// The kind of host call that fails at its Nth call (nth 0: none), and the
// calls of it made since the step that armed it.
struct ArmedFailure {
    FailingCall call = FailingCall::OpenTable;
    int32_t nth = 0;
    bool fromThenOn = false;
    int32_t calls = 0;
};

struct ModelState {
    bool ownCallback = true;       // events go on to table 45's own callback
    int16_t keyHigh = 0, keyLow = 0; // the host's current item key, which must stay
    std::map<Key, double> factors; // items whose till text gives a usable factor
    std::string userText;          // what the user or the host last put into the field
    std::string fieldText;         // what the field must hold now
    bool totalPending = false;     // a total the plug-in wrote and has not yet taken out
    std::vector<Key> factorKeys;   // keys the plug-in's factor table must answer for
    int liveBlocks = 0;
    std::vector<ColumnModel> columns;
    bool headerTakenOver = false;
    bool columnSaved = false;       // taken over since the last end, which gives it back
    std::vector<LineData> document; // the document begun last
    int16_t decimals = 3;           // what QuantityFormat() said at its begin
    ArmedFailure failing;
};

// What the plug-in's call in a step must do; None for steps of the host or
// the user alone.
enum class Call { None, Event, Render };

struct Expected {
    std::vector<std::string> messages; // error messages shown in this step, in order
    std::string fieldText;
    int liveBlocks = 0;
    std::vector<ColumnSettings> columns; // what each column record's settings must hold
    bool headerTakenOver = false;
    int16_t keyHigh = 0, keyLow = 0;

    Call call = Call::None;
    int32_t answer = 0;          // the hook's or the render callback's
    int32_t ownCallbackCalls = 0; // Event
    int32_t request = 0;         // Render
    int32_t line = 0;            // Render
    std::string cellText;        // Render with request 4
};

struct Outcome {
    ModelState state;
    Expected expected;
};

ModelState InitialState(const Sequence &sequence);
Outcome NextState(const ModelState &state, const Step &step);

} // namespace print_model
