#include "standin/veltra_state.h"

#include "standin/call_failures.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace standin {

Host host;

namespace {

// Built at load, right after host itself, so that the host is whole before
// anyone calls into it.
const struct HostAtLoad {
    HostAtLoad() { ResetHost(); }
} hostAtLoad;

} // namespace

void ResetHost() {
    // Sets every switch to off, every number to zero and every pointer to null, so the lines below
    // need to set only what starts otherwise.
    host = Host();
    ResetCallFailures();
    StandinFpuCallMode = 0;
    host.eventResult = StandinDefaultEventResult;
    host.systemFunctions["MessageBoxA"] = reinterpret_cast<void *>(&StandinMessageBox);
    host.headerArrays.emplace_back();
    StartHostRecords(host.headerArrays.back().data());
}

void RebuildHeaderArray() {
    // Copied before the new array is added, so that copy i always belongs to headerArrays[i] and
    // the newest array has none. The deques keep their elements in place as they grow, so pointers
    // to old arrays and texts stay valid.
    host.replacedHeaderArrays.push_back(Snapshot(hostRecords.headers, HeaderCount * sizeof *hostRecords.headers));
    host.headerArrays.emplace_back();
    for (std::size_t i = 0; i < sizeof StandinHeaderTexts / sizeof StandinHeaderTexts[0]; ++i) {
        host.headerTexts.emplace_back(StandinHeaderTexts[i]);
        host.headerArrays.back()[i] = host.headerTexts.back().c_str();
    }
    hostRecords.headers = host.headerArrays.back().data();
    AcceptHostRecord(HeaderArray);
}

void CheckHostRecords() {
    GuardHostRecords(-1);
    CheckEditsClosed();
}

void LogCall(std::string entry) { host.calls.push_back(std::move(entry)); }

void Fault(FieldHostFaultCode code, std::string what) { host.faults.push_back({code, std::move(what)}); }

std::vector<uint8_t> Snapshot(const void *object, std::size_t size) {
    const auto *bytes = static_cast<const uint8_t *>(object);
    return std::vector<uint8_t>(bytes, bytes + size);
}

std::string NumberText(double value) {
    char text[40];
    std::snprintf(text, sizeof text, "%.15g", value);
    // 0.1 reads back from 15 digits and stays "0.1"; the sum 0.1 + 0.2 would read back as 0.3, so
    // it gets 17 digits.
    if (std::strtod(text, nullptr) != value)
        std::snprintf(text, sizeof text, "%.17g", value);
    return text;
}

int32_t RunDialog(int32_t kind, const char *caption, const char *text, int32_t style, int32_t flag,
                  int32_t defaultAnswer) {
    DialogRecord record{kind, caption ? caption : "", text ? text : "", style, flag, defaultAnswer, 0};
    auto queue = host.answers.find(kind);
    if (queue != host.answers.end() && !queue->second.empty()) {
        record.answer = queue->second.front();
        queue->second.pop_front();
        record.scripted = 1;
    }
    host.dialogs.push_back(std::move(record));
    // The record is stored before the observer runs, and the view's texts point into it. A deque
    // keeps this reference valid even if more dialogs are appended meanwhile.
    DialogRecord &stored = host.dialogs.back();
    if (host.observer != nullptr) {
        StandinDialog view{stored.kind, stored.caption.c_str(), stored.text.c_str(), stored.style,
                           stored.flag, stored.answer, stored.scripted};
        host.observer(&view);
        stored.answer = view.answer;
    }
    return stored.answer;
}

} // namespace standin

using namespace standin;

// The header arrays that the host has replaced: a write through a pointer
// kept from before.
void GuardShellRecords() {
    for (std::size_t i = 0; i < host.replacedHeaderArrays.size(); ++i) {
        const auto *bytes = reinterpret_cast<const uint8_t *>(host.headerArrays[i].data());
        std::vector<uint8_t> &copy = host.replacedHeaderArrays[i];
        for (std::size_t at = 0; at < copy.size(); ++at)
            if (bytes[at] != copy[at]) {
                Fault(FaultRecordOutsideFields, "damaged: a header array the host has replaced at +" + std::to_string(at));
                // The copy takes over the damaged bytes, so one write is reported once, at its
                // first changed byte, and not again at the next check.
                copy.assign(bytes, bytes + copy.size());
                break;
            }
    }
}

void RaiseHostFault(FieldHostFaultCode code, const char *sentence) { Fault(code, sentence); }
