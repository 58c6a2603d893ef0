// Sizes, terminator included, of the local buffers in which the plug-in puts
// together the texts it shows the user. Each is larger than its text needs.
//
// Plain standard C++, for the fuzz build too.
#pragma once

#include <cstddef>
#include <cstdint>

// The install notice: the plug-in's title, and the dialog text made from it.
inline constexpr size_t NoticeTitleBufferSize = 308;
inline constexpr size_t NoticeTextBufferSize = 304;

// The report of a missing host entry: the main module's file name (the size
// handed to the platform), the plug-in's title, the entry's ordinal in
// decimal, the message, and the caption of the system's message box.
inline constexpr uint32_t ReportModuleNameBufferSize = 300;
inline constexpr size_t ReportTitleBufferSize = 108;
inline constexpr size_t ReportOrdinalTextBufferSize = 104;
inline constexpr size_t MissingEntryMessageSize = 508;
inline constexpr size_t ReportCaptionBufferSize = 104;
