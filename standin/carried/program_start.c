/* veltra_host.exe's start, in place of the MinGW runtime's, whose command-line
 * scan uses an instruction that the Pentium lacks. It does what that start
 * does for a console program that needs neither wildcards nor
 * pseudo-relocations: the x87 mode of a MinGW program (extended precision,
 * every exception masked), the arguments from msvcrt, the static
 * constructors, main, and exit through msvcrt, which runs what atexit
 * registered. */
#include <stdlib.h>

typedef struct {
    int newMode;
} StartupInfo;

int __cdecl __getmainargs(int *argc, char ***argv, char ***environment, int expandWildcards,
                          StartupInfo *startup);
void __cdecl __set_app_type(int type);
void __cdecl __main(void); /* runs the static constructors once */
int main(int argc, char **argv);

enum { ConsoleApplication = 1 };

int __cdecl atexit(void (*routine)(void)) { return _onexit((_onexit_t)routine) != NULL ? 0 : -1; }

void __cdecl ProgramStart(void) {
    int argc;
    char **argv;
    char **environment;
    StartupInfo startup = {0};
    __asm__ volatile("fninit");
    __set_app_type(ConsoleApplication);
    __getmainargs(&argc, &argv, &environment, 0, &startup);
    __main();
    exit(main(argc, argv));
}
