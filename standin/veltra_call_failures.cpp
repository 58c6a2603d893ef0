#include "standin/call_failures.h"

#include "standin/veltra_state.h"

#include <vector>

using namespace standin;

namespace {

struct KindFailure {
    int32_t calls = 0;  // since the kind was last armed
    int32_t failAt = 0; // 0: no call fails
    bool fromThenOn = false;
};

KindFailure kinds[StandinCallKindCount];

// The host resets itself while it loads, perhaps before this file's statics
// are built: the list is built at its first use.
std::vector<int32_t> &FailedCalls() {
    static std::vector<int32_t> calls;
    return calls;
}

bool KnownKind(int32_t kind) { return kind >= 0 && kind < StandinCallKindCount; }

} // namespace

bool standin::CallFails(StandinCallKind kind) {
    KindFailure &failure = kinds[kind];
    ++failure.calls;
    const bool fails = failure.failAt != 0 &&
                       (failure.calls == failure.failAt || (failure.fromThenOn && failure.calls > failure.failAt));
    if (fails)
        FailedCalls().push_back(static_cast<int32_t>(host.calls.size()));
    return fails;
}

void standin::ResetCallFailures() {
    for (KindFailure &failure : kinds)
        failure = KindFailure{};
    FailedCalls().clear();
}

void standin::ForgetFailedCalls() { FailedCalls().clear(); }

extern "C" {

void __cdecl StandinFailNthCall(int32_t kind, int32_t n, int32_t fromThenOn) {
    if (KnownKind(kind))
        kinds[kind] = KindFailure{0, n > 0 ? n : 0, fromThenOn != 0};
}

int32_t __cdecl StandinCallsOfKind(int32_t kind) { return KnownKind(kind) ? kinds[kind].calls : 0; }

int32_t __cdecl StandinFailedCallCount(void) { return static_cast<int32_t>(FailedCalls().size()); }

int32_t __cdecl StandinFailedCall(int32_t index) {
    return index >= 0 && static_cast<std::size_t>(index) < FailedCalls().size() ? FailedCalls()[index] : -1;
}

} // extern "C"
