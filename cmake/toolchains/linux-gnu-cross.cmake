# A Linux target built with Debian's cross compiler for julia_triplet, which
# the target files set, and run under qemu-user. qemu's name for the CPU
# comes from the table of the release's builds.
file(STRINGS ${CMAKE_CURRENT_LIST_DIR}/../../scripts/builds julia_linux_targets REGEX "^linux ")
foreach(julia_row IN LISTS julia_linux_targets)
  string(REGEX MATCH "^linux [^ ]+ ${julia_triplet} ([^ ]+) " julia_row_matches "${julia_row}")
  if(julia_row_matches)
    set(julia_qemu_cpu ${CMAKE_MATCH_1})
  endif()
endforeach()
if(NOT julia_qemu_cpu)
  message(FATAL_ERROR "scripts/builds has no qemu CPU for ${julia_triplet}")
endif()
set(CMAKE_SYSTEM_NAME Linux)
set(CMAKE_C_COMPILER ${julia_triplet}-gcc)
set(CMAKE_CXX_COMPILER ${julia_triplet}-g++)
set(CMAKE_FIND_ROOT_PATH /usr/${julia_triplet})
include(${CMAKE_CURRENT_LIST_DIR}/find-root.cmake)
# -L: the target's own loader and libraries. -U LD_PRELOAD: a host library
# preloaded for the test tools (libfaketime) is not the guest's to load.
# JULIA_STATIC_QEMU: qemu-user-static's emulator, linked statically as
# Debian 13's qemu-user is, which no library preloaded around it reaches.
set(julia_qemu qemu-${julia_qemu_cpu})
if(JULIA_STATIC_QEMU)
  set(julia_qemu qemu-${julia_qemu_cpu}-static)
endif()
set(CMAKE_CROSSCOMPILING_EMULATOR ${julia_qemu} -L /usr/${julia_triplet} -U LD_PRELOAD)
