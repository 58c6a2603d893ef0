// Texts of the print augmentation, in the host's character set (Mazovia code
// page).
#pragma once

namespace print_texts {

inline constexpr char ErrorCaption[] = "B\x92\x86" "d";

inline constexpr char AuxTableFailed[] = "B\x92\x86" "d operacji dyskowej w ObliczIloscOpakowanZbiorczych!";
inline constexpr char ItemTableFailed[] =
    "B\x92\x86" "d nr 1 operacji dyskowej w ObliczIloscOpakowanZbiorczych!";
inline constexpr char AllocationFailed[] =
    "B\x92\x86" "d rezerwowania pami\x91" "ci w ObliczIloscOpakowanZbiorczych!";
inline constexpr char CleanupAuxTableFailed[] = "B\x92\x86" "d operacji dyskowej w ZwolnijDane!";

// The quantity column's header while the plug-in renders it.
inline constexpr char QuantityPackHeader[] = "Ilo\x9e\x8d/Opak.";

} // namespace print_texts
