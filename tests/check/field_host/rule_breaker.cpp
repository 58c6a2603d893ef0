// A plug-in of the tests' own that takes the quantity column over as the
// real one does and breaks one rule of the host's, the one that the
// environment variable FIELD_HOST_BREACH names (hosts_catch_breaches.cmake
// lists them with the fault that each host must give). The record offsets
// come from the host's layouts.
#include "host/host_core.h"

#include <windows.h>

#include <cstddef>
#include <cstdint>
#include <cstring>

namespace {

template <typename Function>
Function Host(int ordinal) {
    return reinterpret_cast<Function>(
        reinterpret_cast<void (*)()>(GetProcAddress(GetModuleHandleA("VELTRA"), MAKEINTRESOURCEA(ordinal))));
}

TableObject *OpenTable(int32_t number) { return Host<TableObject *(__stdcall *)(int32_t)>(52256)(number); }
int32_t ReadRecord(TableObject *table) { return Host<int32_t(__stdcall *)(TableObject *, int32_t)>(52465)(table, 255); }
int32_t EditRecord(int32_t mode, TableObject *table) {
    return Host<int32_t(__stdcall *)(int32_t, TableObject *)>(52466)(mode, table);
}
int16_t *ItemKeyLow() { return Host<int16_t *(__stdcall *)()>(52265)(); }
int16_t *ItemKeyHigh() { return Host<int16_t *(__stdcall *)()>(52266)(); }
int32_t LoadItem() { return Host<int32_t(__stdcall *)(int32_t, int32_t)>(52412)(-1, 0); }
// The double as its bits, so that no NaN passes through the x87 stack on the way.
double RoundValue(uint64_t bits) { return Host<double(__stdcall *)(uint64_t, int32_t)>(52179)(bits, 1); }

TableObject *salesTable;
EventCallback savedCallback;
int16_t savedColumnCode;
char breach[32];
uint8_t lineByteBefore;

bool Breach(const char *name) { return std::strcmp(breach, name) == 0; }

constexpr size_t ColumnCodeAt = offsetof(PrintColumnRecord, columnCode);
constexpr size_t AuxFieldAt = offsetof(AuxiliaryRecord, uwagi1_40x1);
constexpr size_t AuxFieldEnd = offsetof(AuxiliaryRecord, uwagi2_40x1);
constexpr size_t LineOwnByteAt = offsetof(SalesLine, ownBytes1);

int32_t __stdcall Render(int32_t, void *, char *text, uint32_t) {
    std::memset(text, 'x', StandinRenderBufferBytes);
    return 0;
}

void WriteWide(int16_t *cell) {
    const int32_t wide = 5;
    std::memcpy(cell, &wide, sizeof wide);
}

void AtBegin(uint8_t *column, SalesLine **lines) {
    if (Breach("render_overrun")) {
        *Host<RenderCallback *(__stdcall *)()>(41600)() = &Render;
        const int16_t byCallback = StandinRenderedByCallback;
        std::memcpy(column + ColumnCodeAt, &byCallback, 2);
    } else if (Breach("column_byte")) {
        column[ColumnCodeAt - 1] ^= 1;
    } else if (Breach("aux_past_field")) {
        TableObject *table = OpenTable(StandinAuxiliaryTable);
        ReadRecord(table);
        EditRecord(-1, table);
        char *record = reinterpret_cast<char *>(table->recordBuffer);
        std::memcpy(record + AuxFieldAt, "0000000000000000000000000000000000001.25", AuxTextLength + 1);
        record[AuxFieldEnd] = '#';
        EditRecord(1, table);
    } else if (Breach("sales_record")) {
        salesTable->recordBuffer[17] ^= 1;
    } else if (Breach("line_put_back")) {
        uint8_t &own = reinterpret_cast<uint8_t *>(lines[0])[LineOwnByteAt];
        lineByteBefore = own;
        own ^= 1;
    } else if (Breach("key_low_wide")) {
        WriteWide(ItemKeyLow());
    } else if (Breach("key_high_wide")) {
        WriteWide(ItemKeyHigh());
    } else if (Breach("item_buffer_hidden")) {
        // Damaged now, filled afresh by LoadItem at the end of the print.
        reinterpret_cast<uint8_t *>(OpenTable(StandinStockItemTable)->recordBuffer)[1] ^= 1;
    } else if (Breach("round_plus_infinity")) {
        RoundValue(0x7FF0000000000000ull);
    } else if (Breach("round_minus_infinity")) {
        RoundValue(0xFFF0000000000000ull);
    } else if (Breach("round_nan")) {
        RoundValue(0x7FF8000000000000ull);
    } else if (Breach("round_two_to_63")) {
        RoundValue(0x43E0000000000000ull);
    } else if (Breach("round_minus_1e19")) {
        RoundValue(0xC3E158E460913D00ull);
    }
}

void AtEnd(SalesLine **lines) {
    if (Breach("line_put_back") && lines != nullptr)
        reinterpret_cast<uint8_t *>(lines[0])[LineOwnByteAt] = lineByteBefore;
    if (Breach("item_buffer_hidden")) {
        *ItemKeyHigh() = 1;
        *ItemKeyLow() = 101;
        LoadItem();
    }
}

SalesLine **printLines;

int32_t __stdcall OnEvent(int32_t event, uint32_t a2, int32_t *a3, SalesLine **a4, uint32_t a5,
                          PrintColumnRecord *record, uint32_t a7, uint32_t a8, uint32_t a9, uint32_t a10,
                          uint32_t a11) {
    auto *column = reinterpret_cast<uint8_t *>(record);
    if (event == StandinPrintBeginEvent) {
        std::memcpy(&savedColumnCode, column + ColumnCodeAt, 2);
        printLines = a4;
        AtBegin(column, printLines);
    } else if (event == StandinPrintEndEvent) {
        std::memcpy(column + ColumnCodeAt, &savedColumnCode, 2);
        AtEnd(printLines);
    }
    const int32_t result = savedCallback(event, a2, a3, a4, a5, record, a7, a8, a9, a10, a11);
    if (event == StandinPrintBeginEvent && Breach("control_word")) {
        const uint16_t extended = 0x037F;
        __asm__ volatile("fldcw %0" : : "m"(extended));
    } else if (event == StandinPrintBeginEvent && Breach("sticky_flag")) {
        const int32_t three = 3;
        __asm__ volatile("fld1\n\tfidivl %0\n\tfstp %%st(0)" : : "m"(three));
    } else if (event == StandinPrintBeginEvent && Breach("stack_fault_flag")) {
        // The stack fault's flag alone, as no arithmetic leaves it.
        uint32_t environment[7];
        __asm__ volatile("fnstenv %0" : "=m"(environment));
        environment[1] |= 0x40;
        __asm__ volatile("fldenv %0" : : "m"(environment));
    } else if (event == StandinPrintBeginEvent && Breach("fpu_stack")) {
        __asm__ volatile("fld1");
    } else if (event == StandinPrintBeginEvent && Breach("tags_changed")) {
        // A register left valid, with the top back where it was.
        __asm__ volatile("fld1\n\tfincstp");
    }
    return result;
}

} // namespace

// PluginEntry removes no argument bytes (the stub below) while this is set.
extern "C" int32_t ruleBreakerKeepsArguments = 0;

extern "C" int32_t __cdecl PluginEntryBody(void *query, char *title) {
    if (query == nullptr) {
        salesTable->callback = savedCallback;
        return 0;
    }
    if (GetEnvironmentVariableA("FIELD_HOST_BREACH", breach, sizeof breach) == 0)
        breach[0] = '\0';
    ruleBreakerKeepsArguments = Breach("entry_bytes");
    if (title != nullptr)
        std::strcpy(title, Breach("title_overrun")
                               ? "Rule breaker, with a title far longer than any host's buffer for it"
                               : "Rule breaker");
    salesTable = OpenTable(StandinSalesTable);
    savedCallback = salesTable->callback;
    salesTable->callback = &OnEvent;
    return 0;
}

// PluginEntry(query, title), __stdcall, that may leave its arguments on the
// stack as a __cdecl function would.
__asm__(".globl _PluginEntry@8\n"
        "_PluginEntry@8:\n"
        "    pushl 8(%esp)\n"
        "    pushl 8(%esp)\n"
        "    call _PluginEntryBody\n"
        "    addl $8, %esp\n"
        "    cmpl $0, _ruleBreakerKeepsArguments\n"
        "    jne 1f\n"
        "    ret $8\n"
        "1:  ret\n");
