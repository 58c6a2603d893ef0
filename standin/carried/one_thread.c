/* The thread primitives that the static C++ runtime asks for (its exception
 * allocator's lock, the unwinder's one-time set-up, its per-thread exception
 * state), for programs that run one thread: winpthread, which would supply
 * them, and libgcc's emulated thread-local storage are compiled for the
 * i686 and import functions that Windows 95 and NT 4 lack. Each routine
 * takes the place of the library's of the same name. */
#include <stdlib.h>
#include <string.h>

typedef void (*KeyDestructor)(void *);

enum { KeyCount = 64 };
static void *keyValues[KeyCount];
static unsigned keysMade;

int __cdecl pthread_once(long *once, void (*routine)(void)) {
    if (*once == 0) {
        *once = 1;
        routine();
    }
    return 0;
}

int __cdecl pthread_mutex_init(void *mutex, const void *attributes) {
    (void)mutex;
    (void)attributes;
    return 0;
}
int __cdecl pthread_mutex_destroy(void *mutex) {
    (void)mutex;
    return 0;
}
int __cdecl pthread_mutex_lock(void *mutex) {
    (void)mutex;
    return 0;
}
int __cdecl pthread_mutex_unlock(void *mutex) {
    (void)mutex;
    return 0;
}

/* Destructors would run at a thread's end; the one thread ends with the
 * process. */
int __cdecl pthread_key_create(unsigned *key, KeyDestructor destructor) {
    (void)destructor;
    if (keysMade == KeyCount)
        return 11; /* EAGAIN */
    *key = keysMade++;
    return 0;
}
void *__cdecl pthread_getspecific(unsigned key) { return key < KeyCount ? keyValues[key] : NULL; }
int __cdecl pthread_setspecific(unsigned key, const void *value) {
    if (key >= KeyCount)
        return 22; /* EINVAL */
    keyValues[key] = (void *)value;
    return 0;
}

/* The compiler's descriptor of a thread-local variable under emulated TLS. */
struct EmulatedVariable {
    size_t size;
    size_t align;
    void *storage;
    const void *initial;
};

void *__cdecl __emutls_get_address(struct EmulatedVariable *variable) {
    if (variable->storage == NULL) {
        const size_t align = variable->align > sizeof(void *) ? variable->align : sizeof(void *);
        char *block = (char *)malloc(variable->size + align);
        if (block == NULL)
            abort();
        char *storage = (char *)(((size_t)block + align - 1) & ~(align - 1));
        if (variable->initial != NULL)
            memcpy(storage, variable->initial, variable->size);
        else
            memset(storage, 0, variable->size);
        variable->storage = storage;
    }
    return variable->storage;
}
