#include "tests/model/reference_model.h"

#include "tests/model/model_texts.h"
#include "tests/reference/slow_number_text.h"

#include <algorithm>
#include <cmath>

namespace print_model {

namespace {

constexpr int32_t HookAnswerWithoutCallback = 0;
constexpr int32_t CellKindAnswer = 4;
constexpr int32_t CellStyleAnswer = 0xa0009;

std::string Fixed(double value, int decimals) {
    const SlowFixedText text = SlowFormatFixed(value, decimals);
    return text.head + std::string(static_cast<size_t>(text.trailingZeros), '0');
}

// The total as the field shows it: two decimals with a point, or the field
// full of '#' when no text of its length can show it.
std::string TotalText(double total) {
    if (!std::isfinite(total) || SlowFormatFixed(total, 2).Length() > FieldChars)
        return std::string(FieldChars, '#');
    return Fixed(total, 2);
}

// The host's RoundValue: half away from zero to a whole number, the sign
// kept, whatever x87 mode the host runs in: both hosts round on the value's
// bits (host/host_services.cpp), as the model's runtime does in its own
// round-to-nearest mode.
double HostRound(double value) { return std::round(value); }

// A quantity cell: the units with the host's decimals, and the bulk packages
// with two when the item has a factor and the quotient is a number with a
// fraction left to round (below 2^53 in magnitude; none past the range of
// doubles); decimal commas.
std::string CellText(int32_t quantity, int decimals, const double *factor) {
    std::string text = "  " + Fixed(static_cast<double>(quantity) * 0.001, decimals);
    const double quotient = factor != nullptr ? static_cast<double>(quantity) / *factor : 0.0;
    if (factor != nullptr && std::fabs(quotient) < 0x1p53)
        text += "/" + Fixed(HostRound(quotient) * 0.001, 2);
    std::replace(text.begin(), text.end(), '.', ',');
    if (text.size() > CellBufferBytes - 1)
        text.resize(CellBufferBytes - 1);
    return text;
}

const double *FactorFor(const ModelState &state, int16_t high, int16_t low) {
    if (high == 0)
        return nullptr;
    for (const Key &key : state.factorKeys)
        if (key.high == high && key.low == low) {
            auto found = state.factors.find(key);
            return found != state.factors.end() ? &found->second : nullptr;
        }
    return nullptr;
}

// Counts a call of the kind and tells whether the host fails it.
bool CallFails(ModelState &state, FailingCall call) {
    ArmedFailure &failing = state.failing;
    if (failing.nth == 0 || failing.call != call)
        return false;
    ++failing.calls;
    return failing.calls == failing.nth || (failing.fromThenOn && failing.calls > failing.nth);
}

// Table 62's edit, begun and stored: whether the host took the change. The
// host's answers are not the plug-in's to rely on.
bool EditStored(ModelState &state) {
    const bool begun = !CallFails(state, FailingCall::EditRecord);
    return !CallFails(state, FailingCall::EditRecord) && begun;
}

// The computation, with the host's calls in their order: the field's text
// saved, the total written, the factors kept for the cells; or one message
// and what a failure leaves. A total the host did not store leaves the field
// as it was, and is still the plug-in's to take out at the end.
void Compute(ModelState &state, Expected &expected, const Step &step) {
    if (CallFails(state, FailingCall::OpenTable) || step.fault == HostFault::NoAuxTable) {
        expected.messages.push_back(BeginAuxMessage);
        return;
    }
    CallFails(state, FailingCall::ReadRecord);
    if (CallFails(state, FailingCall::OpenTable) || step.fault == HostFault::NoItemTable) {
        expected.messages.push_back(BeginItemMessage);
        return;
    }
    CallFails(state, FailingCall::ReadRecord);
    CallFails(state, FailingCall::ReadRecord);
    state.factorKeys.clear();
    state.liveBlocks = 0;
    if (CallFails(state, FailingCall::HostAlloc) || step.fault == HostFault::NoMemory) {
        expected.messages.push_back(BeginMemoryMessage);
        return;
    }
    double total = 0.0;
    for (const LineData &line : step.lines) {
        if (line.high == 0 || CallFails(state, FailingCall::LoadItem))
            continue;
        auto found = state.factors.find({line.high, line.low});
        if (found == state.factors.end())
            continue;
        state.factorKeys.push_back({line.high, line.low});
        total += static_cast<double>(line.quantity) * 0.001 / found->second;
    }
    state.liveBlocks = 1;
    if (EditStored(state))
        state.fieldText = TotalText(total);
    state.totalPending = true;
}

void Begin(ModelState &state, Expected &expected, const Step &step) {
    if (step.newColumn)
        state.columns.push_back(ColumnModel{step.column, {false, false, false, false}});
    state.document = step.lines;
    state.decimals = step.decimals;
    Compute(state, expected, step);
    // The take-over, whatever the computation did; the header when the host
    // gives its array the second time the take-over asks for it.
    ColumnModel &column = state.columns.back();
    std::fill(std::begin(column.takenOver), std::end(column.takenOver), true);
    CallFails(state, FailingCall::ColumnHeaders);
    const bool headersToWrite = !CallFails(state, FailingCall::ColumnHeaders);
    state.headerTakenOver = state.headerTakenOver || headersToWrite;
    state.columnSaved = true;
}

void End(ModelState &state, Expected &expected, const Step &step) {
    ColumnModel &column = state.columns.back();
    std::fill(std::begin(column.takenOver), std::end(column.takenOver), false);
    // Without the host's header array the header stays the plug-in's, for
    // the next end after a take-over.
    if (state.columnSaved && !CallFails(state, FailingCall::ColumnHeaders))
        state.headerTakenOver = false;
    state.columnSaved = false;
    state.factorKeys.clear();
    state.liveBlocks = 0;
    if (!state.totalPending)
        return;
    if (CallFails(state, FailingCall::OpenTable) || step.fault == HostFault::NoAuxTable) {
        expected.messages.push_back(EndAuxMessage);
        return;
    }
    CallFails(state, FailingCall::ReadRecord);
    const bool stored = EditStored(state);
    CallFails(state, FailingCall::ReadRecord); // the record read back
    // A total the host did not take out stays the plug-in's, for the next end.
    if (stored || state.fieldText == state.userText) {
        state.fieldText = state.userText;
        state.totalPending = false;
    }
}

void ChangeColumn(ModelState &state, const Step &step) {
    ColumnModel &column = state.columns.back();
    const ColumnSettings &to = step.column;
    if (step.changed & 1) column.host.columnCode = to.columnCode, column.takenOver[0] = false;
    if (step.changed & 2) column.host.formatFlags = to.formatFlags, column.takenOver[1] = false;
    if (step.changed & 4) column.host.styleCode = to.styleCode, column.takenOver[2] = false;
    if (step.changed & 8) column.host.attributeCode = to.attributeCode, column.takenOver[3] = false;
}

void Render(const ModelState &state, Expected &expected, const Step &step) {
    expected.call = Call::Render;
    expected.request = step.event;
    expected.line = step.line;
    expected.answer = step.event == 1 ? CellKindAnswer : step.event == 2 ? CellStyleAnswer : 0;
    if (step.event != 4)
        return;
    const LineData &printed = state.document[static_cast<size_t>(step.line)];
    expected.cellText = CellText(printed.quantity, state.decimals, FactorFor(state, printed.high, printed.low));
}

// Every event reaches the table's own callback, whose answer is the hook's.
void Event(const ModelState &state, Expected &expected) {
    expected.call = Call::Event;
    expected.answer = state.ownCallback ? OwnCallbackAnswer : HookAnswerWithoutCallback;
    expected.ownCallbackCalls = state.ownCallback ? 1 : 0;
}

// Each column setting holds the take-over's value while it stands, else the host's.
ColumnSettings ColumnWanted(const ColumnModel &model) {
    ColumnSettings want = model.host;
    if (model.takenOver[0]) want.columnCode = TakeOverColumnCode;
    if (model.takenOver[1]) want.formatFlags = TakeOverFormatFlags;
    if (model.takenOver[2]) want.styleCode = TakeOverStyleCode;
    if (model.takenOver[3]) want.attributeCode = TakeOverAttributeCode;
    return want;
}

} // namespace

ModelState InitialState(const Sequence &sequence) {
    ModelState state;
    state.ownCallback = sequence.ownCallback;
    state.keyHigh = sequence.keyHigh;
    state.keyLow = sequence.keyLow;
    // The host keeps one item per key: an item added again replaces it.
    for (const ItemData &item : sequence.items) {
        const double factor = SlowReadFactorText(item.tillShortName.data(), item.tillShortName.size());
        state.factors.erase({item.high, item.low});
        // The host admits as a divisor any finite number but zero.
        if (!item.tillShortName.empty() && std::isfinite(factor) && factor != 0.0)
            state.factors[{item.high, item.low}] = factor;
    }
    state.userText = sequence.firstText.substr(0, FieldChars);
    state.fieldText = state.userText;
    state.columns.push_back(ColumnModel{sequence.firstColumn, {false, false, false, false}});
    return state;
}

Outcome NextState(const ModelState &state, const Step &step) {
    Outcome outcome{state, Expected{}};
    ModelState &next = outcome.state;
    Expected &expected = outcome.expected;
    switch (step.kind) {
    case StepKind::Begin:
        Begin(next, expected, step);
        Event(next, expected);
        break;
    case StepKind::End:
        End(next, expected, step);
        Event(next, expected);
        break;
    case StepKind::OtherEvent: Event(next, expected); break;
    case StepKind::Render: Render(next, expected, step); break;
    case StepKind::Edit:
        next.userText = step.text.substr(0, FieldChars);
        next.fieldText = next.userText;
        break;
    case StepKind::ChangeColumn: ChangeColumn(next, step); break;
    case StepKind::NewHeaders: next.headerTakenOver = false; break;
    case StepKind::FailCall: next.failing = ArmedFailure{step.call, step.nth, step.fromThenOn, 0}; break;
    }
    expected.fieldText = next.fieldText;
    expected.liveBlocks = next.liveBlocks;
    for (const ColumnModel &column : next.columns)
        expected.columns.push_back(ColumnWanted(column));
    expected.headerTakenOver = next.headerTakenOver;
    expected.keyHigh = next.keyHigh;
    expected.keyLow = next.keyLow;
    return outcome;
}

} // namespace print_model
