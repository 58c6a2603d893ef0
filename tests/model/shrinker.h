// Shrinking a failing sequence to a shorter one that still fails.
#pragma once

#include "tests/model/print_sequence.h"

#include <functional>
#include <string>

namespace print_model {

// What running a sequence gives: "" when it held, else its failure.
using SequenceRun = std::function<std::string(const Sequence &)>;

// Whole runs of steps left out, then single steps, then document lines, then
// faults, new columns and the host's x87 mode made plain, for as long as any
// of it leaves a sequence that still fails. failure becomes the shrunk one's,
// runs counts the sequences tried.
Sequence Shrink(Sequence sequence, const SequenceRun &run, std::string &failure, int &runs);

} // namespace print_model
