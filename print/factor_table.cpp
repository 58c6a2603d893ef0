#include "print/factor_table.h"

#include "frame/host_api.h"
#include "print/factor_index.h"

FactorTable PackageFactorTable;

void IndexPackageFactorTable() { IndexPackageFactors(PackageFactorTable); }

void EmptyPackageFactorTable() {
    ReleaseFactorIndex();
    if (PackageFactorTable.entries != nullptr)
        HostFree(PackageFactorTable.entries);
    PackageFactorTable = FactorTable{};
}

const PackageFactor *FindPackageFactorEntry(int16_t itemKeyHigh, int16_t itemKeyLow) {
    const PackageFactor *entry = nullptr;
    if (FindIndexedFactor(PackageFactorTable, itemKeyHigh, itemKeyLow, entry))
        return entry;
    // Without an index (no entries, or no memory for it) the first entry of
    // the key is the first one a scan meets.
    for (int32_t i = 0; i < PackageFactorTable.count; ++i) {
        const PackageFactor &candidate = PackageFactorTable.entries[i];
        if (candidate.itemKeyHigh == itemKeyHigh && candidate.itemKeyLow == itemKeyLow)
            return &candidate;
    }
    return nullptr;
}

double FindPackageFactor(int16_t itemKeyHigh, int16_t itemKeyLow) {
    const PackageFactor *entry = FindPackageFactorEntry(itemKeyHigh, itemKeyLow);
    return entry != nullptr ? entry->unitsPerPackage : 0.0;
}
