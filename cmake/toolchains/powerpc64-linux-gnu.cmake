set(CMAKE_SYSTEM_PROCESSOR ppc64)
set(julia_triplet powerpc64-linux-gnu)
include(${CMAKE_CURRENT_LIST_DIR}/linux-gnu-cross.cmake)
