/* Preloaded after libfaketime, so that its destructor runs after
   libfaketime's: a command whose last act is to look at a file, as a
   runtime's thread may do while the runtime ends. */
#include <sys/stat.h>

__attribute__((destructor)) static void stat_at_exit(void)
{
    struct stat status;
    stat("/", &status);
}
