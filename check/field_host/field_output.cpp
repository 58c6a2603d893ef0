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

void Clear(TextBuilder &text) { text.length = 0; }

unsigned TextLength(const char *zeroTerminated) {
    unsigned length = 0;
    while (zeroTerminated[length] != '\0')
        ++length;
    return length;
}

void AppendBytes(TextBuilder &text, const char *bytes, unsigned count) {
    for (unsigned i = 0; i < count && text.length < sizeof text.bytes; ++i)
        text.bytes[text.length++] = bytes[i];
}

void Append(TextBuilder &text, const char *zeroTerminated) {
    AppendBytes(text, zeroTerminated, TextLength(zeroTerminated));
}

void AppendDecimal(TextBuilder &text, int32_t value) {
    char digits[12];
    unsigned count = 0;
    uint32_t magnitude = value < 0 ? 0u - static_cast<uint32_t>(value) : static_cast<uint32_t>(value);
    do {
        digits[count++] = static_cast<char>('0' + magnitude % 10);
        magnitude /= 10;
    } while (magnitude != 0);
    if (value < 0)
        Append(text, "-");
    while (count > 0)
        AppendBytes(text, &digits[--count], 1);
}

void AppendShortHex(TextBuilder &text, uint32_t value) {
    static constexpr char Digits[] = "0123456789abcdef";
    Append(text, "0x");
    int shift = 28;
    while (shift > 0 && (value >> shift) == 0)
        shift -= 4;
    for (; shift >= 0; shift -= 4)
        AppendBytes(text, &Digits[(value >> shift) & 0xF], 1);
}

void AppendHex8(TextBuilder &text, uint32_t value) {
    static constexpr char Digits[] = "0123456789ABCDEF";
    for (int shift = 28; shift >= 0; shift -= 4)
        AppendBytes(text, &Digits[(value >> shift) & 0xF], 1);
}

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

void Fault(FieldHostFaultCode code, const char *detail) {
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
    Fault(code, text.bytes);
}

bool WriteFaults() {
    Write(faults);
    return faulted;
}
