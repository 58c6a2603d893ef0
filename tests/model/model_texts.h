// The texts and fixed values the reference model holds the plug-in to, the
// texts as the bytes the user sees (Mazovia code page).
#pragma once

#include "host/host_layout.h"
#include "standin/standin_control.h"

#include <cstdint>
#include <string>

namespace print_model {

inline const std::string ErrorCaption = "B\x92\x86" "d";
inline const std::string BeginAuxMessage = ErrorCaption + " operacji dyskowej w ObliczIloscOpakowanZbiorczych!";
inline const std::string BeginItemMessage = ErrorCaption + " nr 1 operacji dyskowej w ObliczIloscOpakowanZbiorczych!";
inline const std::string BeginMemoryMessage =
    ErrorCaption + " rezerwowania pami\x91" "ci w ObliczIloscOpakowanZbiorczych!";
inline const std::string EndAuxMessage = ErrorCaption + " operacji dyskowej w ZwolnijDane!";
inline const std::string PackHeader = "Ilo\x9e\x8d/Opak.";

inline constexpr int32_t MessageStyleOfErrors = 1;
inline constexpr int FieldChars = static_cast<int>(AuxTextLength);
inline constexpr int CellBufferBytes = 1024; // the host's buffer for a cell's text
inline constexpr int32_t OwnCallbackAnswer = StandinDefaultEventResult;

} // namespace print_model
