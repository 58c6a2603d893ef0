// Parts of the static C++ runtime that the carried stand-in defines itself,
// because the runtime's are compiled for the i686 and use instructions the
// Pentium lacks.
#include <cstdlib>
#include <new>

// The standard library's error exits (a string too long, an index out of
// range...) end the program at once, as the exceptions they would throw
// would, none being caught in a program built without exceptions. The
// runtime's throw them, which draws in its exception machinery, compiled
// for the i686.
namespace std {
void __throw_bad_cast() { std::abort(); }
void __throw_bad_alloc() { std::abort(); }
void __throw_bad_typeid() { std::abort(); }
void __throw_logic_error(const char *) { std::abort(); }
void __throw_range_error(const char *) { std::abort(); }
void __throw_domain_error(const char *) { std::abort(); }
void __throw_length_error(const char *) { std::abort(); }
void __throw_out_of_range(const char *) { std::abort(); }
void __throw_bad_exception() { std::abort(); }
void __throw_runtime_error(const char *) { std::abort(); }
void __throw_overflow_error(const char *) { std::abort(); }
void __throw_underflow_error(const char *) { std::abort(); }
void __throw_invalid_argument(const char *) { std::abort(); }
void __throw_out_of_range_fmt(const char *, ...) { std::abort(); }
void __throw_bad_array_new_length() { std::abort(); }
} // namespace std

// The replaceable global allocation functions, as the standard describes
// them: ask the new-handler while the memory is short; without one, end the
// program as the uncaught bad_alloc would.
void *operator new(std::size_t size) {
    if (size == 0)
        size = 1;
    for (;;) {
        if (void *block = std::malloc(size))
            return block;
        const std::new_handler handler = std::get_new_handler();
        if (handler == nullptr)
            std::abort();
        handler();
    }
}

void operator delete(void *block) noexcept { std::free(block); }
void operator delete(void *block, std::size_t) noexcept { std::free(block); }
