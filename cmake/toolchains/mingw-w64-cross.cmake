# A Windows target built with Debian's mingw-w64 (posix thread model) for
# julia_triplet and run under wine with julia_wine_loader. The target files
# set all three.
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_C_COMPILER ${julia_triplet}-gcc-posix)
set(CMAKE_CXX_COMPILER ${julia_triplet}-g++-posix)
set(CMAKE_RC_COMPILER ${julia_triplet}-windres)
set(CMAKE_FIND_ROOT_PATH /usr/${julia_triplet})
include(${CMAKE_CURRENT_LIST_DIR}/find-root.cmake)
# A wine prefix of the build tree's own, made on first use.
set(CMAKE_CROSSCOMPILING_EMULATOR
    ${CMAKE_CURRENT_LIST_DIR}/wine-run.sh ${CMAKE_BINARY_DIR}/wine-prefix ${julia_wine_loader})
