#ifndef JULIA_LETTERS_CPU_FAMILY_H
#define JULIA_LETTERS_CPU_FAMILY_H

// JULIA_X86 is 1 when the code is compiled for an x86 CPU, 32- or 64-bit:
// the one family whose number of lanes depends on the CPU it runs on. The
// build asks the same question once for its flags (julia_x86).
#if defined(__x86_64__) || defined(__i386__) || defined(_M_X64) || defined(_M_IX86)
#define JULIA_X86 1
#else
#define JULIA_X86 0
#endif

#endif
