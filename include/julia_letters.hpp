// julia-letters for C++: the C library's call as a std::string, written in
// this header only, so that the library's binary interface stays C.
#ifndef JULIA_LETTERS_HPP
#define JULIA_LETTERS_HPP

#include <cstdint>
#include <string>

#include "julia_letters.h"

namespace julia_letters {

// The picture of the clock second `second`: 24 lines of 79 letters, each
// ended by '\n'.
inline std::string picture(std::int64_t second)
{
    std::string text(JULIA_LETTERS_PICTURE_LENGTH, '\0');
    // The string's own terminating NUL takes the one the call writes.
    julia_letters_picture(second, &text[0], text.size() + 1);
    return text;
}

// The version of the library loaded, "MAJOR.MINOR.PATCH".
inline std::string version()
{
    return julia_letters_version();
}

}  // namespace julia_letters

#endif
