// The notice shown at the end of every successful registration, until the
// host setting "Opak.zb." / "Pytaj" holds a non-zero value.
#pragma once

#include <cstdint>

int32_t ShowInstallNotice();
