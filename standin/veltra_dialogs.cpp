// The stand-in's part of the host's dialogs and its query callback (the
// entry points are the core's, host/host_services.cpp): every dialog is
// recorded with its exact bytes (RunDialog) and answered from the script
// (StandinQueueAnswer), else with its default; the observer sees each one as
// it opens. HostQuery(2, name) answers what StandinSetSystemFunction set.
#include "standin/veltra_state.h"

using namespace standin;

int32_t ShellDialog(int32_t kind, const char *caption, const char *text, int32_t style, int32_t flag,
                    int32_t defaultAnswer) {
    return RunDialog(kind, caption, text, style, flag, defaultAnswer);
}

void *ShellSystemFunction(const char *name) {
    auto found = host.systemFunctions.find(name);
    return found == host.systemFunctions.end() ? nullptr : found->second;
}
