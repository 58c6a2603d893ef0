/*
 * Plays a Sequence against the loaded plug-in and gathers what the host holds after each step.
 * Start must succeed first: it loads the plug-in, sets up the host, registers, and only then
 * images the host's records, so that later differences count as writes. Apply carries out one
 * step, lets Observe read the outcome and clears the logs, so each Observed covers its own step
 * alone. Column and document records are only added while the driver lives, which keeps their
 * addresses valid and lets old ones be checked again.
 */
#include "tests/model/plugin_driver.h"

#include "frame/host_ordinals.h"
#include "standin/standin_control.h"
#include "tests/support/host_entry.h"
#include "tests/support/plugin_library.h"
#include "tests/support/print_event.h"

#include <cstring>

namespace print_model {

namespace {

constexpr int32_t EndEvent = 2013;
// Bytes of each table object, and of QuantityFormat()'s record, that the
// checks hold to what the host last put there.
constexpr size_t TableObjectBytes = 0x70;
constexpr size_t QuantityFormatBytes = 64;
// The order also links the images to their tables: Start stores them in it and Observe reads them
// back by the same index.
const int32_t CheckedTables[] = {StandinSalesTable, StandinStockItemTable, StandinAuxiliaryTable};

// Apply switches a fault on just before an event and off right after it, so the driver's own setup
// never meets it. A value not listed here changes nothing.
void SetFault(HostFault fault, int32_t on) {
    if (fault == HostFault::NoAuxTable)
        StandinSetTableMissing(StandinAuxiliaryTable, on);
    else if (fault == HostFault::NoItemTable)
        StandinSetTableMissing(StandinStockItemTable, on);
    else if (fault == HostFault::NoMemory)
        StandinSetAllocMode(on);
}

// A FailingCall without a row here would match nothing, and arming it would merely switch the
// others off.
const std::pair<FailingCall, StandinCallKind> FailingKinds[] = {
    {FailingCall::OpenTable, StandinCallOpenTable}, {FailingCall::ReadRecord, StandinCallReadRecord},
    {FailingCall::EditRecord, StandinCallEditRecord}, {FailingCall::HostAlloc, StandinCallHostAlloc},
    {FailingCall::LoadItem, StandinCallLoadItem},   {FailingCall::ColumnHeaders, StandinCallColumnHeaders},
};

// One kind fails at a time: arming it ends the others.
void ArmFailingCall(const Step &step) {
    // Only the matching kind gets nth; the others get 0, which ends a failure armed earlier.
    for (const auto &kind : FailingKinds)
        StandinFailNthCall(kind.second, kind.first == step.call ? step.nth : 0, step.fromThenOn);
}

} // namespace

PluginDriver::PluginDriver() = default;

PluginDriver::~PluginDriver() {
    // The body runs before the members are destroyed, so the plug-in detaches while the records
    // whose addresses it was given still exist.
    StandinSetFpuMode(0);
    if (plugin_ != nullptr && plugin_->Loaded())
        plugin_->Detach();
}

std::string PluginDriver::Start(const Sequence &sequence) {
    plugin_ = std::make_unique<PluginUnderTest>();
    if (!plugin_->Loaded())
        return "opakzb.dll does not load";
    // Has to precede registration, which saves whatever the slot holds: here the plug-in must find
    // and keep a null callback.
    if (!sequence.ownCallback)
        StandinSetSalesEventCallback(nullptr);
    StandinSetCurrentItemKey(sequence.keyHigh, sequence.keyLow);
    for (const ItemData &item : sequence.items)
        StandinAddItem(item.high, item.low, "Towar", item.tillShortName.c_str());
    StandinSetAuxText(sequence.firstText.c_str());
    char title[64];
    if (plugin_->RegisterQuietly(title) != 0)
        return "the plug-in does not register";

    // The images are taken after registration, so whatever registration itself changed belongs to
    // the starting state and is not reported later.
    NewColumn(sequence.firstColumn);
    ImageHeaders();
    quantityFormat_ = static_cast<uint8_t *>(HostEntryPoint<void *(__stdcall *)()>(QuantityFormatOrdinal)());
    formatImage_.assign(quantityFormat_, quantityFormat_ + QuantityFormatBytes);
    for (int32_t table : CheckedTables) {
        const auto *bytes = static_cast<const uint8_t *>(StandinTableObject(table));
        tableImages_.emplace_back(bytes, bytes + TableObjectBytes);
    }
    StandinSetFpuMode(sequence.fpuMode);
    // Drops the calls logged during setup and registration; otherwise the first step would be
    // charged with them.
    StandinClearLogs();
    return std::string();
}

void PluginDriver::NewColumn(const ColumnSettings &settings) {
    // The size before the insertion is the new record's index and so fixes its seed; the
    // comparison rebuilds the record from the same index. Each record is a separate allocation, so
    // it stays put when the vector grows.
    columns_.push_back(NewColumnRecord(columns_.size(), settings));
}

// The driver's own look at the header array is no call of the plug-in's:
// an armed ColumnHeaders failure keeps counting the plug-in's calls alone.
void PluginDriver::ImageHeaders() {
    const bool armed = armed_.nth != 0 && armed_.call == FailingCall::ColumnHeaders;
    const int32_t callsSoFar = armed ? StandinCallsOfKind(StandinCallColumnHeaders) : 0;
    if (armed)
        StandinFailNthCall(StandinCallColumnHeaders, 0, 0);
    headers_ = HostEntryPoint<const char **(__stdcall *)()>(ColumnHeadersOrdinal)();
    headerImage_.assign(headers_, headers_ + HeaderEntries);
    if (armed) {
        // Arms only what is left of the count. With nth 5 and 3 calls so far, 2 remain. With nth 2
        // and 3 calls the failure has already begun: it becomes 1 if it lasts from then on, so the
        // next call fails, and otherwise 0, as it is spent.
        armed_.nth = armed_.nth > callsSoFar ? armed_.nth - callsSoFar : armed_.fromThenOn ? 1 : 0;
        ArmFailingCall(armed_);
    }
}

int32_t PluginDriver::RaiseEvent(int32_t event, const DocumentRecord *document, uint32_t column,
                                 Observed &observed) {
    // Without a document, small marker values stand in for the two addresses. They are not valid
    // pointers; they only have to reach the table's own callback unchanged.
    const PrintEvent sent(event, document != nullptr ? HostAddress(&document->lineCount) : 0x13u,
                          document != nullptr ? HostAddress(document->pointers.data()) : 0x14u, column);
    std::memcpy(observed.sent, sent.arguments, sizeof observed.sent);
    observed.answer = RaisePrintEvent(sent, &observed.removedBytes);
    observed.ownCallbackCalls = StandinEventCount();
    // Only a single call leaves one clear set of arguments to compare; with any other number
    // received stays as it was.
    if (observed.ownCallbackCalls == 1) {
        StandinEvent got;
        StandinGetEvent(0, &got);
        std::memcpy(observed.received, got.arguments, sizeof observed.received);
    }
    return observed.answer;
}

void PluginDriver::Render(const Step &step, Observed &observed) {
    observed.cell = std::make_unique<CellBuffer>();
    // Needs an earlier Begin step, since back() on an empty list is undefined, and step.line must
    // be an index into that document's lines.
    DocumentRecord &document = *documents_.back();
    observed.answer = RaiseRender(step.event, document.lines[static_cast<size_t>(step.line)].quantity(),
                                  observed.cell->text, &observed.removedBytes);
}

Observed PluginDriver::Apply(const Step &step) {
    Observed observed;
    switch (step.kind) {
    case StepKind::Begin:
        // Otherwise the printout reuses the newest column with whatever settings it holds by now;
        // Start has already made the first.
        if (step.newColumn)
            NewColumn(step.column);
        documents_.push_back(std::make_unique<DocumentRecord>(step.lines));
        StandinSetQuantityDecimals(step.decimals);
        // Setting the decimals is the host's own change to this record, so the image is renewed
        // before the event. With the old image that change would be taken for a write by the
        // plug-in.
        formatImage_.assign(quantityFormat_, quantityFormat_ + QuantityFormatBytes);
        SetFault(step.fault, 1);
        RaiseEvent(step.event, documents_.back().get(), HostAddress(columns_.back()->column), observed);
        SetFault(step.fault, 0);
        break;
    case StepKind::End:
        SetFault(step.fault, 1);
        RaiseEvent(EndEvent, nullptr, HostAddress(columns_.back()->column), observed);
        SetFault(step.fault, 0);
        break;
    case StepKind::OtherEvent: RaiseEvent(step.event, nullptr, 0x16, observed); break;
    case StepKind::Render: Render(step, observed); break;
    case StepKind::Edit: StandinSetAuxText(step.text.c_str()); break;
    // The changed bits pick the settings: 5, for example, sets the column code and the style and
    // leaves the other two alone.
    case StepKind::ChangeColumn: SetColumnSettings(*columns_.back(), step.column, step.changed); break;
    case StepKind::NewHeaders:
        StandinReplaceHeaderArray();
        // The old pointer and image belong to the array just replaced, so both are taken again
        // before Observe reads through them.
        ImageHeaders();
        break;
    case StepKind::FailCall:
        // Kept beyond this step because ImageHeaders must later suspend this failure and arm it
        // again.
        armed_ = step;
        ArmFailingCall(step);
        break;
    }
    // Must come before the logs are cleared, as the dialogs and faults are read from them.
    Observe(observed);
    StandinClearLogs();
    return observed;
}

void PluginDriver::Observe(Observed &observed) {
    // Runs before the faults are fetched, so that anything it notes is already in the list.
    StandinCheckHostRecords();
    observed.hostFaults = StandinFaults();
    for (const StandinDialog &dialog : StandinDialogs())
        observed.dialogs.push_back({dialog.kind, dialog.caption, dialog.style, dialog.text});
    observed.fieldText = StandinAuxText();
    observed.liveBlocks = StandinLiveBlocks();
    for (const auto &column : columns_)
        observed.columns.push_back(column.get());
    observed.headers.assign(headers_, headers_ + HeaderEntries);
    observed.headerImage = headerImage_;
    for (const auto &document : documents_)
        observed.documentsUnchanged = observed.documentsUnchanged && document->Unchanged();
    StandinCurrentItemKey(&observed.keyHigh, &observed.keyLow);
    observed.quantityFormatUnchanged = std::memcmp(quantityFormat_, formatImage_.data(), formatImage_.size()) == 0;
    // Stops at the first table that differs and names its first changed byte; the break ends only
    // the inner loop, and the non-empty text ends the outer one.
    for (size_t t = 0; t < tableImages_.size() && observed.tableWritten.empty(); ++t) {
        const auto *bytes = static_cast<const uint8_t *>(StandinTableObject(CheckedTables[t]));
        for (size_t b = 0; b < tableImages_[t].size(); ++b)
            if (bytes[b] != tableImages_[t][b]) {
                observed.tableWritten =
                    "table " + std::to_string(CheckedTables[t]) + "'s object was written at +" + std::to_string(b);
                break;
            }
    }
}

} // namespace print_model
