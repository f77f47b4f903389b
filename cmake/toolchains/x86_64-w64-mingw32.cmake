set(CMAKE_SYSTEM_PROCESSOR x86_64)
set(julia_triplet x86_64-w64-mingw32)
set(julia_wine_loader /usr/lib/wine/wine64)
include(${CMAKE_CURRENT_LIST_DIR}/mingw-w64-cross.cmake)
