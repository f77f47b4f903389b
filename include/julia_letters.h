/* julia-letters: the picture of any clock second, a region of a quadratic
 * Julia set in 24 lines of 79 letters, the same on every machine.
 * C99 and C++; thread-safe; no allocation, no input or output, no state. */
#ifndef JULIA_LETTERS_H
#define JULIA_LETTERS_H

#include <stddef.h>
#include <stdint.h>

#define JULIA_LETTERS_VERSION_MAJOR 1
#define JULIA_LETTERS_VERSION_MINOR 7
#define JULIA_LETTERS_VERSION_PATCH 0
#define JULIA_LETTERS_VERSION "1.7.0"

/* The picture's length in bytes: 24 lines of 79 letters, each ended by
 * '\n', on every system. */
#define JULIA_LETTERS_PICTURE_LENGTH 1920

#if defined(__GNUC__)
#define JULIA_LETTERS_API __attribute__((visibility("default")))
#else
#define JULIA_LETTERS_API
#endif

#ifdef __cplusplus
extern "C" {
#endif

/* Writes the picture of the clock second `second` (seconds since
 * 1970-01-01 00:00 UTC; any int64_t, of which the low 32 bits seed it, as
 * the program's clock does) to text, as snprintf does: at most size - 1
 * bytes and a terminating NUL, and nothing where size is 0 (text may then
 * be NULL). Returns JULIA_LETTERS_PICTURE_LENGTH, the length of the whole
 * picture: the text was cut short where it is size or more. */
JULIA_LETTERS_API size_t julia_letters_picture(int64_t second, char* text, size_t size);

/* The library's version, "MAJOR.MINOR.PATCH": that of the library loaded,
 * where JULIA_LETTERS_VERSION is that of the header compiled against. */
JULIA_LETTERS_API const char* julia_letters_version(void);

#ifdef __cplusplus
}
#endif

#endif
