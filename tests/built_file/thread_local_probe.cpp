// A DLL's per-thread data, which the plug-in must not be able to link.
thread_local int calls;

extern "C" __declspec(dllexport) int CountCall() { return ++calls; }
