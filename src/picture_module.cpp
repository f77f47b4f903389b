// The picture of a seed for JavaScript: the one export of the library's
// WebAssembly module, which imports one function and nothing else. The
// picture is drawn on the stack and handed to picture_drawn while it is
// there, so the module needs no memory of its own beyond its stack.
#include <cstdint>

#include "random_view.h"

extern "C" {

__attribute__((import_module("julia_letters"), import_name("picture_drawn"))) void picture_drawn(const char* text,
                                                                                                 int size);

__attribute__((export_name("draw_picture"))) void draw_picture(std::uint32_t seed)
{
    char text[julia_letters::core::picture_bytes];
    julia_letters::core::picture_text(seed, text);
    picture_drawn(text, julia_letters::core::picture_bytes);
}
}
