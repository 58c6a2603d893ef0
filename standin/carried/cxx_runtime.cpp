// Parts of the static C++ runtime that the carried stand-in defines itself,
// because the runtime's are compiled for the i686 and use instructions the
// Pentium lacks.
#include <cstdlib>
#include <exception>
#include <new>

// An exception that nothing catches ends the program at once. The runtime's
// default handler, which std::set_terminate(nullptr) also puts back, would
// first describe it, through its demangler.
namespace __cxxabiv1 {
std::terminate_handler __terminate_handler = std::abort;
}
namespace __gnu_cxx {
void __verbose_terminate_handler() { std::abort(); }
}

// The replaceable global allocation functions, as the standard describes
// them: ask the new-handler while the memory is short, then throw.
void *operator new(std::size_t size) {
    if (size == 0)
        size = 1;
    for (;;) {
        if (void *block = std::malloc(size))
            return block;
        const std::new_handler handler = std::get_new_handler();
        if (handler == nullptr)
            throw std::bad_alloc();
        handler();
    }
}

void operator delete(void *block) noexcept { std::free(block); }
void operator delete(void *block, std::size_t) noexcept { std::free(block); }
