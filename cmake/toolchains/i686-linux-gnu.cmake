set(CMAKE_SYSTEM_PROCESSOR i686)
set(julia_triplet i686-linux-gnu)
include(${CMAKE_CURRENT_LIST_DIR}/linux-gnu-cross.cmake)
