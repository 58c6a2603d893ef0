/* rand_s in place of the runtime's, which finds the system's random source
 * through the wide-character module functions that Windows 95 lacks. Nothing
 * in the carried stand-in draws random numbers (the C++ runtime names rand_s
 * only for std::random_device): the source is reported missing. The runtime
 * calls it through an import cell, as if msvcrt exported it, so the cell is
 * what takes the runtime's place. */
#include <errno.h>

static int __cdecl NoRandomSource(unsigned int *value) {
    if (value != 0)
        *value = 0;
    return ENOSYS;
}

int(__cdecl *_imp__rand_s)(unsigned int *) = NoRandomSource;
