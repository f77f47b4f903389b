// Prints the picture the program draws for each seed named on the command
// line, one after the other: what the end-to-end tests expect of a program
// they run from outside its platform. With --lanes first, it also tells on
// standard error how many points it counted four, two and one at a time.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "seed_picture.h"
#include "picture.h"

using namespace julia_letters::core;

// Each argument is a seed, or FIRST..LAST for every seed between them: the
// command line of a Windows program holds no more than 32,767 characters.
int main(int argc, char** argv)
{
    const bool report_lanes = argc > 1 && std::strcmp(argv[1], "--lanes") == 0;
    for (int i = report_lanes ? 2 : 1; i < argc; ++i) {
        char* end = nullptr;
        unsigned long long seed = std::strtoull(argv[i], &end, 10);
        const unsigned long long last = end[0] == '.' && end[1] == '.' ? std::strtoull(end + 2, nullptr, 10) : seed;
        for (; seed <= last; ++seed) {
            const std::string picture = picture_for_seed(static_cast<std::uint32_t>(seed));
            std::fwrite(picture.data(), 1, picture.size(), stdout);
        }
    }
    if (report_lanes) {
        std::fprintf(stderr, "%lld %lld %lld\n", lane_trace.in_fours, lane_trace.in_pairs, lane_trace.alone);
    }
    return 0;
}
