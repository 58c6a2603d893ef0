// The printout's quantity column while the plug-in renders it: units and bulk
// packages in each cell, under the header "Ilość/Opak.".
#pragma once

#include "frame/frame.h"
#include "print/host_records.h"

#include <cstdint>

// The column's settings from before the take-over, and whether the column is
// taken over now. While it is, each setting that still holds the take-over
// value (and the header entry that still points to the plug-in's header) is
// the plug-in's own; any other value there is the host's.
struct ColumnState {
    uint8_t styleCode;      // the column's print style (style record, low byte)
    int16_t formatFlags;    // how the host formats the column's cells itself
    int16_t columnCode;     // what the column shows; TakenOverColumnCode renders by callback
    uint8_t attributeCode;  // the column's print attributes
    const char *headerText; // the header array's entry for the column, as the host had it
    bool takenOver;         // the column is the plug-in's until printing ends
};
extern ColumnState SavedColumnState;

void TakeOverQuantityColumn(PrintColumn *column);
// Puts back each setting and the header that still holds the plug-in's value.
void GiveQuantityColumnBack(PrintColumn *column);
extern "C" int32_t __stdcall RenderQuantityCell(int32_t request, void *field, char *text, uint32_t unused);

// The take-over values and the cell requests the host makes.
enum : int32_t {
    TakenOverColumnCode = 10,
    TakenOverFormatFlags = 0x6000,
    TakenOverAttributeCode = 16,
    CellRequestKind = 1,
    CellRequestStyle = 2,
    CellRequestText = 4,
    CellKindAnswer = 4,
    CellStyleAnswer = QuantityStyleSecond << 16 | QuantityStyleFirst, // 0xa0009
    CellTextBufferSize = 1024,
};
