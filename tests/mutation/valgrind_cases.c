/* Programs on which the memcheck test must give each of its verdicts: one
 * that runs clean, one whose branch reads memory never written, and one
 * that holds an AVX-512 instruction, which valgrind 3.19 cannot decode. */
#include <stdio.h>
#include <stdlib.h>

int main(void)
{
#if defined(JULIA_CASE_UNINITIALISED)
    volatile int* never_written = malloc(sizeof *never_written);
    if (never_written != NULL && *never_written == 42) {
        puts("");
    }
    free((void*)never_written);
#elif defined(JULIA_CASE_UNDECODABLE)
    /* vpxorq zmm0, zmm0, zmm0, as bytes: no assembler need know it. */
    __asm__ volatile(".byte 0x62, 0xf1, 0xfd, 0x48, 0xef, 0xc0" ::: "xmm0");
#endif
    return 0;
}
