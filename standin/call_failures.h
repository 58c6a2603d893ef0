// Host calls that fail on the Nth try (StandinFailNthCall): each entry point
// that can fail asks CallFails first thing, once per call.
#pragma once

#include "standin/standin_control.h"

namespace standin {

// Counts the call and tells whether it is one that is to fail; a failing
// call is noted under the call log index that its entry comes at.
bool CallFails(StandinCallKind kind);
// No call fails, every count at zero: the host as at load.
void ResetCallFailures();
// Forgets which calls failed, with the call log whose indices they are.
void ForgetFailedCalls();

} // namespace standin
