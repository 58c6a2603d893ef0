// Names and texts of the compatibility redirection. The module names are
// compared exactly as the plug-in declares them; the system module names
// ignoring case. The message texts are plain ASCII.
#pragma once

#include <cstddef>

namespace compat_texts {

inline constexpr char TelviModule[] = "TELVI.dll";
inline constexpr char QamorModule[] = "QAMOR.dll";
inline constexpr char Kernel32Module[] = "KERNEL32.dll";
inline constexpr char User32Module[] = "USER32.DLL";
inline constexpr char Gdi32Module[] = "GDI32.DLL";

// The one TELVI function that the host's own module is asked for first on
// the Windows 9x family, which lacks it (the host supplies it there); the
// others, those that 9x lacks too among them, are looked up in KERNEL32 first.
inline constexpr char SpinCountFunction[] = "InitializeCriticalSectionAndSpinCount";

// Function name, then module name.
inline constexpr char NotFound[] = "Nie znaleziono\n%s\nfrom %s";
inline constexpr char NotFoundCaption[] = "Blad wtyczki";
inline constexpr std::size_t NotFoundBufferSize = 208;

} // namespace compat_texts
