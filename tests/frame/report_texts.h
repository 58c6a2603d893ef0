// The texts of a missing entry's report and of the notices that refuse a
// host, as the tests expect them.
#pragma once

#include "standin/mazovia.h"

#include <windows.h>

#include <cstdint>
#include <string>

// The executable's file name as GetModuleFileNameA gives it.
inline std::string ExecutableFileName() {
    char name[MAX_PATH + 1] = {};
    GetModuleFileNameA(nullptr, name, sizeof name - 1);
    return name;
}

// The notices with which registration refuses a host (ASCII, the same in
// every code page).
inline const std::string HostTooOld = "Wtyczka wymaga nowszego programu!";
inline const std::string PluginTooOld = "Program wymaga nowszej wtyczki!";

inline constexpr char HostDialogCaption[] = "Powa\xa7ny b\x92\x86" "d wtyczki"; // Mazovia, as stored
inline constexpr int32_t GoOnStyle = 0x700c0;

// The system box that reports a missing HostMessage.
inline constexpr char SystemBoxCaption[] = "POWA\xaf" "NY B\xa3\xa5" "D WTYCZKI"; // code page 1250
inline constexpr uint32_t SystemBoxStyle = 0x2012; // Abort, Retry, Ignore; error icon; task-modal

// The report's text with its arguments and spaces in place of the highlight
// marks, in the host's character set (Mazovia), as the plug-in composes it.
inline std::string UnconvertedReportText(const std::string &module, uint32_t entry) {
    return "W module  " + module + " \nbrak wpisu  " + std::to_string(entry) +
           " \nWywo\x92" "ano z wtyczki  Opakowania zbiorcze na wydruku faktury .\n\n"
           "B\x92\x86" "d ten mo\xa7" "na zignorowa\x8d lecz dalsza praca\n"
           "programu w tych warunkach mo\xa7" "e by\x8d niebezpieczna.\n\n"
           "Konieczna jest aktualizacja programu!";
}

// The same text in code page 1250, as the stand-in's ConvertText(.., 1, 3)
// makes it.
inline std::string ConvertedReportText(const std::string &module, uint32_t entry) {
    std::string text = UnconvertedReportText(module, entry);
    for (char &byte : text)
        byte = static_cast<char>(MazoviaToCp1250(static_cast<uint8_t>(byte)));
    return text;
}
