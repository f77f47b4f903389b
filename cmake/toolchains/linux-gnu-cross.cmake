# A Linux target built with Debian's cross compiler for julia_triplet and run
# under qemu-user for julia_qemu_cpu. The target files set both.
set(CMAKE_SYSTEM_NAME Linux)
set(CMAKE_C_COMPILER ${julia_triplet}-gcc)
set(CMAKE_CXX_COMPILER ${julia_triplet}-g++)
set(CMAKE_FIND_ROOT_PATH /usr/${julia_triplet})
include(${CMAKE_CURRENT_LIST_DIR}/find-root.cmake)
# -L: the target's own loader and libraries. -U LD_PRELOAD: a host library
# preloaded for the test tools (libfaketime) is not the guest's to load.
set(CMAKE_CROSSCOMPILING_EMULATOR qemu-${julia_qemu_cpu} -L /usr/${julia_triplet} -U LD_PRELOAD)
