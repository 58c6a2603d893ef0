// What support needs to know about the computer.
#pragma once

// Reports the facts; returns whether msvcrt.dll is there.
bool ReportSupportFacts(unsigned start_fpu_word);
