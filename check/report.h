// The report: built up line by line in Windows-1250, shown on standard
// output as it grows, then saved as a file.
#pragma once

// What failed, for the verdict's advice: bits that add up.
constexpr unsigned FailedFiles = 1;
constexpr unsigned FailedMsvcrt = 2;
constexpr unsigned FailedRuns = 4;

void ReportLine(const char *format, ...);
// A line of any length: wsprintfA stops at 1024 bytes.
void ReportLongLine(const char *first, const char *second);
void ReportFailure(unsigned kind);
unsigned ReportFailures();
const char *ReportText();
unsigned ReportLength();

// Writes bytes of Windows-1250 to standard output, in the console's own code
// page when it is a console.
void WriteOut(const char *bytes, unsigned length);
