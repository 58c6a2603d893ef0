// Putting back what the start of a printout changed, when the printout ends.
#pragma once

#include "print/host_records.h"

void ZwolnijDane(PrintColumn *column);
