set(CMAKE_SYSTEM_PROCESSOR i686)
set(julia_triplet i686-linux-gnu)
set(julia_qemu_cpu i386)
include(${CMAKE_CURRENT_LIST_DIR}/linux-gnu-cross.cmake)
