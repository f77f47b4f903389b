#include "cpu_family.h"
#include "escape_time.h"

// glibc 2.33 and later tell what the CPU's features were when the C library
// started. Its header is C; GCC takes its _Bool in C++, clang does not.
#if JULIA_X86 && defined(__GNUC__) && !defined(__clang__) && __has_include(<sys/platform/x86.h>)
#include <sys/platform/x86.h>
#define JULIA_AVX2_FROM_C_LIBRARY 1
#else
#define JULIA_AVX2_FROM_C_LIBRARY 0
#endif

int escape_count_lanes()
{
#if JULIA_AVX2_FROM_C_LIBRARY
    // Asking the C library costs no cpuid, which takes microseconds on a
    // virtual machine; it also honours GLIBC_TUNABLES.
    return CPU_FEATURE_ACTIVE(AVX2) ? 4 : 2;
#elif JULIA_X86 && defined(__GNUC__)
    return __builtin_cpu_supports("avx2") ? 4 : 2;
#else
    // Two lanes in one vector register, or one point after the other.
    return 2;
#endif
}
