set(CMAKE_SYSTEM_PROCESSOR i686)
set(julia_triplet i686-w64-mingw32)
set(julia_wine_loader /usr/lib/wine/wine)
include(${CMAKE_CURRENT_LIST_DIR}/mingw-w64-cross.cmake)
