set(CMAKE_SYSTEM_PROCESSOR arm)
set(julia_triplet arm-linux-gnueabihf)
include(${CMAKE_CURRENT_LIST_DIR}/linux-gnu-cross.cmake)
