/* Floor for the whole-run benchmark: a program that only prints 24 fixed
 * lines of 79 characters, the least any picture program can cost. */
#include <stdio.h>

#define LINE "ABCDEFGHIJKLMNOPQRSTUVWXYZ ABCDEFGHIJKLMNOPQRSTUVWXYZ ABCDEFGHIJKLMNOPQRSTUVWXY\n"
#define FOUR_LINES LINE LINE LINE LINE

static const char picture[] = FOUR_LINES FOUR_LINES FOUR_LINES FOUR_LINES FOUR_LINES FOUR_LINES;

int main(void)
{
    fwrite(picture, 1, sizeof picture - 1, stdout);
    return 0;
}
