// Each host call that can fail, failing at its Nth call while the plug-in
// registers and the sample invoice prints, for N = 1, 2, ... until the
// registration and the print no longer reach the Nth call; once, and from
// then on. After each print the host must have its memory, its field, its
// column and header back, the render slot what the take-over put there, the
// messages must be those the failure calls for, and the next print, with
// nothing failing, must be the sample's own.
#include "standin/host_program/document_file.h"
#include "tests/frame/report_texts.h"
#include "tests/model/model_texts.h"
#include "tests/print/hand_print.h"

#include <fstream>
#include <sstream>

namespace {

using hand_print::HeaderArray;

// The sample invoice as the host prints it, and the notice of a first
// registration, read from the host program's stored output of the sample.
struct SampleOutput {
    std::string printout; // Mazovia, '\n' line ends
    std::string total;    // the footer's package total
    std::string noticeText;
    std::string explanationCaption;
    std::string explanation;
    int32_t explanationStyle = 0;
};

std::string ReadFile(const char *path) {
    std::ifstream file(path, std::ios::binary);
    std::ostringstream text;
    text << file.rdbuf();
    return text.str();
}

// The host program shows each dialog as "[Kind ...]" with its text on the
// next line, indented by four spaces, then the printout between the line of
// PluginEntry's result and that of the field after printing.
SampleOutput ReadSampleOutput() {
    std::istringstream stream(ReadFile(EXPECTED_SAMPLE));
    std::vector<std::string> lines;
    for (std::string line; std::getline(stream, line);)
        lines.push_back(line);
    SampleOutput sample;
    const std::string indent = "    ";
    const std::string explanationMark = "[HostMessage \"";
    bool inPrintout = false;
    for (size_t i = 0; i < lines.size(); ++i) {
        const std::string &line = lines[i];
        const std::string next = i + 1 < lines.size() ? lines[i + 1] : std::string();
        const std::string nextText = next.compare(0, indent.size(), indent) == 0 ? next.substr(indent.size()) : "";
        if (line.compare(0, 16, "[ShowInfoDialog ") == 0)
            sample.noticeText = Mazovia(nextText);
        if (line.compare(0, explanationMark.size(), explanationMark) == 0) {
            const size_t quote = line.find('"', explanationMark.size());
            sample.explanationCaption = Mazovia(line.substr(explanationMark.size(), quote - explanationMark.size()));
            sample.explanation = Mazovia(nextText);
            const size_t style = line.find("style ", quote);
            sample.explanationStyle = style != std::string::npos
                                          ? static_cast<int32_t>(std::stol(line.substr(style + 6), nullptr, 16))
                                          : -1;
        }
        if (line.compare(0, 11, "uwagi1_40x1") == 0)
            inPrintout = false;
        if (inPrintout && !line.empty()) {
            sample.printout += Mazovia(line) + '\n';
            if (line.compare(0, sizeof StandinFooterLabel - 1, StandinFooterLabel) == 0)
                sample.total = line.substr(sizeof StandinFooterLabel - 1);
        }
        if (line.find("PluginEntry returned 0") != std::string::npos)
            inPrintout = true;
    }
    return sample;
}

struct Dialog {
    int32_t kind;
    std::string caption;
    std::string text;
    int32_t style;
    bool operator==(const Dialog &other) const {
        return kind == other.kind && caption == other.caption && text == other.text && style == other.style;
    }
};

std::ostream &operator<<(std::ostream &out, const Dialog &dialog) {
    return out << "{" << dialog.kind << ", \"" << dialog.caption << "\", \"" << dialog.text << "\", " << dialog.style
               << "}";
}

std::vector<Dialog> ShownDialogs() {
    std::vector<Dialog> shown;
    for (const StandinDialog &dialog : StandinDialogs())
        shown.push_back({dialog.kind, dialog.caption, dialog.text, dialog.style});
    return shown;
}

Dialog ErrorMessage(const std::string &text) {
    return {StandinDialogHostMessage, print_model::ErrorCaption, text, print_model::MessageStyleOfErrors};
}

// Where a call fell: while the plug-in registered, at the begin of the print
// (before the table's own callback heard of it), or at its end.
enum class Phase { Registration, Begin, End };

struct FailedCall {
    Phase phase;
    std::string entry; // as the call log writes it
};

// What the failures call for, worked out from the calls that failed alone.
struct Outcome {
    bool registered = true;
    std::vector<Dialog> dialogs;
    bool totalStays = false;      // the end could not take the total out of the field
    bool packHeaderStays = false; // the end found no header array to give the header back in
};

class Failures {
public:
    explicit Failures(std::vector<FailedCall> calls) : calls_(std::move(calls)) {}
    bool Any(Phase phase, const std::string &prefix) const {
        for (const FailedCall &call : calls_)
            if (call.phase == phase && call.entry.compare(0, prefix.size(), prefix) == 0)
                return true;
        return false;
    }
    bool Any(Phase phase, std::initializer_list<const char *> prefixes) const {
        for (const char *prefix : prefixes)
            if (Any(phase, prefix))
                return true;
        return false;
    }

private:
    std::vector<FailedCall> calls_;
};

Outcome Expect(const Failures &failed, const SampleOutput &sample) {
    Outcome outcome;
    if (failed.Any(Phase::Registration, "OpenTable(45)")) {
        outcome.registered = false;
        outcome.dialogs.push_back({StandinDialogHostNotice, "", PluginTooOld, 0});
        return outcome;
    }
    // A failing settings store counts as a setting not there: the notice shows.
    outcome.dialogs.push_back({StandinDialogShowInfo, "", sample.noticeText, 1194});
    outcome.dialogs.push_back(
        {StandinDialogHostMessage, sample.explanationCaption, sample.explanation, sample.explanationStyle});

    // The computation stops at the first failure that has a message, in the
    // order in which it opens the tables and asks for memory.
    bool totalStored = false;
    if (failed.Any(Phase::Begin, "OpenTable(62)"))
        outcome.dialogs.push_back(ErrorMessage(print_model::BeginAuxMessage));
    else if (failed.Any(Phase::Begin, "OpenTable(49)"))
        outcome.dialogs.push_back(ErrorMessage(print_model::BeginItemMessage));
    else if (failed.Any(Phase::Begin, "HostAlloc("))
        outcome.dialogs.push_back(ErrorMessage(print_model::BeginMemoryMessage));
    else
        totalStored = !failed.Any(Phase::Begin, {"EditRecord(-1,62)", "EditRecord(1,62)"});

    if (totalStored && failed.Any(Phase::End, "OpenTable(62)"))
        outcome.dialogs.push_back(ErrorMessage(print_model::EndAuxMessage));
    // A total that the end could not take out stays until the next end.
    outcome.totalStays =
        totalStored && failed.Any(Phase::End, {"OpenTable(62)", "EditRecord(-1,62)", "EditRecord(1,62)"});
    outcome.packHeaderStays = !failed.Any(Phase::Begin, "ColumnHeaders") && failed.Any(Phase::End, "ColumnHeaders");
    return outcome;
}

// The phase of each call that failed, from where its entry stands in the log.
std::vector<FailedCall> FailedCalls(int32_t registrationCalls) {
    const std::vector<std::string> calls = StandinCalls();
    int32_t beginHeard = static_cast<int32_t>(calls.size());
    for (size_t i = 0; i < calls.size(); ++i)
        if (calls[i] == "TableEvent(2009)") {
            beginHeard = static_cast<int32_t>(i);
            break;
        }
    std::vector<FailedCall> failed;
    for (int32_t i = 0; i < StandinFailedCallCount(); ++i) {
        const int32_t at = StandinFailedCall(i);
        const Phase phase = at < registrationCalls ? Phase::Registration : at < beginHeard ? Phase::Begin : Phase::End;
        failed.push_back({phase, at >= 0 && static_cast<size_t>(at) < calls.size() ? calls[at] : "?"});
    }
    return failed;
}

// Whether a pointer lies in the loaded module's image.
bool InModule(HMODULE module, const void *address) {
    const auto *base = reinterpret_cast<const uint8_t *>(module);
    const auto *dos = reinterpret_cast<const IMAGE_DOS_HEADER *>(base);
    const auto *nt = reinterpret_cast<const IMAGE_NT_HEADERS *>(base + dos->e_lfanew);
    const auto *at = static_cast<const uint8_t *>(address);
    return at >= base && at < base + nt->OptionalHeader.SizeOfImage;
}

struct KindCase {
    StandinCallKind kind;
    const char *name;
};

void PrintTo(const KindCase &kind, std::ostream *out) { *out << kind.name; }

const KindCase Kinds[] = {
    {StandinCallHostAlloc, "HostAlloc"},     {StandinCallOpenTable, "OpenTable"},
    {StandinCallReadRecord, "ReadRecord"},   {StandinCallEditRecord, "EditRecord"},
    {StandinCallLoadItem, "LoadItem"},       {StandinCallProfileValue, "ProfileValue"},
    {StandinCallColumnHeaders, "ColumnHeaders"},
};

class NthCallFails : public testing::TestWithParam<std::tuple<KindCase, bool>> {
protected:
    void SetUp() override {
        std::string error;
        ASSERT_TRUE(ReadSalesDocument(EXAMPLE_DOCUMENT, document_, error)) << error;
        for (const DocumentLine &line : document_.lines) {
            const char *ownName = line.keyHigh == 0 ? line.name.c_str() : nullptr; // else the item's
            lines_.push_back({line.keyHigh, line.keyLow, line.quantity, ownName});
        }
        sample_ = ReadSampleOutput();
        ASSERT_FALSE(sample_.printout.empty());
        ASSERT_FALSE(sample_.total.empty());
    }
    // A fresh host with the sample's items; the settings hold no notice flag.
    void SetUpHost() {
        for (const DocumentItem &item : document_.items)
            StandinAddItem(item.keyHigh, item.keyLow, item.name.c_str(), item.tillShortName.c_str());
    }
    int32_t Print(bool withOwnText) {
        const StandinDocument document{document_.title.c_str(), lines_.data(), static_cast<int32_t>(lines_.size()),
                                       withOwnText ? document_.auxText.c_str() : nullptr,
                                       document_.quantityDecimals, StandinPrintBeginEvent};
        return StandinPrintDocument(&document);
    }

    SalesDocument document_;
    std::vector<StandinLine> lines_;
    SampleOutput sample_;
};

TEST_P(NthCallFails, RegistrationAndPrintRecover) {
    const KindCase kind = std::get<0>(GetParam());
    const bool fromThenOn = std::get<1>(GetParam());
    constexpr int MostCalls = 100; // far more than a registration and a print of the sample make
    bool reached = true;
    for (int n = 1; reached; ++n) {
        ASSERT_LE(n, MostCalls) << "the walk does not end";
        SCOPED_TRACE("call " + std::to_string(n) + " of " + kind.name + (fromThenOn ? " and every later one" : ""));
        PluginUnderTest plugin;
        ASSERT_TRUE(plugin.Loaded());
        SetUpHost();
        const char *ownHeader = HeaderArray()[StandinQuantityHeaderIndex];
        StandinFailNthCall(kind.kind, n, fromThenOn);

        char title[64];
        const int32_t registered = plugin.Register(title);
        const int32_t registrationCalls = StandinCallCount();
        ASSERT_GE(Print(true), 0);
        const std::vector<FailedCall> failed = FailedCalls(registrationCalls);
        reached = !failed.empty();
        const Outcome want = Expect(Failures(failed), sample_);

        EXPECT_EQ(registered, want.registered ? 0 : -1);
        EXPECT_EQ(ShownDialogs(), want.dialogs);
        EXPECT_EQ(StandinFaults(), std::vector<std::string>{});
        EXPECT_EQ(StandinLiveBlocks(), 0);
        EXPECT_EQ(std::string(StandinAuxText()), want.totalStays ? sample_.total : document_.auxText);
        StandinColumn column;
        StandinColumnAfterPrint(&column);
        if (want.packHeaderStays) {
            EXPECT_EQ(std::string(column.header), print_model::PackHeader);
            column.headerEntry = ownHeader; // the settings must still be the host's
        }
        EXPECT_TRUE(IsTheHostsOwnColumn(column, ownHeader));
        void *const slot = StandinRenderSlot();
        if (want.registered)
            EXPECT_TRUE(slot != nullptr && InModule(plugin.module(), slot)) << slot;
        else
            EXPECT_EQ(slot, nullptr);

        // Nothing fails any more: the next print is the sample's, and leaves
        // the field with its text from before the print that failed.
        StandinFailNthCall(kind.kind, 0, 0);
        if (!want.registered)
            ASSERT_EQ(plugin.RegisterQuietly(), 0);
        StandinClearLogs();
        ASSERT_GE(Print(false), 0);
        EXPECT_EQ(std::string(StandinLastPrintout()), sample_.printout);
        EXPECT_EQ(ShownDialogs(), std::vector<Dialog>{});
        EXPECT_EQ(StandinFaults(), std::vector<std::string>{});
        EXPECT_EQ(StandinLiveBlocks(), 0);
        EXPECT_EQ(std::string(StandinAuxText()), document_.auxText);
        StandinColumnAfterPrint(&column);
        EXPECT_TRUE(IsTheHostsOwnColumn(column, ownHeader));
        EXPECT_TRUE(InModule(plugin.module(), StandinRenderSlot()));
        if (want.registered)
            EXPECT_EQ(StandinRenderSlot(), slot);
        EXPECT_EQ(plugin.Detach(), 0);
        if (HasFailure())
            return; // one N's failures are enough to read
    }
}

INSTANTIATE_TEST_SUITE_P(EveryKind, NthCallFails, testing::Combine(testing::ValuesIn(Kinds), testing::Bool()),
                         [](const testing::TestParamInfo<NthCallFails::ParamType> &info) {
                             return std::string(std::get<0>(info.param).name) +
                                    (std::get<1>(info.param) ? "FromThenOn" : "Once");
                         });

} // namespace
