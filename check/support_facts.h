// What support needs to know about the computer.
#pragma once

// Reports the facts; returns whether msvcrt.dll is there.
int ReportSupportFacts(unsigned start_fpu_word);
