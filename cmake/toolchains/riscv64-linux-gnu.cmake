set(CMAKE_SYSTEM_PROCESSOR riscv64)
set(julia_triplet riscv64-linux-gnu)
include(${CMAKE_CURRENT_LIST_DIR}/linux-gnu-cross.cmake)
