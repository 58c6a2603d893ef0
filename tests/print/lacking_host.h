// A host that lacks entry points whose results the plug-in uses as pointers.
// The lazy binding reports each missing entry and then answers 0 for it; the
// printout goes on without what the entry would have given. Each kind of
// host is a program of its own, beside a stand-in built without the entries.
#pragma once

#include "tests/print/hand_print.h"

#include <string>

class LackingHost : public hand_print::PrintTest {
protected:
    // The missing-entry reports shown so far, by the ordinal they name.
    bool Reported(uint32_t ordinal) {
        for (const StandinDialog &dialog : StandinDialogs())
            if (std::string(dialog.text).find(std::to_string(ordinal)) != std::string::npos)
                return true;
        return false;
    }
};
