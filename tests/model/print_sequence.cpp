/*
 * Makes random test sequences from a seed, decides whether a sequence is one the plug-in can be
 * held to, and turns sequences into text and back. A sequence holds the host's first state (items,
 * key, field text, column, x87 mode) and the steps that follow. The generator and the check walk
 * the steps with the same two pieces of state: whether a Begin still waits for its End, and the
 * lines of the newest Begin. A rule changed in one must therefore be changed in the other. The
 * writer and the parser share their words and token helpers in the same way, so that a failing
 * case written to a file can be run again from it.
 */
#include "tests/model/print_sequence.h"

#include "tests/frame/other_rounding_fpu_modes.h"

#include <cstdio>
#include <random>
#include <sstream>

namespace print_model {

namespace {

// What the plug-in writes into the field: a total with two decimals and a
// point, or the field full of '#'. A user's text of that form the plug-in
// takes for its own, by design, so sequences hold none.
bool CouldBeATotal(const std::string &text) {
    // The full field is exactly 40 '#'; 39 of them are an ordinary text.
    if (text == std::string(40, '#'))
        return true;
    // One leading minus is skipped, then the digits. For "-12.50" integerStart is 1, i stops at 3
    // and the length 6 is i + 3, so it could be a total; "12.5" is too short and ".50" has no
    // digit before the point.
    size_t i = text.size() > 0 && text[0] == '-' ? 1 : 0;
    const size_t integerStart = i;
    while (i < text.size() && text[i] >= '0' && text[i] <= '9')
        ++i;
    // The length is compared before any character is read, which keeps text[i] to text[i + 2]
    // inside the string.
    return i > integerStart && text.size() == i + 3 && text[i] == '.' && text[i + 1] >= '0' &&
           text[i + 1] <= '9' && text[i + 2] >= '0' && text[i + 2] <= '9';
}

// ---- Generating ------------------------------------------------------------

class Generator {
public:
    // The seed is the whole state: the same seed and the same order of draws give the same
    // sequence. A draw added, removed or moved changes everything drawn after it, and with it what
    // a reported seed stands for.
    explicit Generator(uint64_t seed) : random_(seed) {}

    // A bound of 0 would divide by zero, so callers pass at least 1. The plain remainder gives the
    // same number with every standard library, which std::uniform_int_distribution does not
    // promise.
    uint32_t Below(uint32_t bound) { return static_cast<uint32_t>(random_() % bound); }
    bool Chance(uint32_t percent) { return Below(100) < percent; }
    // The array is taken by reference so that its length N is deduced; a pointer does not fit
    // here. An entry repeated in the array is picked that much more often.
    template <typename T, size_t N>
    const T &Pick(const T (&choices)[N]) {
        return choices[Below(N)];
    }

    // A text the user types: up to 40 characters, mostly with letters and
    // now and then Polish letters (Mazovia bytes); now and then the field
    // cleared, or a text of digits and signs alone. Never one that a total
    // could read (see IsWellFormed).
    std::string UserText() {
        // The draws below use sizeof - 1, which leaves out the terminating zero of each array.
        static const char letters[] = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ";
        static const char others[] = "0123456789 .,-/#%\x86\x8d\x91\x92\xa4\xa2\x9e\xa6\xa7\x8f\x9c";
        static const char digits[] = "0123456789 .,-";
        if (Chance(8))
            return std::string();
        const bool digitsAlone = Chance(10);
        for (;;) {
            const uint32_t length = 1 + Below(40);
            std::string text;
            for (uint32_t i = 0; i < length; ++i) {
                if (digitsAlone)
                    text += digits[Below(sizeof digits - 1)];
                else
                    text += Chance(60) ? letters[Below(sizeof letters - 1)] : others[Below(sizeof others - 1)];
            }
            // One place is overwritten with a letter, so a text of this kind cannot pass for a
            // total and is returned at the first try. Only the texts of digits and signs can send
            // the loop round again, as "12.50" would.
            if (!digitsAlone)
                text[Below(length)] = letters[Below(sizeof letters - 1)];
            if (!CouldBeATotal(text))
                return text;
        }
    }

    // One setting: its take-over value only where that is allowed.
    template <typename T>
    T Setting(T takeOver, bool takeOverAllowed, T randomValue) {
        // The chance is drawn only where the take-over value is allowed, so the flag also decides
        // how many numbers a setting uses up.
        if (takeOverAllowed && Chance(20))
            return takeOver;
        // A random value that happens to equal the take-over value moves on by one; without this a
        // setting could ask for a take-over where none is allowed.
        return randomValue == takeOver ? static_cast<T>(randomValue + 1) : randomValue;
    }

    ColumnSettings Column(bool takeOverAllowed) {
        // Braces evaluate their parts from left to right, which fixes the order of the draws.
        // Below(40) - 5 wraps in unsigned arithmetic and the cast brings it back: 0 becomes -5 and
        // 39 becomes 34.
        return ColumnSettings{Setting(TakeOverColumnCode, takeOverAllowed, static_cast<int16_t>(Below(40) - 5)),
                          Setting(TakeOverFormatFlags, takeOverAllowed, static_cast<int16_t>(random_())),
                          Setting(TakeOverStyleCode, takeOverAllowed, static_cast<uint8_t>(random_())),
                          Setting(TakeOverAttributeCode, takeOverAllowed, static_cast<uint8_t>(random_()))};
    }

    // Zero in a tenth of the calls; otherwise whole thousands from -300000 to 1699000, small
    // values from -5000 to 14999, or wide ones from -1000000 to 2999999. Each later chance applies
    // only to what the earlier ones left over.
    int32_t Quantity() {
        if (Chance(10))
            return 0;
        if (Chance(30))
            return (static_cast<int32_t>(Below(2000)) - 300) * 1000;
        if (Chance(70))
            return static_cast<int32_t>(Below(20000)) - 5000;
        return static_cast<int32_t>(Below(4000000)) - 1000000;
    }

    // The items must not be empty, since a line picks one with Below(items.size()). The document
    // has no lines, 1 to 5, 6 to 40, or 41 to 300.
    std::vector<LineData> Lines(const std::vector<ItemData> &items) {
        uint32_t count;
        if (Chance(10))
            count = 0;
        else if (Chance(55))
            count = 1 + Below(5);
        else if (Chance(75))
            count = 6 + Below(35);
        else
            count = 41 + Below(260);
        std::vector<LineData> lines;
        for (uint32_t i = 0; i < count; ++i) {
            // These lines have 0 as the high half of their key, which no generated item has, as
            // those run from 1 to 3.
            if (Chance(10)) {
                lines.push_back({0, static_cast<int16_t>(Below(3)), Quantity()});
            } else if (Chance(10)) {
                // High halves from 4 to 9 also lie outside the generated items' 1 to 3, so such a
                // line names an item that is not in the sequence.
                lines.push_back({static_cast<int16_t>(4 + Below(6)), static_cast<int16_t>(Below(100)), Quantity()});
            } else {
                const ItemData &item = items[Below(static_cast<uint32_t>(items.size()))];
                lines.push_back({item.high, item.low, Quantity()});
            }
        }
        return lines;
    }

    // None in 70 of 100 draws, else one of the three faults with equal chance.
    HostFault Fault() {
        if (Chance(70))
            return HostFault::None;
        static const HostFault faults[] = {HostFault::NoAuxTable, HostFault::NoItemTable, HostFault::NoMemory};
        return Pick(faults);
    }

    // Mostly within the calls of one or two print events.
    Step FailCall() {
        static const FailingCall calls[] = {FailingCall::OpenTable, FailingCall::ReadRecord, FailingCall::EditRecord,
                                            FailingCall::HostAlloc, FailingCall::LoadItem, FailingCall::ColumnHeaders};
        Step step;
        step.kind = StepKind::FailCall;
        step.call = Pick(calls);
        // Zero in 5 of 100 draws, else mostly 1 to 4 and sometimes 1 to 12.
        step.nth = Chance(5) ? 0 : static_cast<int32_t>(1 + Below(Chance(70) ? 4 : 12));
        step.fromThenOn = Chance(30);
        return step;
    }

    uint64_t Raw() { return random_(); }

private:
    std::mt19937_64 random_;
};

// Factor texts as users type them: numbers, numbers with words, commas,
// exponents, words, nothing, zero, negatives, factors whose packages end in
// many halves (40, 200), one so small that the total no longer fits the field
// and every quotient is past 2^53, and one that puts quotients on both sides
// of 2^53.
const char *const FactorTexts[] = {"6", "12", "12 szt", "1.5", ".5", "1,5", "2e1", "2d1", "abc", "",
                                   "0", "-4", "8", "24", " 24", "0x10", "3.75", "1e-40", "100", "7",
                                   "40", "200", "1e-12"};

} // namespace

// Builds the host's first state, then draws steps until the wanted number stands. It keeps to the
// rules of IsWellFormed as it goes, and the test's main loop counts a sequence that breaks them as
// a failure of the generator.
Sequence GenerateSequence(uint64_t seed) {
    Generator gen(seed);
    Sequence sequence;
    sequence.ownCallback = !gen.Chance(12);
    sequence.keyHigh = static_cast<int16_t>(200 + gen.Below(50));
    sequence.keyLow = static_cast<int16_t>(gen.Raw());
    const uint32_t itemCount = 3 + gen.Below(6);
    for (uint32_t i = 0; i < itemCount; ++i) {
        const auto high = static_cast<int16_t>(1 + gen.Below(3));
        // Each item has its own band of 17 low halves, 0 to 16 for the first and 17 to 33 for the
        // second, so no two items share a key even when their high halves are equal.
        const auto low = static_cast<int16_t>(i * 17 + gen.Below(17));
        sequence.items.push_back({high, low, gen.Pick(FactorTexts)});
    }
    sequence.firstText = gen.Chance(10) ? std::string() : gen.UserText();
    // No Begin has come yet, so the first column may hold take-over values.
    sequence.firstColumn = gen.Column(true);

    // True from a Begin to the next End. Column settings drawn in that time must not hold
    // take-over values.
    bool takeOverPending = false;
    size_t documentLines = 0;
    bool documentBegun = false;
    const uint32_t stepCount = 1 + gen.Below(40);
    while (sequence.steps.size() < stepCount) {
        Step step;
        // The roll is drawn even when the step becomes a FailCall, so the shares below apply to
        // the other 94 of 100: 25 Begin, 20 End, 5 other events, 22 renders, 13 edits, 10 column
        // changes and 5 new headers.
        const uint32_t roll = gen.Below(100);
        if (gen.Chance(6)) {
            step = gen.FailCall();
        } else if (roll < 25) {
            step.kind = StepKind::Begin;
            step.event = gen.Chance(50) ? 2009 : 2010;
            step.fault = gen.Fault();
            step.decimals = static_cast<int16_t>(gen.Below(7));
            step.newColumn = gen.Chance(25);
            if (step.newColumn)
                step.column = gen.Column(!takeOverPending);
            step.lines = gen.Lines(sequence.items);
            // Set only after this Begin's own column is drawn, because that column is judged by
            // what the earlier steps left. After an End it may hold take-over values; after
            // another Begin without an End it may not.
            takeOverPending = true;
            documentBegun = true;
            // An End does not reset this, so renders may still follow it and refer to the newest
            // Begin's lines.
            documentLines = step.lines.size();
        } else if (roll < 45) {
            step.kind = StepKind::End;
            step.fault = gen.Fault();
            takeOverPending = false;
        } else if (roll < 50) {
            // Neither 2009 nor 2010 may stand here, as those two are the events of a Begin.
            static const int32_t others[] = {0, 1, 2008, 2011, 2012, 2014, -1, 45};
            step.kind = StepKind::OtherEvent;
            step.event = gen.Pick(others);
        } else if (roll < 72) {
            // With no line to render, the roll is thrown away and the loop draws again. The step
            // count is not touched, so the sequence still reaches its full length; going on would
            // call Below(0).
            if (!documentBegun || documentLines == 0)
                continue;
            // Request 4 stands six times among eleven, so a little over half of the renders use
            // it.
            static const int32_t requests[] = {4, 4, 4, 4, 4, 4, 1, 2, 0, 3, 5};
            step.kind = StepKind::Render;
            step.event = gen.Pick(requests);
            step.line = static_cast<int32_t>(gen.Below(static_cast<uint32_t>(documentLines)));
        } else if (roll < 85) {
            step.kind = StepKind::Edit;
            step.text = gen.UserText();
        } else if (roll < 95) {
            step.kind = StepKind::ChangeColumn;
            // A set of four bits from 1 to 15, never empty; HoldsTakeOverValue shows which bit
            // stands for which setting.
            step.changed = static_cast<uint8_t>(1 + gen.Below(15));
            // All four settings are drawn, whatever the bits say, and none is a take-over value
            // while one is pending. This is stricter than IsWellFormed, which looks only at the
            // settings the bits name.
            step.column = gen.Column(!takeOverPending);
        } else {
            step.kind = StepKind::NewHeaders;
        }
        sequence.steps.push_back(step);
    }
    // From a generator of its own: the mode changes nothing else a seed gives.
    // The hosts' modes, and words that round otherwise, as one list.
    Generator modes(~seed);
    constexpr uint32_t HostModes = sizeof HostFpuModes / sizeof HostFpuModes[0];
    constexpr uint32_t OtherModes = sizeof OtherRoundingFpuModes / sizeof OtherRoundingFpuModes[0];
    // One index runs over both lists: below HostModes it picks from the first, and HostModes
    // itself is entry 0 of the second. A new entry in either list changes the modes that seeds
    // give.
    const uint32_t mode = modes.Below(HostModes + OtherModes);
    sequence.fpuMode = (mode < HostModes ? HostFpuModes[mode] : OtherRoundingFpuModes[mode - HostModes]).control_word;
    return sequence;
}

namespace {

// Bit 1 stands for the column code, 2 for the format flags, 4 for the style and 8 for the
// attribute. With which = 5 only the column code and the style are looked at, with 15 all four.
bool HoldsTakeOverValue(const ColumnSettings &column, uint8_t which) {
    return ((which & 1) && column.columnCode == TakeOverColumnCode) ||
           ((which & 2) && column.formatFlags == TakeOverFormatFlags) ||
           ((which & 4) && column.styleCode == TakeOverStyleCode) ||
           ((which & 8) && column.attributeCode == TakeOverAttributeCode);
}

} // namespace

// Needed for cases read from files, which may be edited by hand, as well as for generated ones. It
// replays only the state that the rules depend on and stops at the first step that breaks one.
bool IsWellFormed(const Sequence &sequence) {
    if (CouldBeATotal(sequence.firstText))
        return false;
    if (sequence.items.empty())
        return false;
    bool takeOverPending = false;
    // Points into the sequence itself, which does not change during the walk. Null until the first
    // Begin, so a render before it is refused.
    const std::vector<LineData> *document = nullptr;
    for (const Step &step : sequence.steps) {
        switch (step.kind) {
        case StepKind::Begin:
            // Checked before the flag is set, in the generator's order: a Begin's new column is
            // held only to what earlier steps left pending.
            if (step.newColumn && takeOverPending && HoldsTakeOverValue(step.column, 15))
                return false;
            takeOverPending = true;
            document = &step.lines;
            break;
        case StepKind::End: takeOverPending = false; break;
        case StepKind::Render:
            // The null test must come first, as the size is read through the pointer. An empty
            // document refuses every line number.
            if (document == nullptr || step.line < 0 || static_cast<size_t>(step.line) >= document->size())
                return false;
            break;
        case StepKind::Edit:
            if (CouldBeATotal(step.text) || step.text.size() > 40)
                return false;
            break;
        case StepKind::ChangeColumn:
            // Only changed settings count: with changed = 2, a take-over value in the column code
            // does no harm.
            if (takeOverPending && HoldsTakeOverValue(step.column, step.changed))
                return false;
            break;
        default: break;
        }
    }
    return true;
}

// ---- Text form -----------------------------------------------------------------

namespace {

// The entries must stand in the order of the FailingCall values, since writing uses the value as
// an index and parsing casts the index back. A value added without a name here would read past the
// end.
const char *const FailingCallNames[] = {"OpenTable", "ReadRecord", "EditRecord",
                                        "HostAlloc", "LoadItem",   "ColumnHeaders"};

bool ParseFailingCall(const std::string &name, FailingCall &call) {
    for (size_t i = 0; i < sizeof FailingCallNames / sizeof FailingCallNames[0]; ++i)
        if (name == FailingCallNames[i]) {
            call = static_cast<FailingCall>(i);
            return true;
        }
    return false;
}

// A fault without a case of its own is written as "none" and so is lost when the text is read
// back; a new one needs a case here and a place in ParseFault's list.
const char *FaultName(HostFault fault) {
    switch (fault) {
    case HostFault::NoAuxTable: return "no-table-62";
    case HostFault::NoItemTable: return "no-table-49";
    case HostFault::NoMemory: return "no-memory";
    default: return "none";
    }
}

// Compares with FaultName's own words, so that each word is spelled in one place only.
bool ParseFault(const std::string &name, HostFault &fault) {
    for (HostFault f : {HostFault::None, HostFault::NoAuxTable, HostFault::NoItemTable, HostFault::NoMemory})
        if (name == FaultName(f)) {
            fault = f;
            return true;
        }
    return false;
}

// '=' and the bytes, each outside [A-Za-z0-9.,+-] as %XX: a text is one
// token, whatever bytes it holds.
std::string TextToken(const std::string &text) {
    std::string token = "=";
    // The bytes are taken as unsigned: a signed byte above 0x7F would be widened with leading ones
    // and print as more than two hex digits.
    for (unsigned char c : text) {
        const bool plain = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
                           c == '.' || c == ',' || c == '+' || c == '-';
        if (plain) {
            token += static_cast<char>(c);
        } else {
            // Room for '%', two digits and the terminating zero. The text "12 szt" becomes
            // "=12%20szt".
            char hex[4];
            std::snprintf(hex, sizeof hex, "%%%02X", c);
            token += hex;
        }
    }
    return token;
}

bool ParseTextToken(const std::string &token, std::string &text) {
    // The '=' is what lets an empty text be a token at all: it stands as "=" alone, where reading
    // with >> would otherwise take the next word or fail.
    if (token.empty() || token[0] != '=')
        return false;
    text.clear();
    for (size_t i = 1; i < token.size(); ++i) {
        if (token[i] != '%') {
            text += token[i];
            continue;
        }
        // Both digits must be there: in "=%41" i is 1 and the last digit is at 3, inside the
        // length 4, while "=%4" is refused.
        if (i + 2 >= token.size())
            return false;
        unsigned value = 0;
        if (std::sscanf(token.substr(i + 1, 2).c_str(), "%2x", &value) != 1)
            return false;
        text += static_cast<char>(value);
        // Passes the two digits; the loop's own step passes the '%'.
        i += 2;
    }
    return true;
}

std::string ColumnText(const ColumnSettings &column) {
    // std::to_string promotes the one-byte settings to int, so they come out as numbers; streamed
    // directly they would come out as characters.
    return std::to_string(column.columnCode) + " " + std::to_string(column.formatFlags) + " " +
           std::to_string(column.styleCode) + " " + std::to_string(column.attributeCode);
}

bool ReadColumn(std::istringstream &in, ColumnSettings &column) {
    // Read as int because >> into a one-byte type would take a single character, not a number. The
    // column is assigned only once all four have been read.
    int code, flags, style, attributes;
    if (!(in >> code >> flags >> style >> attributes))
        return false;
    column = ColumnSettings{static_cast<int16_t>(code), static_cast<int16_t>(flags), static_cast<uint8_t>(style),
                        static_cast<uint8_t>(attributes)};
    return true;
}

} // namespace

// Writes one line for each setting and step, in the form ParseLine reads. The "case" line is left
// to the caller, which must put it in front, since ParseSequences refuses a line outside a case.
std::string SequenceText(const Sequence &sequence) {
    std::ostringstream out;
    out << "callback " << (sequence.ownCallback ? "own" : "none") << "\n";
    out << "key " << sequence.keyHigh << " " << sequence.keyLow << "\n";
    for (const ItemData &item : sequence.items)
        out << "item " << item.high << " " << item.low << " " << TextToken(item.tillShortName) << "\n";
    out << "field " << TextToken(sequence.firstText) << "\n";
    out << "column " << ColumnText(sequence.firstColumn) << "\n";
    // Mode 0 gets no line, and ParseLine accepts none that gives 0.
    if (sequence.fpuMode != 0) {
        char mode[16];
        std::snprintf(mode, sizeof mode, "0x%04X", sequence.fpuMode);
        out << "fpu " << mode << "\n";
    }
    for (const Step &step : sequence.steps) {
        switch (step.kind) {
        case StepKind::Begin:
            out << "begin " << step.event << " " << FaultName(step.fault) << " " << step.decimals << " ";
            if (step.newColumn)
                out << "new " << ColumnText(step.column);
            else
                out << "same";
            // The lines come last because their number is open: the parser takes every further
            // token as one. A short step reads "begin 2009 none 2 same 1:20:5000".
            for (const LineData &line : step.lines)
                out << " " << line.high << ":" << line.low << ":" << line.quantity;
            break;
        case StepKind::End: out << "end " << FaultName(step.fault); break;
        case StepKind::OtherEvent: out << "event " << step.event; break;
        case StepKind::Render: out << "render " << step.line << " " << step.event; break;
        case StepKind::Edit: out << "edit " << TextToken(step.text); break;
        case StepKind::ChangeColumn:
            // Without the cast the one-byte set of bits would be written as a character.
            out << "change " << static_cast<int>(step.changed) << " " << ColumnText(step.column);
            break;
        case StepKind::NewHeaders: out << "headers"; break;
        case StepKind::FailCall:
            out << "fail " << FailingCallNames[static_cast<int>(step.call)] << " " << step.nth << " "
                << (step.fromThenOn ? "on" : "once");
            break;
        }
        out << "\n";
    }
    return out.str();
}

namespace {

// Reads the rest of one line, whose first word is already taken. A repeated setting replaces the
// earlier one, while items and steps are added in the order of their lines. False means the line
// could not be read.
bool ParseLine(const std::string &word, std::istringstream &in, Sequence &sequence) {
    std::string token;
    if (word == "callback") {
        if (!(in >> token) || (token != "own" && token != "none"))
            return false;
        sequence.ownCallback = token == "own";
        return true;
    }
    if (word == "key") {
        int high, low;
        if (!(in >> high >> low))
            return false;
        sequence.keyHigh = static_cast<int16_t>(high);
        sequence.keyLow = static_cast<int16_t>(low);
        return true;
    }
    if (word == "item") {
        int high, low;
        ItemData item;
        if (!(in >> high >> low >> token) || !ParseTextToken(token, item.tillShortName))
            return false;
        item.high = static_cast<int16_t>(high);
        item.low = static_cast<int16_t>(low);
        sequence.items.push_back(item);
        return true;
    }
    if (word == "field")
        return in >> token && ParseTextToken(token, sequence.firstText);
    if (word == "column")
        return ReadColumn(in, sequence.firstColumn);
    if (word == "fpu") {
        unsigned mode = 0;
        // %x takes the number with or without 0x. The range test keeps the cast to 16 bits from
        // cutting anything off.
        if (!(in >> token) || std::sscanf(token.c_str(), "%x", &mode) != 1 || mode == 0 || mode > 0xFFFF)
            return false;
        sequence.fpuMode = static_cast<uint16_t>(mode);
        return true;
    }

    // Filled in locally and added at the end only, so a step that fails halfway never enters the
    // sequence.
    Step step;
    if (word == "begin") {
        int decimals;
        step.kind = StepKind::Begin;
        if (!(in >> step.event >> token >> decimals) || !ParseFault(token, step.fault))
            return false;
        step.decimals = static_cast<int16_t>(decimals);
        if (!(in >> token))
            return false;
        step.newColumn = token == "new";
        // "new" must be followed by four settings and "same" by none; any other word is refused.
        if (step.newColumn ? !ReadColumn(in, step.column) : token != "same")
            return false;
        // The stream holds this one line, so the loop ends with it. No tokens at all gives a
        // document without lines.
        while (in >> token) {
            int high, low;
            long quantity;
            if (std::sscanf(token.c_str(), "%d:%d:%ld", &high, &low, &quantity) != 3)
                return false;
            step.lines.push_back({static_cast<int16_t>(high), static_cast<int16_t>(low),
                                  static_cast<int32_t>(quantity)});
        }
    } else if (word == "end") {
        step.kind = StepKind::End;
        if (!(in >> token) || !ParseFault(token, step.fault))
            return false;
    } else if (word == "event") {
        step.kind = StepKind::OtherEvent;
        if (!(in >> step.event))
            return false;
    } else if (word == "render") {
        step.kind = StepKind::Render;
        if (!(in >> step.line >> step.event))
            return false;
    } else if (word == "edit") {
        step.kind = StepKind::Edit;
        if (!(in >> token) || !ParseTextToken(token, step.text))
            return false;
    } else if (word == "change") {
        int changed;
        step.kind = StepKind::ChangeColumn;
        if (!(in >> changed) || !ReadColumn(in, step.column))
            return false;
        step.changed = static_cast<uint8_t>(changed);
    } else if (word == "headers") {
        step.kind = StepKind::NewHeaders;
    } else if (word == "fail") {
        std::string mode;
        step.kind = StepKind::FailCall;
        if (!(in >> token >> step.nth >> mode) || !ParseFailingCall(token, step.call) || step.nth < 0 ||
            (mode != "on" && mode != "once"))
            return false;
        step.fromThenOn = mode == "on";
    } else {
        return false;
    }
    sequence.steps.push_back(step);
    return true;
}

} // namespace

// Stops at the first line it cannot read, names it in error and returns the cases completed before
// it. The caller must look at error to tell a short result from a whole one.
std::vector<NamedSequence> ParseSequences(const std::string &text, std::string &error) {
    std::vector<NamedSequence> cases;
    std::istringstream lines(text);
    std::string line;
    int number = 0;
    error.clear();
    while (std::getline(lines, line)) {
        // Counts blank and comment lines too, so that the number in an error is the line's place
        // in the file.
        ++number;
        // The test reads its files in binary mode, so the carriage return of a Windows line end is
        // still there; removed, it stays out of the error text.
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        std::istringstream in(line);
        std::string word;
        if (!(in >> word) || word[0] == '#')
            continue;
        if (word == "case") {
            NamedSequence named;
            in >> named.name;
            cases.push_back(named);
            continue;
        }
        // The first test also guards cases.back(), which needs at least one case.
        if (cases.empty() || !ParseLine(word, in, cases.back().sequence)) {
            error = "line " + std::to_string(number) + ": " + line;
            // The case that holds the bad line is dropped whole, as running its first steps alone
            // would test something else.
            if (!cases.empty())
                cases.pop_back();
            return cases;
        }
    }
    return cases;
}

} // namespace print_model
