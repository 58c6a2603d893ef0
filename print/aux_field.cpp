#include "print/aux_field.h"

#include "frame/host_api.h"
#include "print/cell_text.h"
#include "print/double_bits.h"
#include "print/host_records.h"
#include "print/number_text.h"
#include "print/print_texts.h"
#include "print/text_copy.h"

#include <cstdint>
#include <cstring>

namespace {

// The field's text from before the total was written.
constexpr int SavedAuxTextSize = 64;
char SavedAuxText[SavedAuxTextSize];

// The total's text as the plug-in wrote it, while it has not been taken out
// again. A field that no longer holds that text holds the user's or the
// host's, which is theirs to keep: it is neither put back nor overwritten by
// an older text.
bool TotalWritten;
char WrittenTotal[AuxTextLength + 1];
// The earlier total that the field held when the last one was written over
// it ("" for none): the host may not have stored the new one.
char EarlierTotal[AuxTextLength + 1];

// Whether the field still holds a total that the plug-in wrote into it.
bool AuxFieldHoldsOwnTotal(const char *field) {
    return TotalWritten && (std::strncmp(field, WrittenTotal, sizeof WrittenTotal) == 0 ||
                            (EarlierTotal[0] != '\0' && std::strncmp(field, EarlierTotal, sizeof EarlierTotal) == 0));
}

} // namespace

// The total's text replaces the field's, terminator included. A total too long
// for the field (only absurdly small factors lead there) would show a wrong
// number if cut, so the field shows that it does not fit instead; so does a
// total past the range of numbers, which no text of digits can show.
void WriteAuxTotal(char *field, const double &total) {
    if (!AuxFieldHoldsOwnTotal(field)) {
        std::strncpy(SavedAuxText, field, SavedAuxTextSize - 1);
        SavedAuxText[SavedAuxTextSize - 1] = '\0';
        EarlierTotal[0] = '\0';
    } else {
        std::strncpy(EarlierTotal, field, AuxTextLength);
        EarlierTotal[AuxTextLength] = '\0';
    }
    const uint64_t bits = BitsOf(total);
    char text[512];
    const size_t length = AppendFixedBits(text, sizeof text, 0, bits, PackageDecimals);
    if (IsFiniteBits(bits) && length <= static_cast<size_t>(AuxTextLength)) {
        std::memcpy(WrittenTotal, text, length + 1);
    } else {
        std::memset(WrittenTotal, '#', AuxTextLength);
        WrittenTotal[AuxTextLength] = '\0';
    }
    std::memcpy(field, WrittenTotal, std::strlen(WrittenTotal) + 1);
    TotalWritten = true;
}

void PutBackAuxText() {
    if (!TotalWritten)
        return;
    HostTable *auxTable = OpenTable(AuxiliaryRecordTable);
    if (auxTable == nullptr) {
        HostMessage(print_texts::ErrorCaption, print_texts::CleanupAuxTableFailed, MessageStylePlain);
        return;
    }
    ReadRecord(auxTable, ReadCurrentRecord);
    auto *aux = static_cast<AuxRecord *>(auxTable->recordBuffer);
    EditRecord(EditBegin, auxTable);
    if (AuxFieldHoldsOwnTotal(aux->uwagi1_40x1))
        CopyTextBounded(aux->uwagi1_40x1, SavedAuxText, AuxTextLength);
    EditRecord(EditStore, auxTable);
    // The edit's answers say nothing the plug-in may rely on: the record as
    // the host reads it now tells whether the text went back. A total the
    // host did not take out stays outstanding, so that the next printout
    // puts back the text from before it instead of saving it as the field's.
    ReadRecord(auxTable, ReadCurrentRecord);
    TotalWritten = AuxFieldHoldsOwnTotal(aux->uwagi1_40x1);
}
