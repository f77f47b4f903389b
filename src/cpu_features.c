#include "cpu_features.h"

#include "cpu_family.h"

/* glibc 2.33 and later tell what the CPU's features were when the C library
 * started: asking costs no cpuid, which takes microseconds on a virtual
 * machine, and the answer honours GLIBC_TUNABLES, so a test can hide AVX2.
 * Its header is C, which clang does not take in C++: hence this file. */
#if JULIA_X86 && defined(__has_include)
#if __has_include(<sys/platform/x86.h>)
#include <sys/platform/x86.h>
#define JULIA_AVX2_FROM_C_LIBRARY 1
#endif
#endif

int julia_letters_cpu_runs_avx2(void)
{
#if defined(JULIA_AVX2_FROM_C_LIBRARY)
    return CPU_FEATURE_ACTIVE(AVX2) ? 1 : 0;
#elif JULIA_X86 && defined(__GNUC__)
    /* Other C libraries: the compiler's runtime asks the CPU once. */
    return __builtin_cpu_supports("avx2") ? 1 : 0;
#else
    return 0;
#endif
}
