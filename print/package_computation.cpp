// Computing the document's bulk packages when printing begins.
#include "print/package_computation.h"

#include "frame/host_api.h"
#include "print/aux_field.h"
#include "print/factor_table.h"
#include "print/host_double_calls.h"
#include "print/number_text.h"
#include "print/package_arithmetic.h"
#include "print/print_texts.h"

#include <cstring>

namespace {

int32_t Fail(const char *text) {
    HostMessage(print_texts::ErrorCaption, text, MessageStylePlain);
    return 0;
}

} // namespace

int32_t ObliczIloscOpakowanZbiorczych(DocLine **lines, int32_t lineCount) {
    HostTable *auxTable = OpenTable(AuxiliaryRecordTable);
    if (auxTable == nullptr)
        return Fail(print_texts::AuxTableFailed);
    ReadRecord(auxTable, ReadCurrentRecord);
    auto *aux = static_cast<AuxRecord *>(auxTable->recordBuffer);

    HostTable *itemTable = OpenTable(StockItemTable);
    if (itemTable == nullptr)
        return Fail(print_texts::ItemTableFailed);
    ReadRecord(itemTable, ReadCurrentRecord);
    auto *item = static_cast<const ItemRecord *>(itemTable->recordBuffer);
    ReadRecord(auxTable, ReadCurrentRecord);

    EmptyPackageFactorTable();
    // A count whose block size does not fit 32 bits would wrap to a small
    // block that the loop then overruns: it counts as an allocation failure.
    const uint64_t bytes = static_cast<uint64_t>(lineCount) * sizeof(PackageFactor);
    void *block = lineCount < 0 || bytes > UINT32_MAX ? nullptr : HostAlloc(static_cast<uint32_t>(bytes));
    if (block == nullptr)
        return Fail(print_texts::AllocationFailed);
    PackageFactorTable.entries = static_cast<PackageFactor *>(block);
    PackageFactorTable.capacity = lineCount;
    PackageFactorTable.count = 0;

    // The host's current item key is kept and put back afterwards. Without
    // its key cells (entries the host lacks) no item can be selected, and
    // every line goes without packages.
    int16_t *keptLowCell = ItemKeyLow();
    int16_t *keptHighCell = ItemKeyHigh();
    const bool canSelect = keptLowCell != nullptr && keptHighCell != nullptr;
    const int16_t keptLow = canSelect ? *keptLowCell : 0;
    const int16_t keptHigh = canSelect ? *keptHighCell : 0;

    double total = 0.0;
    PendingPackages pending;
    pending.count = 0;
    for (int32_t i = 0; canSelect && i < lineCount; ++i) {
        const DocLine &line = *lines[i];
        if (line.itemKeyHigh == 0)
            continue;
        *ItemKeyHigh() = line.itemKeyHigh;
        *ItemKeyLow() = line.itemKeyLow;
        if (LoadItem(-1, 0) == 0)
            continue;
        if (item->tillShortName[0] == '\0')
            continue;
        // The factor goes from the text to the host and into the table as
        // bits: only the addition, in the plug-in's mode, loads it.
        const uint64_t factorBits = ReadFactorBits(item->tillShortName);
        if (IsUsableBits(factorBits, RoundThousandths) == 0)
            continue;
        PackageFactor &entry = PackageFactorTable.entries[PackageFactorTable.count++];
        std::memcpy(&entry.unitsPerPackage, &factorBits, sizeof factorBits);
        entry.itemKeyHigh = line.itemKeyHigh;
        entry.itemKeyLow = line.itemKeyLow;
        AddLinePackages(total, pending, line.quantity, entry.unitsPerPackage);
    }
    AddPendingPackages(total, pending);

    IndexPackageFactorTable();

    EditRecord(EditBegin, auxTable);
    WriteAuxTotal(aux->uwagi1_40x1, total);
    EditRecord(EditStore, auxTable);

    if (canSelect) {
        *ItemKeyLow() = keptLow;
        *ItemKeyHigh() = keptHigh;
    }
    return 1;
}
