set(CMAKE_SYSTEM_PROCESSOR ppc64le)
set(julia_triplet powerpc64le-linux-gnu)
include(${CMAKE_CURRENT_LIST_DIR}/linux-gnu-cross.cmake)
