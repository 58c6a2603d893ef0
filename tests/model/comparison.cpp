/*
 * Checks one step's observed state against the model's and turns the first difference into a
 * readable sentence. Compare runs its checks in a fixed order against one Verdict, so that order
 * decides which of several differences gets reported: first the call itself, then the host's
 * faults, the dialogs, and last the records the host owns. The checks go on after a failure, so
 * each must cope with a state that is already wrong. Observed points at the driver's live column
 * records, so the comparison has to happen before the driver applies another step or is destroyed.
 */
#include "tests/model/comparison.h"

#include "standin/standin_control.h"

#include <cstdio>
#include <cstring>

namespace print_model {

namespace {

// Under __stdcall the called function removes its own arguments: eleven 4-byte cells make 44 bytes
// for an event, four make 16 for a render. A different count would leave the host's stack shifted.
constexpr int32_t EventArgumentBytes = 11 * 4;
constexpr int32_t RenderArgumentBytes = 4 * 4;
// The one render request that may write into the cell; after any other the buffer must be as it
// was.
constexpr int32_t CellTextRequest = 4;

// Makes Mazovia bytes legible in a failure message: printable ASCII stays, while the rest, and the
// quote and backslash themselves, become escapes. The bytes B, 0x92 come out as B\x92.
std::string Quoted(const std::string &bytes) {
    std::string out = "\"";
    // Going through unsigned char keeps bytes from 0x80 up positive; as negative values they would
    // print as FFFFFF92 instead of 92.
    for (unsigned char c : bytes) {
        if (c >= 0x20 && c < 0x7f && c != '"' && c != '\\') {
            out += static_cast<char>(c);
        } else {
            char hex[8];
            std::snprintf(hex, sizeof hex, "\\x%02X", c);
            out += hex;
        }
    }
    return out + "\"";
}

// Collects the first failure only: later ones most often follow from it.
struct Verdict {
    // Empty means that nothing has failed, so a text given to Fail must not be empty.
    std::string failure;
    void Fail(const std::string &what) {
        if (failure.empty())
            failure = what;
    }
};

void CompareEvent(const Expected &expected, const Observed &observed, Verdict &verdict) {
    if (observed.removedBytes != EventArgumentBytes)
        verdict.Fail("the hook removed " + std::to_string(observed.removedBytes) + " argument bytes instead of " +
                     std::to_string(EventArgumentBytes));
    if (observed.answer != expected.answer)
        verdict.Fail("the hook answered " + std::to_string(observed.answer) + " instead of " +
                     std::to_string(expected.answer));
    // The driver fills received only after exactly one call. With a wrong count the arguments may
    // be unset, so the comparison stops here; an expected count of 0 skips the loop below.
    if (observed.ownCallbackCalls != expected.ownCallbackCalls) {
        verdict.Fail("the table's own callback was called " + std::to_string(observed.ownCallbackCalls) + " times");
        return;
    }
    // Every event reaches the table's own callback with its arguments, the
    // 16-bit ones with their cells' upper halves cleared.
    for (int i = 0; i < 11 && expected.ownCallbackCalls == 1; ++i) {
        // The index counts from 0 and the message from 1, so these are arguments 2 and 10. A cell
        // sent as 0xABCD0007 must arrive as 0x00000007.
        const uint32_t sent = (i == 1 || i == 9) ? (observed.sent[i] & 0xffff) : observed.sent[i];
        if (observed.received[i] != sent)
            verdict.Fail("the table's own callback got argument " + std::to_string(i + 1) + " changed");
    }
}

void CompareRender(const Expected &expected, const Observed &observed, Verdict &verdict) {
    if (observed.removedBytes != RenderArgumentBytes)
        verdict.Fail("the render callback removed " + std::to_string(observed.removedBytes) +
                     " argument bytes instead of " + std::to_string(RenderArgumentBytes));
    if (observed.answer != expected.answer)
        verdict.Fail("render request " + std::to_string(expected.request) + " answered " +
                     std::to_string(observed.answer));
    // Only a Render step allocates the cell, so this function must not be called for a step of
    // another kind.
    const CellBuffer &buffer = *observed.cell;
    // A new CellBuffer carries the fill the driver's buffer had before the call, so a byte that
    // differs from it was written.
    const CellBuffer untouched;
    if (expected.request != CellTextRequest) {
        if (std::memcmp(&buffer, &untouched, sizeof buffer) != 0)
            verdict.Fail("render request " + std::to_string(expected.request) + " wrote into the cell");
        return;
    }
    const std::string &want = expected.cellText;
    // The fill ends in a zero, so a callback that wrote nothing reads as 1023 bytes of 0xCC and
    // fails even where an empty text is wanted. If no zero is left at all, got is empty and the
    // check of the remaining bytes reports the overwritten end.
    const char *end = static_cast<const char *>(std::memchr(buffer.text, 0, sizeof buffer.text));
    const std::string got(buffer.text, end != nullptr ? static_cast<size_t>(end - buffer.text) : 0);
    if (got != want)
        verdict.Fail("the cell of line " + std::to_string(expected.line) + " reads " + Quoted(got) + " instead of " + Quoted(want));
    if (std::memcmp(buffer.before, untouched.before, sizeof buffer.before) != 0 ||
        std::memcmp(buffer.after, untouched.after, sizeof buffer.after) != 0)
        verdict.Fail("the render callback wrote outside the cell's buffer");
    // Counts the terminator: for a wanted text of 3 characters, bytes 4 to 1023 must still hold
    // the fill. The subtraction below is unsigned, so the model's text may have at most 1023
    // characters.
    const size_t used = want.size() + 1;
    if (std::memcmp(buffer.text + used, untouched.text + used, sizeof buffer.text - used) != 0)
        verdict.Fail("the render callback wrote past the cell's text");
}

// Every byte of a column record is the host's, but the four settings.
void CompareColumn(size_t index, const ColumnSettings &want, const ColumnRecord &got, Verdict &verdict) {
    // Built from the same index, hence the same seed, as the driver's record. The comparison
    // leaves out bytes 38 to 53, the four 4-byte pointers to the sub-records, whose addresses
    // always differ between the copies.
    const std::unique_ptr<ColumnRecord> expectedRecord = NewColumnRecord(index, want);
    const ColumnRecord &expected = *expectedRecord;
    // The sub-record pointers differ between the two copies: compare the
    // pointers' targets' bytes, and the column's own bytes but them.
    const bool same = std::memcmp(got.column, expected.column, 38) == 0 &&
                      std::memcmp(got.column + 54, expected.column + 54, sizeof got.column - 54) == 0 &&
                      std::memcmp(got.definition, expected.definition, sizeof got.definition) == 0 &&
                      std::memcmp(got.format, expected.format, sizeof got.format) == 0 &&
                      std::memcmp(got.style, expected.style, sizeof got.style) == 0 &&
                      std::memcmp(got.attributes, expected.attributes, sizeof got.attributes) == 0;
    // If both groups of four numbers in the message agree, the difference lies in some other byte
    // of the record.
    if (!same)
        verdict.Fail("column " + std::to_string(index) + " holds " + std::to_string(got.columnCode()) + " " +
                     std::to_string(got.formatFlags()) + " " + std::to_string(got.styleCode()) + " " +
                     std::to_string(got.attributeCode()) + " instead of " + std::to_string(want.columnCode) + " " +
                     std::to_string(want.formatFlags) + " " + std::to_string(want.styleCode) + " " +
                     std::to_string(want.attributeCode) + " (or other bytes of it were written)");
}

void CompareHeaders(const Expected &expected, const Observed &observed, Verdict &verdict) {
    // Entries are compared as addresses, not as texts: even an equal text at another address
    // counts as a write.
    for (int i = 0; i < HeaderEntries; ++i)
        if (i != StandinQuantityHeaderIndex && observed.headers[i] != observed.headerImage[i])
            verdict.Fail("header entry " + std::to_string(i) + " was written");
    const char *entry = observed.headers[StandinQuantityHeaderIndex];
    const char *hostHeader = observed.headerImage[StandinQuantityHeaderIndex];
    if (expected.headerTakenOver) {
        // The null test has to come first, because comparing a std::string with a null pointer is
        // undefined. The host's own pointer is refused here whatever text it holds.
        if (entry == nullptr || entry == hostHeader || PackHeader != entry)
            verdict.Fail("the quantity column's header is not the plug-in's while taken over");
    } else if (entry != hostHeader) {
        verdict.Fail("the quantity column's header entry is not the host's: " +
                     (entry != nullptr ? Quoted(entry) : std::string("null")));
    }
}

} // namespace

// Steps that are neither an event nor a render have no call to check and go straight to the checks
// of the host's state.
std::string Compare(const Expected &expected, const Observed &observed) {
    Verdict verdict;
    if (expected.call == Call::Event)
        CompareEvent(expected, observed, verdict);
    else if (expected.call == Call::Render)
        CompareRender(expected, observed, verdict);

    for (const std::string &fault : observed.hostFaults)
        verdict.Fail("the host noticed: " + fault);

    std::vector<std::string> shown;
    for (const ShownDialog &dialog : observed.dialogs) {
        if (dialog.kind != StandinDialogHostMessage || dialog.caption != ErrorCaption ||
            dialog.style != MessageStyleOfErrors)
            verdict.Fail("a dialog other than an error message: " + Quoted(dialog.text));
        // The text is added even when the dialog was of the wrong kind, so the list below shows
        // everything the user saw.
        shown.push_back(dialog.text);
    }
    // Number, order and bytes of the messages must all agree.
    if (shown != expected.messages) {
        std::string list;
        for (const std::string &text : shown)
            list += " " + Quoted(text);
        verdict.Fail("the messages shown were [" + list + " ] instead of " + std::to_string(expected.messages.size()));
    }

    if (observed.fieldText != expected.fieldText)
        verdict.Fail("the field holds " + Quoted(observed.fieldText) + " instead of " + Quoted(expected.fieldText));
    // Works both ways: a higher number means a block was not released, a lower one that a block
    // was released too early or never allocated.
    if (observed.liveBlocks != expected.liveBlocks)
        verdict.Fail("the host holds " + std::to_string(observed.liveBlocks) + " blocks of the plug-in's instead of " +
                     std::to_string(expected.liveBlocks));

    // Covers the earlier columns too, so a late write into a column no longer in use is noticed.
    // The shorter list bounds the loop; the size check after it reports unequal lengths.
    for (size_t i = 0; i < observed.columns.size() && i < expected.columns.size(); ++i)
        CompareColumn(i, expected.columns[i], *observed.columns[i], verdict);
    if (observed.columns.size() != expected.columns.size())
        verdict.Fail("the driver laid out " + std::to_string(observed.columns.size()) + " columns, the model " +
                     std::to_string(expected.columns.size()));
    CompareHeaders(expected, observed, verdict);

    if (!observed.documentsUnchanged)
        verdict.Fail("a document line was written");
    if (observed.keyHigh != expected.keyHigh || observed.keyLow != expected.keyLow)
        verdict.Fail("the host's current item key is " + std::to_string(observed.keyHigh) + "/" +
                     std::to_string(observed.keyLow));
    if (!observed.quantityFormatUnchanged)
        verdict.Fail("the quantity format record was written");
    // The driver has already worded this one; an empty text means that the checked tables kept
    // their bytes.
    if (!observed.tableWritten.empty())
        verdict.Fail(observed.tableWritten);
    return verdict.failure;
}

} // namespace print_model
