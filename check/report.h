// The report: built up line by line in Windows-1250, shown on standard
// output as it grows, then saved as a file.
#pragma once

// What failed, for the verdict's advice.
enum {
    FailedFiles = 1,
    FailedMsvcrt = 2,
    FailedRuns = 4,
};

void ReportLine(const char *format, ...);
// A line of any length: wsprintfA stops at 1024 bytes.
void ReportLongLine(const char *first, const char *second);
void ReportFailure(unsigned kind);
unsigned ReportFailures(void);
const char *ReportText(void);
unsigned ReportLength(void);

// Writes bytes of Windows-1250 to standard output, in the console's own code
// page when it is a console.
void WriteOut(const char *bytes, unsigned length);
