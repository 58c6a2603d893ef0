/*
 * Greedy reduction: a smaller or plainer candidate replaces the sequence only if it is well formed
 * and its run still reports a failure. Each pass leaves out steps, then lines of Begin steps, then
 * makes settings plain, then drops items. Passes repeat until one changes nothing, because a later
 * reduction can make an earlier one possible. It ends because every adopted candidate has fewer
 * parts or one more plain setting.
 */
#include "tests/model/shrinker.h"

#include <algorithm>
#include <utility>
#include <vector>

namespace print_model {

namespace {

// Leaves out runs of a sequence's parts (its steps, or one document's lines),
// from half of them down to single ones, wherever the sequence still fails.
template <typename PartsOf, typename StillFails>
bool LeaveOutRuns(Sequence &sequence, PartsOf partsOf, StillFails &stillFails) {
    // With 5 parts the runs are 2 long, then 1. With no parts the inner loop is skipped and the
    // result is false.
    bool progress = false;
    for (size_t chunk = std::max<size_t>(partsOf(sequence).size() / 2, 1);; chunk /= 2) {
        for (size_t start = 0; start + chunk <= partsOf(sequence).size();) {
            Sequence candidate = sequence;
            auto &parts = partsOf(candidate);
            parts.erase(parts.begin() + static_cast<long>(start), parts.begin() + static_cast<long>(start + chunk));
            if (stillFails(candidate)) {
                // start stays put, since the parts after the erased run have moved down to it.
                sequence = candidate;
                progress = true;
            } else {
                start += chunk;
            }
        }
        if (chunk == 1)
            return progress;
    }
}

} // namespace

Sequence Shrink(Sequence sequence, const SequenceRun &run, std::string &failure, int &runs) {
    // Ill-formed candidates are turned down before the run and not counted. failure is overwritten
    // only when a candidate fails, and callers then adopt that candidate, so the text matches the
    // sequence kept.
    auto stillFails = [&](const Sequence &candidate) {
        if (!IsWellFormed(candidate))
            return false;
        ++runs;
        std::string result = run(candidate);
        if (result.empty())
            return false;
        failure = result;
        return true;
    };
    bool progress = true;
    while (progress) {
        progress = LeaveOutRuns(sequence, [](Sequence &c) -> std::vector<Step> & { return c.steps; }, stillFails);
        for (size_t i = 0; i < sequence.steps.size(); ++i)
            if (sequence.steps[i].kind == StepKind::Begin)
                progress |= LeaveOutRuns(
                    sequence, [i](Sequence &c) -> std::vector<LineData> & { return c.steps[i].lines; }, stillFails);
        // Plainer settings, one at a time: each says whether it changed anything.
        std::vector<std::function<bool(Sequence &)>> plainer = {
            [](Sequence &c) { return std::exchange(c.ownCallback, true) != true; },
            [](Sequence &c) { return !std::exchange(c.firstText, std::string()).empty(); },
            [](Sequence &c) { return std::exchange(c.fpuMode, uint16_t{0}) != 0; },
        };
        // The lambdas hold step indices, so the list is built anew in each pass, after the steps
        // have been thinned out.
        for (size_t i = 0; i < sequence.steps.size(); ++i) {
            const bool begin = sequence.steps[i].kind == StepKind::Begin;
            plainer.push_back(
                [i](Sequence &c) { return std::exchange(c.steps[i].fault, HostFault::None) != HostFault::None; });
            if (!begin)
                continue;
            plainer.push_back([i](Sequence &c) { return std::exchange(c.steps[i].newColumn, false); });
            plainer.push_back([i](Sequence &c) { return std::exchange(c.steps[i].event, 2009) != 2009; });
            plainer.push_back([i](Sequence &c) { return std::exchange(c.steps[i].decimals, int16_t{3}) != 3; });
        }
        for (const auto &makePlainer : plainer) {
            Sequence candidate = sequence;
            // A setting already plain must not count: the unchanged sequence would fail again and
            // the passes would never end.
            if (makePlainer(candidate) && stillFails(candidate)) {
                sequence = candidate;
                progress = true;
            }
        }
        // Going from the back keeps the lower indices valid after an erase; the last remaining
        // item is never dropped.
        for (size_t i = sequence.items.size(); i-- > 0 && sequence.items.size() > 1;) {
            Sequence candidate = sequence;
            candidate.items.erase(candidate.items.begin() + static_cast<long>(i));
            if (stillFails(candidate)) {
                sequence = candidate;
                progress = true;
            }
        }
    }
    return sequence;
}

} // namespace print_model
