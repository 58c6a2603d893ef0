// A plug-in of the tests' own that takes the quantity column over as the
// real one does and breaks one rule of the host's, the one that the
// environment variable FIELD_HOST_BREACH names:
//   aux_past_field   writes uwagi1_40x1 inside its edit, and one byte past it
//   column_byte      changes a byte of the print column that is the host's
//   control_word     returns from the print event with another x87 control word
//   sticky_flag      returns from the print event with the precision flag set
//   fpu_stack        returns from the print event with a value left on the x87 stack
//   render_overrun   writes a cell's text over the host's whole 1024-byte buffer
//   title_overrun    writes a title of 67 characters into the host's buffer of 64
#include <windows.h>

#include <cstdint>
#include <cstring>

namespace {

using EventCallback = int32_t(__stdcall *)(int32_t, uint32_t, uint32_t, uint32_t, uint32_t, uint8_t *, uint32_t,
                                           uint32_t, uint32_t, uint32_t, uint32_t);
using RenderCallback = int32_t(__stdcall *)(int32_t, void *, char *, uint32_t);

template <typename Function>
Function Host(int ordinal) {
    return reinterpret_cast<Function>(
        reinterpret_cast<void (*)()>(GetProcAddress(GetModuleHandleA("VELTRA"), MAKEINTRESOURCEA(ordinal))));
}

uint8_t *salesTable;
EventCallback savedCallback;
int16_t savedColumnCode;
char breach[32];

bool Breach(const char *name) { return std::strcmp(breach, name) == 0; }

int32_t __stdcall Render(int32_t, void *, char *text, uint32_t) {
    std::memset(text, 'x', 1024);
    return 0;
}

int32_t __stdcall OnEvent(int32_t event, uint32_t a2, uint32_t a3, uint32_t a4, uint32_t a5, uint8_t *column,
                          uint32_t a7, uint32_t a8, uint32_t a9, uint32_t a10, uint32_t a11) {
    if (event == 2009) {
        std::memcpy(&savedColumnCode, column + 30, 2);
        if (Breach("render_overrun")) {
            *Host<RenderCallback *(__stdcall *)()>(41600)() = &Render;
            const int16_t byCallback = 10;
            std::memcpy(column + 30, &byCallback, 2);
        } else if (Breach("column_byte")) {
            column[29] ^= 1;
        } else if (Breach("aux_past_field")) {
            auto *table = Host<uint8_t *(__stdcall *)(int32_t)>(52256)(62);
            Host<int32_t(__stdcall *)(void *, int32_t)>(52465)(table, 255);
            Host<int32_t(__stdcall *)(int32_t, void *)>(52466)(-1, table);
            char *record = *reinterpret_cast<char **>(table + 8);
            std::memcpy(record + 63, "0000000000000000000000000000000000001.25", 41);
            record[104] = '#';
            Host<int32_t(__stdcall *)(int32_t, void *)>(52466)(1, table);
        }
    } else if (event == 2013) {
        std::memcpy(column + 30, &savedColumnCode, 2);
    }
    const int32_t result = savedCallback(event, a2, a3, a4, a5, column, a7, a8, a9, a10, a11);
    if (event == 2009 && Breach("control_word")) {
        const uint16_t extended = 0x037F;
        __asm__ volatile("fldcw %0" : : "m"(extended));
    } else if (event == 2009 && Breach("sticky_flag")) {
        const int32_t three = 3;
        __asm__ volatile("fld1\n\tfidivl %0\n\tfstp %%st(0)" : : "m"(three));
    } else if (event == 2009 && Breach("fpu_stack")) {
        __asm__ volatile("fld1");
    }
    return result;
}

} // namespace

extern "C" int32_t __stdcall PluginEntry(void *query, char *title) {
    if (query == nullptr) {
        *reinterpret_cast<EventCallback *>(salesTable + 0x68) = savedCallback;
        return 0;
    }
    if (GetEnvironmentVariableA("FIELD_HOST_BREACH", breach, sizeof breach) == 0)
        breach[0] = '\0';
    if (title != nullptr)
        std::strcpy(title, Breach("title_overrun")
                               ? "Rule breaker, with a title far longer than any host's buffer for it"
                               : "Rule breaker");
    salesTable = Host<uint8_t *(__stdcall *)(int32_t)>(52256)(45);
    savedCallback = *reinterpret_cast<EventCallback *>(salesTable + 0x68);
    *reinterpret_cast<EventCallback *>(salesTable + 0x68) = &OnEvent;
    return 0;
}
