set(CMAKE_SYSTEM_PROCESSOR s390x)
set(julia_triplet s390x-linux-gnu)
include(${CMAKE_CURRENT_LIST_DIR}/linux-gnu-cross.cmake)
