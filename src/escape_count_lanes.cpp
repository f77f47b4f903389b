#include "cpu_features.h"
#include "escape_time.h"

namespace julia_letters::core {

int escape_count_lanes()
{
#if defined(__wasm_simd128__)
    // WebAssembly's SIMD: escape_count_quad counts in two 128-bit registers.
    return 4;
#else
    // Four lanes in one register where the CPU has AVX2; elsewhere two in
    // one vector register, or one point after the other.
    return julia_letters_cpu_runs_avx2() ? 4 : 2;
#endif
}

}  // namespace julia_letters::core
