/*
 * Gathers facts about Windows, the processor and msvcrt.dll and sends them straight to the report
 * through ReportLine, under one heading and in a fixed order. ReportSupportFacts drives the
 * helpers, which share no state. A fact that cannot be had gets a line of its own or is left out,
 * so the later ones still follow. Only the presence of msvcrt.dll goes back to the caller.
 */
#include "check/support_facts.h"

#include "check/check_texts.h"
#include "check/processor.h"
#include "check/report.h"

#include <windows.h>

static const char *WindowsName(int nine_x, unsigned major, unsigned minor) {
    if (nine_x)
        return major == 4 && minor == 0 ? TEXT_NAME_WINDOWS_95
             : major == 4 && minor == 10 ? TEXT_NAME_WINDOWS_98
             : major == 4 && minor == 90 ? TEXT_NAME_WINDOWS_ME
                                         : TEXT_NAME_WINDOWS_OTHER;
    static const struct { unsigned char major, minor; const char *name; } nt[] = {
        {4, 0, TEXT_NAME_WINDOWS_NT4}, {5, 0, TEXT_NAME_WINDOWS_2000}, {5, 1, TEXT_NAME_WINDOWS_XP},
        {5, 2, TEXT_NAME_WINDOWS_2003}, {6, 0, TEXT_NAME_WINDOWS_VISTA}, {6, 1, TEXT_NAME_WINDOWS_7},
        {6, 2, TEXT_NAME_WINDOWS_8}, {6, 3, TEXT_NAME_WINDOWS_81}, {10, 0, TEXT_NAME_WINDOWS_10}};
    // Both numbers must match exactly, so a version that the table lacks falls through to the
    // general name.
    for (unsigned i = 0; i < sizeof nt / sizeof nt[0]; ++i)
        if (nt[i].major == major && nt[i].minor == minor)
            return nt[i].name;
    return TEXT_NAME_WINDOWS_OTHER;
}

static void ReportWindows(void) {
    const DWORD version = GetVersion();
    // The lowest byte is the major version and the next the minor: 0x0A280105 is 5.1, with build
    // 0x0A28 = 2600 in the high word. The top bit marks the 9x family, for which the high word is
    // not reported as a build.
    const unsigned major = LOBYTE(LOWORD(version)), minor = HIBYTE(LOWORD(version));
    const int nine_x = (version & 0x80000000) != 0;
    if (nine_x)
        ReportLine(TEXT_WINDOWS_9X, major, minor, WindowsName(1, major, minor), version);
    else
        ReportLine(TEXT_WINDOWS_NT, major, minor, HIWORD(version), WindowsName(0, major, minor), version);
}

static void ReportProcessor(void) {
    if (!HasCpuid()) {
        ReportLine(TEXT_NO_CPUID);
        return;
    }
    uint32_t r[4];
    char vendor[13];
    Cpuid(0, r);
    const uint32_t highest = r[0];
    const uint32_t order[3] = {r[1], r[3], r[2]}; // ebx, edx, ecx spell the maker
    for (unsigned i = 0; i < 12; ++i)
        vendor[i] = (char)(order[i / 4] >> (8 * (i % 4)));
    vendor[12] = '\0';
    unsigned family = 0, model = 0, stepping = 0;
    // Leaf 1 is asked for only when leaf 0 names it as available; otherwise the three numbers stay
    // 0.
    if (highest >= 1) {
        Cpuid(1, r);
        family = (r[0] >> 8) & 0xF;
        model = (r[0] >> 4) & 0xF;
        stepping = r[0] & 0xF;
        // The extended fields are added in: 0x000306C3 gives family 6 and model 12 + (3 << 4) =
        // 60, 0x00A20F10 gives family 15 + 10 = 25 and model 1 + (2 << 4) = 33.
        if (family == 0xF)
            family += (r[0] >> 20) & 0xFF;
        if (family >= 6)
            model += ((r[0] >> 16) & 0xF) << 4;
    }
    ReportLine(TEXT_CPU, vendor, family, model, stepping);
    Cpuid(0x80000000u, r);
    // A processor without extended leaves may answer with unrelated data, hence the upper bound as
    // well. The name takes three leaves of 16 bytes, 48 in all, plus the end.
    if (r[0] >= 0x80000004u && r[0] < 0x8000FFFFu) {
        char name[49];
        for (unsigned leaf = 0; leaf < 3; ++leaf) {
            Cpuid(0x80000002u + leaf, r);
            for (unsigned i = 0; i < 16; ++i)
                name[16 * leaf + i] = (char)(r[i / 4] >> (8 * (i % 4)));
        }
        name[48] = '\0';
        char *shown = name;
        while (*shown == ' ')
            ++shown;
        for (char *c = shown; *c; ++c)
            if ((unsigned char)*c < 0x20 || (unsigned char)*c > 0x7E)
                *c = '?';
        if (*shown)
            ReportLine(TEXT_CPU_NAME, shown);
    }
}

// The version resource read as data, which every Windows can do without
// version.dll: the fixed part starts with the signature 0xFEEF04BD, after the
// block's header and its key, on a 32-bit boundary.
static int ReadFileVersion(HMODULE module, unsigned parts[4]) {
    HRSRC found = FindResourceA(module, MAKEINTRESOURCEA(1), MAKEINTRESOURCEA(16));
    if (!found)
        return 0;
    const DWORD size = SizeofResource(module, found);
    HGLOBAL loaded = LoadResource(module, found);
    const unsigned char *bytes = loaded ? (const unsigned char *)LockResource(loaded) : NULL;
    if (!bytes)
        return 0;
    // The fixed part is 52 bytes long, so a match this close to the end still lies wholly inside
    // the resource.
    for (DWORD at = 0; at + 52 <= size; at += 4) {
        const DWORD *words = (const DWORD *)(bytes + at);
        if (words[0] == 0xFEEF04BDu) {
            // Version 7.0.2600.5512 is stored as 0x00070000 and 0x0A281588.
            parts[0] = HIWORD(words[2]);
            parts[1] = LOWORD(words[2]);
            parts[2] = HIWORD(words[3]);
            parts[3] = LOWORD(words[3]);
            return 1;
        }
    }
    return 0;
}

static int ReportMsvcrt(void) {
    // As data, so that nothing of it runs in this process: the check must
    // start without it.
    HMODULE module = LoadLibraryExA("msvcrt.dll", NULL, LOAD_LIBRARY_AS_DATAFILE);
    if (!module) {
        ReportLine(TEXT_MSVCRT_MISSING);
        return 0;
    }
    unsigned parts[4];
    if (ReadFileVersion(module, parts))
        ReportLine(TEXT_MSVCRT_VERSION, parts[0], parts[1], parts[2], parts[3]);
    else
        ReportLine(TEXT_MSVCRT_NO_VERSION);
    FreeLibrary(module);
    return 1;
}

int ReportSupportFacts(unsigned start_fpu_word) {
    ReportLine(TEXT_FACTS_SECTION);
    ReportWindows();
    ReportProcessor();
    const int msvcrt = ReportMsvcrt();
    ReportLine(TEXT_FPU_AT_START, start_fpu_word);
    return msvcrt;
}
