// A C++ program of a library user's: the picture of each second named on its
// command line, one after the other, from julia_letters.hpp.
#include <cstdio>
#include <cstdlib>
#include <string>

#include <julia_letters.hpp>

int main(int argc, char** argv)
{
    for (int i = 1; i < argc; ++i) {
        const std::string text = julia_letters::picture(std::strtoll(argv[i], nullptr, 10));
        std::fwrite(text.data(), 1, text.size(), stdout);
    }
    return 0;
}
