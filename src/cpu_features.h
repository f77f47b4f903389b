#ifndef JULIA_LETTERS_CPU_FEATURES_H
#define JULIA_LETTERS_CPU_FEATURES_H

// 1 when the CPU and the system run AVX2 code, else 0; on other CPUs than
// x86, always 0. In C, so that both compilers read the C library's answer.
#ifdef __cplusplus
extern "C"
#endif
    int
    julia_letters_cpu_runs_avx2(void);

#endif
