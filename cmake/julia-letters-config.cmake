# find_package(julia-letters): the C library as julia-letters::julia-letters
# (shared) and julia-letters::julia-letters-static, where installed.
include("${CMAKE_CURRENT_LIST_DIR}/julia-letters-targets.cmake")
