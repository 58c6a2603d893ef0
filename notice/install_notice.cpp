#include "notice/install_notice.h"

int32_t ShowInstallNotice() { return 0; }
