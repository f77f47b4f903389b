# WebAssembly, built with Debian's emscripten and run under Node.js: one
# self-contained script that `node` runs as it runs any other.
# Emscripten's own CMake file names the processor x86 unless told otherwise.
set(EMSCRIPTEN_SYSTEM_PROCESSOR wasm32)
include(/usr/share/emscripten/cmake/Modules/Platform/Emscripten.cmake)
# emcc runs its JavaScript tools under Node.js, which finds Debian's acorn
# only on Debian's module path.
set(CMAKE_C_COMPILER_LAUNCHER env NODE_PATH=/usr/share/nodejs)
set(CMAKE_CXX_COMPILER_LAUNCHER env NODE_PATH=/usr/share/nodejs)
set(CMAKE_C_LINKER_LAUNCHER env NODE_PATH=/usr/share/nodejs)
set(CMAKE_CXX_LINKER_LAUNCHER env NODE_PATH=/usr/share/nodejs)
# Every program carries its WebAssembly inside its script.
set(CMAKE_EXE_LINKER_FLAGS_INIT "-sSINGLE_FILE=1")
find_program(julia_node NAMES node nodejs REQUIRED)
set(CMAKE_CROSSCOMPILING_EMULATOR ${julia_node})
# The program counts four points at a time in WebAssembly's SIMD; its build
# as plain JavaScript, which has none, two.
set(julia_expected_lanes 4)
