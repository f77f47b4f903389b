/*
 * Draws a seed's picture into an owned string.
 */
#include "seed_picture.h"

#include "random_view.h"

using namespace julia_letters::core;

std::string picture_for_seed(std::uint32_t seed)
{
    char text[picture_bytes];
    picture_text(seed, text);
    // The explicit length means no terminator is needed.
    return std::string(text, sizeof text);
}
