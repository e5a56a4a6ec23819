# Helpers shared by every folder: one static library per source folder, one
# GoogleTest executable per test area. Sources are globbed so that adding a
# file needs no edit of a CMakeLists.

set(LUMARO_WARNINGS -Wall -Wextra -Wno-unused-parameter -Winvalid-pch)

include(${CMAKE_CURRENT_LIST_DIR}/LumaroLayers.cmake)

# Each layer sees only its own folders and the ones below: build/layers/<layer>/
# holds links to just those folders of src/ and is the only include folder a
# library of that layer gets. An include from a higher layer does not compile.
file(GLOB _lumaro_src_folders LIST_DIRECTORIES true CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/src/*)
foreach(_layer IN LISTS LUMARO_LAYERS)
  lumaro_layer_of(${_layer} _index)
  set(_dir ${PROJECT_BINARY_DIR}/layers/${_layer})
  file(REMOVE_RECURSE ${_dir})
  file(MAKE_DIRECTORY ${_dir})
  foreach(_folder IN LISTS _lumaro_src_folders)
    get_filename_component(_name ${_folder} NAME)
    if(IS_DIRECTORY ${_folder})
      lumaro_layer_of(${_name} _theirs)
      if(NOT _theirs GREATER _index)
        file(CREATE_LINK ${_folder} ${_dir}/${_name} SYMBOLIC)
      endif()
    endif()
  endforeach()
endforeach()

# lumaro_library(<name> [DEPS <targets...>])
# Builds every *.cpp in the current folder into the static library <name>. It
# links Qt Core, Boost's headers and its DEPS, nothing else: a library using
# widgets, printing or the network names those Qt modules in DEPS.
function(lumaro_library name)
  cmake_parse_arguments(ARG "" "" "DEPS" ${ARGN})
  file(GLOB _src CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
  file(GLOB _hdr CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.h)
  if(NOT _src)
    # A folder whose first sources have not landed yet still makes a library.
    set(_src ${PROJECT_SOURCE_DIR}/cmake/empty.cpp)
  endif()
  add_library(${name} STATIC ${_src} ${_hdr})
  file(RELATIVE_PATH _folder ${PROJECT_SOURCE_DIR}/src ${CMAKE_CURRENT_SOURCE_DIR})
  lumaro_layer_of("${_folder}" _index)
  list(GET LUMARO_LAYERS ${_index} _layer)
  target_include_directories(${name} PUBLIC ${PROJECT_BINARY_DIR}/layers/${_layer})
  target_link_libraries(${name} PUBLIC ${ARG_DEPS} lumaro_core)
  target_compile_options(${name} PRIVATE ${LUMARO_WARNINGS})
  # The shared header holds only the standard library, Qt Core and Boost: the
  # definitions other Qt modules add do not touch it, so every library reuses it.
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
