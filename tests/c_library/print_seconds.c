/* A C program of a library user's: the picture of each second named on its
 * command line, one after the other, from the C library alone. Built with
 * C99 and every warning, it holds the header to C. */
#include <stdio.h>
#include <stdlib.h>

#include <julia_letters.h>

int main(int argc, char** argv)
{
    char text[JULIA_LETTERS_PICTURE_LENGTH + 1];
    int i;
    for (i = 1; i < argc; i++) {
        if (julia_letters_picture(strtoll(argv[i], NULL, 10), text, sizeof text) != JULIA_LETTERS_PICTURE_LENGTH) {
            return 1;
        }
        fputs(text, stdout);
    }
    return 0;
}
