// The field host's output: the printout and the dialogs in UTF-8 on standard
// output as they come, and the faults, kept for the end of the run.
#include "check/field_host/field_host.h"

#include "check/field_host/check_documents.h"

#include <windows.h>

namespace {

// The faults found, as their lines; a run that breaks more rules than fit
// here has said enough.
TextBuilder faults;
bool faulted;

void AppendUtf8Table(TextBuilder &text, const char *bytes, unsigned count, bool marks,
                     const char *const *upperHalf) {
    for (unsigned i = 0; i < count; ++i) {
        const unsigned char c = static_cast<unsigned char>(bytes[i]);
        if (marks && c == 0x02)
            Append(text, "\xC2\xAB");
        else if (marks && c == 0x01)
            Append(text, "\xC2\xBB");
        else if (c < 0x80)
            AppendBytes(text, bytes + i, 1);
        else
            Append(text, upperHalf[c - 0x80]);
    }
}

} // namespace

void AppendMazoviaAsUtf8(TextBuilder &text, const char *bytes, unsigned count, bool marks) {
    AppendUtf8Table(text, bytes, count, marks, MazoviaUpperHalfUtf8);
}

void AppendCp1250AsUtf8(TextBuilder &text, const char *bytes, bool marks) {
    AppendUtf8Table(text, bytes, TextLength(bytes), marks, Cp1250UpperHalfUtf8);
}

void Write(const TextBuilder &text) {
    HANDLE out = GetStdHandle(STD_OUTPUT_HANDLE);
    DWORD written = 0;
    for (unsigned done = 0; done < text.length; done += written)
        if (!WriteFile(out, text.bytes + done, text.length - done, &written, nullptr) || written == 0)
            return;
}

void WriteText(const char *zeroTerminated) {
    TextBuilder text;
    Clear(text);
    Append(text, zeroTerminated);
    Write(text);
}

void RaiseHostFault(FieldHostFaultCode code, const char *detail) {
    TextBuilder line;
    Clear(line);
    Append(line, FieldHostFaultLine);
    AppendDecimal(line, code);
    Append(line, " ");
    Append(line, detail);
    Append(line, "\n");
    // Only whole lines: a line that no longer fits is left out.
    if (faults.length + line.length <= sizeof faults.bytes)
        AppendBytes(faults, line.bytes, line.length);
    faulted = true;
}

void FaultWithNumber(FieldHostFaultCode code, const char *detail, int32_t number, const char *after) {
    TextBuilder text;
    Clear(text);
    Append(text, detail);
    AppendDecimal(text, number);
    Append(text, after);
    AppendBytes(text, "", 1);
    text.bytes[sizeof text.bytes - 1] = '\0';
    RaiseHostFault(code, text.bytes);
}

bool WriteFaults() {
    Write(faults);
    return faulted;
}
