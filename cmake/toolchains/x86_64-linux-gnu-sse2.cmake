# x86-64 without AVX2 (qemu's "qemu64" CPU, SSE2 only): the program counts two lanes at once.
set(julia_qemu_cpu_model qemu64)
set(julia_expected_lanes 2)
include(${CMAKE_CURRENT_LIST_DIR}/x86_64-emulated-cross.cmake)
