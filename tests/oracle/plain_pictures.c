/* The same picture written as a straightforward C program, with the same
 * generator and arithmetic: the baseline of the whole-run benchmark, and the
 * tests' oracle. Run as it is, it draws the picture of the clock second; given
 * seeds, the picture of each in turn. */
#include <stdio.h>
#include <stdlib.h>
#include <time.h>

static unsigned int generator_state;

static int next_value(void)
{
    generator_state = generator_state * 214013u + 2531011u;
    return (int)((generator_state >> 16) & 0x7fff);
}

static double random_between(double lo, double hi)
{
    return (((next_value() & 0x7fff) * (1.0 / 32767.0)) * (hi - lo)) + lo;
}

static int escape_count(double x, double y, double cr, double ci)
{
    int i;
    for (i = 0; i < 26; i++) {
        double xx = x * x, yy = y * y, nx;
        if (!(xx + yy <= 4.0))
            return i;
        nx = (xx - yy) + cr;
        y = (x * y) * 2.0 + ci;
        x = nx;
    }
    return i;
}

static int view_is_interesting(double x0, double x1, double y0, double y1, double cr, double ci)
{
    double n1 = escape_count(x0, y0, cr, ci), n2 = escape_count(x0, y1, cr, ci);
    double n3 = escape_count(x1, y0, cr, ci), n4 = escape_count(x1, y1, cr, ci);
    double n5 = escape_count((x0 + x1) * 0.5, (y0 + y1) * 0.5, cr, ci);
    double mean = ((((n1 + n2) + n3) + n4) + n5) * 0.2;
    double d1 = n1 - mean, d2 = n2 - mean, d3 = n3 - mean, d4 = n4 - mean, d5 = n5 - mean;
    return ((((d5 * d5 + d4 * d4) + d3 * d3) + d2 * d2) + d1 * d1) * 0.2 > 119.6;
}

static void draw_picture(unsigned int seed)
{
    double x0, x1, y0, y1, h, cr, ci;
    int row, col, n;
    generator_state = seed;
    do {
        x0 = random_between(-1.0, 1.0);
        y0 = random_between(-1.0, 1.0);
        h = random_between(0.1, 1.0);
        cr = random_between(-1.0, 1.0);
        ci = random_between(-1.0, 1.0);
        x1 = h * 1.5 + x0;
        y1 = h + y0;
    } while (!view_is_interesting(x0, x1, y0, y1, cr, ci));
    for (row = 0; row < 24; row++) {
        double y = ((y0 - y1) * row) / 23 + y1;
        for (col = 0; col < 79; col++) {
            n = escape_count((col * (x1 - x0)) / 78 + x0, y, cr, ci);
            putchar(n < 26 ? 'A' + n : ' ');
        }
        putchar('\n');
    }
}

/* Each argument is a seed, or FIRST..LAST for every seed between them. */
int main(int argc, char** argv)
{
    int i;
    char* end;
    unsigned long seed, last;
    if (argc == 1)
        draw_picture((unsigned int)time(NULL));
    for (i = 1; i < argc; i++) {
        seed = strtoul(argv[i], &end, 10);
        last = end[0] == '.' && end[1] == '.' ? strtoul(end + 2, NULL, 10) : seed;
        for (;; seed++) {
            draw_picture((unsigned int)seed);
            if (seed >= last)
                break;
        }
    }
    return 0;
}
