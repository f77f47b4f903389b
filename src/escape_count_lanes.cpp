#include "cpu_features.h"
#include "escape_time.h"

int escape_count_lanes()
{
    // Four lanes in one register where the CPU has AVX2; elsewhere two in
    // one vector register, or one point after the other.
    return cpu_runs_avx2() ? 4 : 2;
}
