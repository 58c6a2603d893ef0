// Texts of the plug-in frame, in the host's character set (Mazovia code page).
#pragma once

#include "frame/plugin_title.h" // PluginTitle, from frame/plugin_title.txt

namespace frame_texts {

static_assert(sizeof(PluginTitle) == 39, "38 characters and the terminator");

inline constexpr char HostModuleName[] = "VELTRA";
inline constexpr char SalesTableDisplayName[] = "tabPelm_dok";
inline constexpr char EarliestHostBuildDate[] = "Jan 22 2009";

inline constexpr char HostTooOld[] = "Wtyczka wymaga nowszego programu!";
inline constexpr char PluginTooOld[] = "Program wymaga nowszej wtyczki!";

inline constexpr char StopCaption[] = "STOP!";
inline constexpr char TableVersionMismatch[] =
    "Wersje tabeli \x02%s\x01 w programie i we wtyczce\n"
    "nie pasuj\x86 do siebie (WT:%d, SB:%d)!\n\n\n"
    "Wtyczka \x02%s\x01\n"
    "NIE zostanie za\x92" "adowana!";

// The report of a host entry that the host lacks: the module's file name, the
// missing entry, the plug-in's title.
inline constexpr char MissingEntryTemplate[] =
    "W module \x02%s\x01\n"
    "brak wpisu \x02%s\x01\n"
    "Wywo\x92" "ano z wtyczki \x02%s\x01.\n\n"
    "B\x92\x86" "d ten mo\xa7na zignorowa\x8d lecz dalsza praca\n"
    "programu w tych warunkach mo\xa7" "e by\x8d niebezpieczna.\n\n"
    "Konieczna jest aktualizacja programu!";
static_assert(sizeof(MissingEntryTemplate) - 1 == 188, "the template's 188 characters");
inline constexpr char UnknownModule[] = "<nieznany>";
inline constexpr char MissingEntryCaption[] = "Powa\xa7ny b\x92\x86" "d wtyczki";
inline constexpr char MissingEntrySystemCaption[] = "POWA\xa1NY B\x9c\x8f" "D WTYCZKI";

} // namespace frame_texts
