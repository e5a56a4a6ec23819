# Helpers shared by every folder: one static library per source folder, one
# GoogleTest executable per test area. Sources are globbed so that adding a
# file needs no edit of a CMakeLists.

set(LUMARO_WARNINGS -Wall -Wextra -Wno-unused-parameter)

# lumaro_library(<name> [DEPS <targets...>])
# Builds every *.cpp in the current folder into the static library <name>.
function(lumaro_library name)
  cmake_parse_arguments(ARG "" "" "DEPS" ${ARGN})
  file(GLOB _src CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
  file(GLOB _hdr CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.h)
  if(NOT _src)
    # A folder whose first sources have not landed yet still makes a library.
    set(_src ${PROJECT_SOURCE_DIR}/cmake/empty.cpp)
  endif()
  add_library(${name} STATIC ${_src} ${_hdr})
  target_include_directories(${name} PUBLIC ${PROJECT_SOURCE_DIR}/src)
  target_link_libraries(${name} PUBLIC ${ARG_DEPS} lumaro_common)
  target_compile_options(${name} PRIVATE ${LUMARO_WARNINGS})
  target_precompile_headers(${name} REUSE_FROM lumaro_pch)
endfunction()

# lumaro_test(<area> [DEPS <targets...>])
# Builds every *.cpp of tests/<area> into one GoogleTest executable that CTest
# runs as one test.
function(lumaro_test area)
  cmake_parse_arguments(ARG "" "" "DEPS" ${ARGN})
  file(GLOB _src CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
  set(_target test_${area})
  add_executable(${_target} ${_src})
  target_link_libraries(${_target} PRIVATE ${ARG_DEPS} lumaro_test_support lumaro_test_main
                        GTest::gtest GTest::gmock lumaro_common)
  target_compile_options(${_target} PRIVATE ${LUMARO_WARNINGS})
  # Qt's test module defines a per-folder macro, so tests cannot share the
  # libraries' precompiled header; each gets its own.
  target_precompile_headers(${_target} PRIVATE ${PROJECT_SOURCE_DIR}/src/pch.h)
  add_test(NAME ${area} COMMAND ${_target} --gtest_brief=0)
  set_tests_properties(${area} PROPERTIES TIMEOUT 900
                       ENVIRONMENT "QT_QPA_PLATFORM=offscreen")
endfunction()
