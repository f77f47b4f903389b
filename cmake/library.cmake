# The C library, libjulia-letters: the picture of any second from one call
# (include/julia_letters.h, and include/julia_letters.hpp over it for C++),
# from the program's own core. At the top of a build it is built shared
# (libjulia-letters.so.MAJOR, exporting only the header's names) and
# static, julia-letters::julia-letters and julia-letters::julia-letters-static;
# as another project's subproject, once, as its BUILD_SHARED_LIBS says, as
# julia-letters::julia-letters. Installed, find_package(julia-letters) and
# pkg-config julia-letters give it. Where no ELF shared library is made
# (Windows, WebAssembly) there is no C library.
if(WIN32 OR EMSCRIPTEN)
  return()
endif()

option(JULIA_LETTERS_INSTALL "Install the C library, its headers, manual pages and CMake and pkg-config files"
       ${julia_top_level})

set(julia_letters_exports ${PROJECT_SOURCE_DIR}/src/julia_letters.map)

# julia_letters_compiled(TARGET): the core's flags, kept to TARGET's own
# compilation and link: a user links the library with nothing but its
# include folder. Only the header's names leave the library: the core's
# are hidden in the shared library, and prefixed (julia_letters::core) in
# the archive.
function(julia_letters_compiled target)
  target_include_directories(${target} PRIVATE ${PROJECT_SOURCE_DIR}/src ${PROJECT_SOURCE_DIR}/include)
  target_link_libraries(${target} PRIVATE $<BUILD_INTERFACE:julia_build_flags> $<BUILD_INTERFACE:julia_program_flags>)
  target_compile_definitions(${target} PRIVATE
    JULIA_LETTERS_PROJECT_VERSION_MAJOR=${PROJECT_VERSION_MAJOR}
    JULIA_LETTERS_PROJECT_VERSION_MINOR=${PROJECT_VERSION_MINOR}
    JULIA_LETTERS_PROJECT_VERSION_PATCH=${PROJECT_VERSION_PATCH})
  set_target_properties(${target} PROPERTIES
    CXX_STANDARD 20 CXX_STANDARD_REQUIRED ON CXX_EXTENSIONS OFF
    C_VISIBILITY_PRESET hidden CXX_VISIBILITY_PRESET hidden VISIBILITY_INLINES_HIDDEN ON
    POSITION_INDEPENDENT_CODE ON)
endfunction()

# julia_letters_c_library(NAME EXPORT_NAME TYPE SOURCES...): the library as
# TYPE (SHARED, STATIC, or "" for what BUILD_SHARED_LIBS says), from SOURCES.
function(julia_letters_c_library name export_name type)
  add_library(${name} ${type} ${ARGN})
  add_library(julia-letters::${export_name} ALIAS ${name})
  target_include_directories(${name} PUBLIC $<BUILD_INTERFACE:${PROJECT_SOURCE_DIR}/include>)
  julia_letters_compiled(${name})
  set_target_properties(${name} PROPERTIES OUTPUT_NAME julia-letters EXPORT_NAME ${export_name})
  get_target_property(type ${name} TYPE)
  if(type STREQUAL SHARED_LIBRARY)
    set_target_properties(${name} PROPERTIES VERSION ${PROJECT_VERSION} SOVERSION ${PROJECT_VERSION_MAJOR}
                                             LINK_DEPENDS ${julia_letters_exports})
    # The core uses nothing of the C++ or maths libraries: it then needs the
    # C library alone.
    target_link_options(${name} PRIVATE -Wl,--version-script=${julia_letters_exports} -Wl,--as-needed)
  endif()
endfunction()

set(julia_letters_sources ${julia_core_sources} src/julia_letters.cpp)
if(julia_top_level)
  # Both from one compilation: the same objects, position-independent.
  add_library(julia_letters_objects OBJECT ${julia_letters_sources})
  julia_letters_compiled(julia_letters_objects)
  julia_letters_c_library(julia_letters julia-letters SHARED $<TARGET_OBJECTS:julia_letters_objects>)
  julia_letters_c_library(julia_letters_static julia-letters-static STATIC $<TARGET_OBJECTS:julia_letters_objects>)
  set(julia_letters_targets julia_letters julia_letters_static)
else()
  julia_letters_c_library(julia_letters julia-letters "" ${julia_letters_sources})
  set(julia_letters_targets julia_letters)
endif()

# Its manual page, of this version.
configure_file(man/julia_letters_picture.3.in julia_letters_picture.3 @ONLY)

if(NOT JULIA_LETTERS_INSTALL)
  return()
endif()
include(CMakePackageConfigHelpers)
set(julia_letters_cmake_dir ${CMAKE_INSTALL_LIBDIR}/cmake/julia-letters)
install(TARGETS ${julia_letters_targets} EXPORT julia-letters-targets
  LIBRARY DESTINATION ${CMAKE_INSTALL_LIBDIR} COMPONENT Runtime NAMELINK_COMPONENT Development
  ARCHIVE DESTINATION ${CMAKE_INSTALL_LIBDIR} COMPONENT Development
  INCLUDES DESTINATION ${CMAKE_INSTALL_INCLUDEDIR})  # the installed targets' include folder
install(FILES include/julia_letters.h include/julia_letters.hpp DESTINATION ${CMAKE_INSTALL_INCLUDEDIR}
        COMPONENT Development)
install(EXPORT julia-letters-targets NAMESPACE julia-letters:: DESTINATION ${julia_letters_cmake_dir}
        COMPONENT Development)
write_basic_package_version_file(${PROJECT_BINARY_DIR}/julia-letters-config-version.cmake
  COMPATIBILITY SameMajorVersion)
install(FILES cmake/julia-letters-config.cmake ${PROJECT_BINARY_DIR}/julia-letters-config-version.cmake
        DESTINATION ${julia_letters_cmake_dir} COMPONENT Development)
# The pkg-config file names the prefix it is installed to, which is known
# only then (cmake --install --prefix): all but the prefix is filled in
# here, the prefix as it installs.
set(julia_pc_libdir ${CMAKE_INSTALL_LIBDIR})
set(julia_pc_includedir ${CMAKE_INSTALL_INCLUDEDIR})
foreach(dir julia_pc_libdir julia_pc_includedir)
  if(NOT IS_ABSOLUTE "${${dir}}")
    set(${dir} "\${prefix}/${${dir}}")
  endif()
endforeach()
set(julia_pc_prefix "@julia_pc_prefix@")
configure_file(cmake/julia-letters.pc.in julia-letters.pc.unprefixed @ONLY)
install(CODE "set(julia_pc_prefix \"\${CMAKE_INSTALL_PREFIX}\")
  set(julia_pc_file \"\$ENV{DESTDIR}\${CMAKE_INSTALL_PREFIX}/${CMAKE_INSTALL_LIBDIR}/pkgconfig/julia-letters.pc\")
  message(STATUS \"Installing: \${julia_pc_file}\")
  configure_file(\"${PROJECT_BINARY_DIR}/julia-letters.pc.unprefixed\" \"\${julia_pc_file}\" @ONLY)
  list(APPEND CMAKE_INSTALL_MANIFEST_FILES \"\${julia_pc_file}\")"
  COMPONENT Development)
install(FILES ${PROJECT_BINARY_DIR}/julia_letters_picture.3 man/julia_letters_version.3
        DESTINATION ${CMAKE_INSTALL_MANDIR}/man3 COMPONENT Development)
