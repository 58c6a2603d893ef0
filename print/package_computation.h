// The document's bulk packages: the factor of each line's stock item, kept in
// the factor table for the cells, and the document's total, which stands in
// the auxiliary field uwagi1_40x1 while the document prints.
#pragma once

#include "print/host_records.h"

#include <cstdint>

int32_t ObliczIloscOpakowanZbiorczych(DocLine **lines, int32_t lineCount);
