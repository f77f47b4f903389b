set(CMAKE_SYSTEM_PROCESSOR aarch64)
set(julia_triplet aarch64-linux-gnu)
include(${CMAKE_CURRENT_LIST_DIR}/linux-gnu-cross.cmake)
