// The message of the report of a missing host entry, composed apart from the
// platform and the host so that it can be built and checked on its own.
//
// Plain standard C++: no platform headers, no host calls.
#pragma once

#include "frame/text_buffer_sizes.h"

#include <cstdint>

// Fills message (MissingEntryMessageSize bytes) from the report's template
// with the module text, the entry's ordinal in decimal and the plug-in's
// title, and turns every highlight mark (0x01, 0x02) into a space. A module
// text too long for the message keeps its end behind "...": the file name
// says more than the folders above it. Whatever the texts' lengths, nothing is
// written past the buffer.
void ComposeMissingEntryMessage(char *message, const char *moduleText, uint32_t entry, const char *title);
