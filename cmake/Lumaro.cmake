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

# lumaro_library(<name> [RULES] [DEPS <targets...>] [PRIVATE_DEPS <targets...>]
#                [INSTALLS <sources...>])
# Builds every *.cpp in the current folder into the static library <name>. It
# links Qt Core, Boost's headers and its DEPS, nothing else: a library using
# widgets, printing or the network names those Qt modules in DEPS. DEPS are
# passed on to whatever links the library (its headers need them);
# PRIVATE_DEPS only its own sources use.
# RULES marks a rules library: no Qt Widgets or Print Support and no window
# library below it (cmake/check_layers.cmake also refuses their includes), so
# that its rules build and run without any window.
# INSTALLS names sources (below the folder, outside the glob) that every
# program linking the library compiles itself: a window library's installer,
# which fills the seams of the rules below it before main, so that linking the
# windows is what installs them.
function(lumaro_library name)
  cmake_parse_arguments(ARG "RULES" "" "DEPS;PRIVATE_DEPS;INSTALLS" ${ARGN})
  file(GLOB _src CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
  file(GLOB _hdr CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.h)
  if(NOT _src)
    # A folder whose first sources have not landed yet still makes a library.
    set(_src ${PROJECT_SOURCE_DIR}/cmake/empty.cpp)
  endif()
  if(ARG_RULES)
    foreach(_dep IN LISTS ARG_DEPS ARG_PRIVATE_DEPS)
      set(_window FALSE)
      if(_dep MATCHES "^Qt6::(Widgets|PrintSupport)$")
        set(_window TRUE)
      elseif(TARGET ${_dep})
        get_target_property(_kind ${_dep} LUMARO_RULES)
        if(_kind STREQUAL "FALSE")
          set(_window TRUE)
        endif()
      endif()
      if(_window)
        message(FATAL_ERROR "${name} is a rules library: it cannot depend on ${_dep}")
      endif()
    endforeach()
  endif()
  add_library(${name} STATIC ${_src} ${_hdr})
  set_target_properties(${name} PROPERTIES LUMARO_RULES ${ARG_RULES})
  file(RELATIVE_PATH _folder ${PROJECT_SOURCE_DIR}/src ${CMAKE_CURRENT_SOURCE_DIR})
  lumaro_layer_of("${_folder}" _index)
  list(GET LUMARO_LAYERS ${_index} _layer)
  target_include_directories(${name} PUBLIC ${PROJECT_BINARY_DIR}/layers/${_layer})
  target_link_libraries(${name} PUBLIC ${ARG_DEPS} lumaro_core PRIVATE ${ARG_PRIVATE_DEPS})
  foreach(_install IN LISTS ARG_INSTALLS)
    target_sources(${name} INTERFACE $<BUILD_INTERFACE:${CMAKE_CURRENT_SOURCE_DIR}/${_install}>)
  endforeach()
  target_compile_options(${name} PRIVATE ${LUMARO_WARNINGS})
  # The shared header holds only the standard library, Qt Core and Boost: the
  # definitions other Qt modules add do not touch it, so every library reuses it.
  target_precompile_headers(${name} REUSE_FROM lumaro_pch)
endfunction()

# lumaro_test(<area> [RULES_ONLY] [DEPS <targets...>])
# Builds every *.cpp of tests/<area> into one GoogleTest executable that CTest
# runs as one test. RULES_ONLY: the area links its DEPS and no Qt module above
# Core of its own (a QCoreApplication main), which proves its rules run
# without any window.
function(lumaro_test area)
  cmake_parse_arguments(ARG "RULES_ONLY" "" "DEPS" ${ARGN})
  file(GLOB _src CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
  set(_target test_${area})
  add_executable(${_target} ${_src})
  if(ARG_RULES_ONLY)
    set(_main lumaro_test_main_core)
  else()
    set(_main lumaro_test_main lumaro_common)
  endif()
  target_link_libraries(${_target} PRIVATE ${ARG_DEPS} lumaro_test_support ${_main}
                        GTest::gtest GTest::gmock)
  target_compile_options(${_target} PRIVATE ${LUMARO_WARNINGS})
  # Qt's test module defines a per-folder macro, so tests cannot share the
  # libraries' precompiled header; each gets its own.
  target_precompile_headers(${_target} PRIVATE ${PROJECT_SOURCE_DIR}/src/pch.h)
  add_test(NAME ${area} COMMAND ${_target} --gtest_brief=0)
  set_tests_properties(${area} PROPERTIES TIMEOUT 900
                       ENVIRONMENT "QT_QPA_PLATFORM=offscreen")
endfunction()
