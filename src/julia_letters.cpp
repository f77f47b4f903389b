// The library's C interface (include/julia_letters.h) over the program's
// core: the picture the program prints, drawn into a buffer on the stack.
#include "julia_letters.h"

#include <cstdint>
#include <cstring>

#include "random_view.h"

static_assert(JULIA_LETTERS_PICTURE_LENGTH == julia_letters::core::picture_bytes,
              "the header's picture length is the core's");
// The header's version is the project's (CMakeLists.txt), which the build
// passes here.
static_assert(JULIA_LETTERS_VERSION_MAJOR == JULIA_LETTERS_PROJECT_VERSION_MAJOR &&
                  JULIA_LETTERS_VERSION_MINOR == JULIA_LETTERS_PROJECT_VERSION_MINOR &&
                  JULIA_LETTERS_VERSION_PATCH == JULIA_LETTERS_PROJECT_VERSION_PATCH,
              "include/julia_letters.h names another version than CMakeLists.txt's project()");

extern "C" {

size_t julia_letters_picture(int64_t second, char* text, size_t size)
{
    if (size == 0) {
        return JULIA_LETTERS_PICTURE_LENGTH;
    }
    char picture[julia_letters::core::picture_bytes];
    // The low 32 bits, as the program takes the clock's: conversion to an
    // unsigned type is modulo 2^32, negative seconds included.
    julia_letters::core::picture_text(static_cast<std::uint32_t>(second), picture);
    const size_t kept = size - 1 < sizeof picture ? size - 1 : sizeof picture;
    std::memcpy(text, picture, kept);
    text[kept] = '\0';
    return JULIA_LETTERS_PICTURE_LENGTH;
}

const char* julia_letters_version(void)
{
    return JULIA_LETTERS_VERSION;
}
}
