# x86-64 with AVX2 (qemu's "max" CPU): the program counts four lanes at once.
set(julia_qemu_cpu_model max)
set(julia_expected_lanes 4)
include(${CMAKE_CURRENT_LIST_DIR}/x86_64-emulated-cross.cmake)
