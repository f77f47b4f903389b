/* A clock that stands still, for the pinned-clock tests of a program that
 * runs under qemu-user: preloaded into the program inside the emulator
 * (qemu's -E LD_PRELOAD=...), it reports the calendar time as the second in
 * JULIA_FIXED_CLOCK, whichever call asks. libfaketime, preloaded around the
 * emulator, reaches the program only where qemu-user is linked dynamically;
 * this library is built for the target and works whatever qemu is. Built
 * with the program's flags, so that on a 32-bit system with a 64-bit time_t
 * each function takes the name the program calls (__time64 and the like). */
#define _GNU_SOURCE
#include <dlfcn.h>
#include <stdlib.h>
#include <string.h>
#include <sys/time.h>
#include <time.h>

static time_t fixed_second(void)
{
    const char* second = getenv("JULIA_FIXED_CLOCK");
    return second != NULL ? (time_t)strtoll(second, NULL, 10) : 0;
}

time_t time(time_t* now)
{
    const time_t second = fixed_second();
    if (now != NULL) {
        *now = second;
    }
    return second;
}

int gettimeofday(struct timeval* restrict now, void* restrict zone)
{
    (void)zone;
    now->tv_sec = fixed_second();
    now->tv_usec = 0;
    return 0;
}

int clock_gettime(clockid_t clock, struct timespec* now)
{
    if (clock == CLOCK_REALTIME || clock == CLOCK_REALTIME_COARSE) {
        now->tv_sec = fixed_second();
        now->tv_nsec = 0;
        return 0;
    }
    /* Every other clock as it is, under the name this file's own calls take. */
#if defined(__USE_TIME_BITS64) && __TIMESIZE == 32
    const char* name = "__clock_gettime64";
#else
    const char* name = "clock_gettime";
#endif
    void* symbol = dlsym(RTLD_NEXT, name);
    int (*real)(clockid_t, struct timespec*) = NULL;
    memcpy(&real, &symbol, sizeof real); /* an object pointer to a function pointer, as C allows */
    return real != NULL ? real(clock, now) : -1;
}
