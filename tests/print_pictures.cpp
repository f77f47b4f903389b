// Prints the picture the program draws for each seed named on the command
// line, one after the other: what the end-to-end tests expect of a program
// they run from outside its platform.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "capture_stdout.h"

int main(int argc, char** argv)
{
    for (int i = 1; i < argc; ++i) {
        const auto seed = static_cast<std::uint32_t>(std::strtoull(argv[i], nullptr, 10));
        const std::string picture = picture_for_seed(seed);
        std::fwrite(picture.data(), 1, picture.size(), stdout);
    }
    return 0;
}
