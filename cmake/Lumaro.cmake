# Helpers shared by every folder: one static library per source folder, one
# GoogleTest object library per test area, linked into programs that several
# areas share. Sources are globbed so that adding a file needs no edit of a
# CMakeLists.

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
#                [FOLDERS <subfolders...>] [INSTALLS <sources...>])
# Builds every *.cpp in the current folder (and in its FOLDERS, subfolders
# that group a big library's sources without a library of their own) into
# the static library <name>. It
# links Qt Core, Boost's headers and its DEPS, nothing else: a library using
# widgets, printing or the network names those Qt modules in DEPS. DEPS are
# passed on to whatever links the library (its headers need them);
# PRIVATE_DEPS only its own sources use.
# RULES marks a rules library: no Qt Widgets or Print Support and no window
# library below it (cmake/check_layers.cmake also refuses their includes), so
# that its rules build and run without any window.
# INSTALLS names sources (below the folder, outside the glob) that every
# program linking the library runs at start-up: a window library's installer,
# which fills the seams of the rules below it before main, so that linking the
# windows is what installs them. Each defines `lumaro_<file name>`.
function(lumaro_library name)
  cmake_parse_arguments(ARG "RULES" "" "DEPS;PRIVATE_DEPS;INSTALLS;FOLDERS" ${ARGN})
  file(GLOB _src CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
  file(GLOB _hdr CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.h)
  foreach(_sub IN LISTS ARG_FOLDERS)
    file(GLOB _sub_src CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/${_sub}/*.cpp)
    file(GLOB _sub_hdr CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/${_sub}/*.h)
    list(APPEND _src ${_sub_src})
    list(APPEND _hdr ${_sub_hdr})
  endforeach()
  if(ARG_FOLDERS)
    # In order of file name, whatever the folder: the unity batches stay
    # those the sources made before they were grouped into folders.
    set(_named)
    foreach(_file IN LISTS _src)
      get_filename_component(_file_name ${_file} NAME)
      list(APPEND _named "${_file_name}|${_file}")
    endforeach()
    list(SORT _named)
    list(TRANSFORM _named REPLACE "^[^|]*\\|" "")
    set(_src ${_named})
  endif()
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
  target_compile_options(${name} PRIVATE ${LUMARO_WARNINGS})
  # The shared header holds only the standard library, Qt Core and Boost: the
  # definitions other Qt modules add do not touch it, so every library reuses it.
  target_precompile_headers(${name} REUSE_FROM lumaro_pch)
  # One batch per library, however many sources it has: each batch costs a
  # compiler start and a pass over the headers it shares with the others.
  list(TRANSFORM ARG_INSTALLS PREPEND ${CMAKE_CURRENT_SOURCE_DIR}/ OUTPUT_VARIABLE _installs)
  _lumaro_moc_only_if_needed(${name} ${_src} ${_hdr} ${_installs})
  lumaro_unity(${name} BATCH 0)
  # An installer is compiled once, into the library, outside the unity
  # batches; every program linking the library asks the linker for its
  # symbol (lumaro_<file name>), which pulls the installer's object out of
  # the archive, so its start-up code runs.
  foreach(_install IN LISTS ARG_INSTALLS)
    target_sources(${name} PRIVATE ${CMAKE_CURRENT_SOURCE_DIR}/${_install})
    get_filename_component(_stem ${_install} NAME_WE)
    target_link_options(${name} INTERFACE "LINKER:--undefined=lumaro_${_stem}")
  endforeach()
endfunction()

# moc runs over a library only when one of its files declares a meta-object
# (Q_OBJECT, Q_GADGET, Q_NAMESPACE): otherwise it costs two build steps (the
# scan and the compilation of its empty output) for nothing. The files of a
# library without one are watched, so that the first Q_OBJECT written into
# one turns moc on at the next build.
function(_lumaro_moc_only_if_needed target)
  foreach(_file IN LISTS ARGN)
    file(STRINGS ${_file} _declares REGEX "Q_OBJECT|Q_GADGET|Q_NAMESPACE")
    if(_declares)
      return()
    endif()
  endforeach()
  set_target_properties(${target} PROPERTIES AUTOMOC OFF)
  set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${ARGN})
endfunction()

# Unity builds: the sources of a library (or of a test area) compile as one
# file that includes them all, so the headers they share are read once per
# batch instead of once per source. A source whose file-local
# names (anonymous namespaces, statics) clash with a neighbour's stays out of
# the batches: add the end of its path to LUMARO_UNITY_SKIP ("folder/file.cpp",
# or "folder/" for a whole folder). An overload of the same name from a
# neighbour can also change which function a call picks, without an error:
# keep file-local helpers' names distinct. -DLUMARO_UNITY=OFF compiles every
# source on its own (quicker rebuilds while editing one file).
# The batch files are written here rather than by CMake's UNITY_BUILD, which
# names each source by its absolute path: the batch of one checkout would then
# differ from another's, and ccache, shared between checkouts, would miss.
# These name their sources relative to the batch file.
option(LUMARO_UNITY "Compile big libraries and test areas in unity batches" ON)
set(LUMARO_UNITY_MIN_SOURCES 6)
set(LUMARO_UNITY_BATCH 8)
set(LUMARO_UNITY_SKIP
    # helpers of the same name as a neighbour's, file-local on one side
    dm_info.cpp dm_projects.cpp document_lines.cpp vevoi_szla_nyilv.cpp
    dm_label_staging.cpp tetel_info_ablak_form.cpp orders/rendelesek.cpp
    polcos_leltar.cpp exportszamlabizonylat.cpp
    # file-local helpers that hide the data module's shared ones
    # (dm_support.h) from the sources after them
    dm_documents.cpp dm_clauses.cpp dm_labels.cpp
    # test helpers and fixtures of the same name in one area
    formula/dm_formula_db_test.cpp formula/dm_formula_test.cpp
    ini_funct_text/names_db_test.cpp ini_funct_text/names_test.cpp
    ini_funct_text/numbers_test.cpp ini_funct_text/text_test.cpp
    platform/report/controls_test.cpp document_save/transaction_test.cpp
    items_fajta/egysegarak_test.cpp reference_windows/shipping_rates_test.cpp
    road/stage_receipt.cpp schema_stock/ warehouse_windows/
    document_kinds/owner_switches_test.cpp)

# lumaro_unity(<target> [BATCH <n>]): batches of <n> sources (0: one batch,
# whatever the count; otherwise only from LUMARO_UNITY_MIN_SOURCES sources on).
function(lumaro_unity target)
  cmake_parse_arguments(ARG "" "BATCH" "" ${ARGN})
  if(NOT LUMARO_UNITY)
    return()
  endif()
  if(NOT DEFINED ARG_BATCH)
    set(ARG_BATCH ${LUMARO_UNITY_BATCH})
  endif()
  get_target_property(_all ${target} SOURCES)
  set(_src)
  foreach(_file IN LISTS _all)
    get_filename_component(_file ${_file} ABSOLUTE)
    if(NOT _file MATCHES "\\.cpp$")
      continue()
    endif()
    set(_batched TRUE)
    foreach(_skip IN LISTS LUMARO_UNITY_SKIP)
      string(FIND "${_file}" "/${_skip}" _at REVERSE)
      string(LENGTH "${_file}" _length)
      string(LENGTH "/${_skip}" _tail)
      math(EXPR _end "${_at} + ${_tail}")
      if(_at GREATER_EQUAL 0 AND (_end EQUAL _length OR _skip MATCHES "/$"))
        set(_batched FALSE)
      endif()
    endforeach()
    if(_batched)
      list(APPEND _src ${_file})
    endif()
  endforeach()
  list(LENGTH _src _count)
  if(_count LESS 2 OR (_count LESS LUMARO_UNITY_MIN_SOURCES AND NOT ARG_BATCH EQUAL 0))
    return()
  endif()
  set(_dir ${CMAKE_CURRENT_BINARY_DIR}/unity)
  # moc's output for the target's headers (mocs_compilation.cpp, written by
  # the target's autogen step before anything of it compiles) goes into the
  # last batch rather than compiling on its own: alone, it read again every
  # header the batch has already read, once per library.
  get_target_property(_automoc ${target} AUTOMOC)
  if(_automoc)
    set(_mocs ${CMAKE_CURRENT_BINARY_DIR}/${target}_autogen/mocs_compilation.cpp)
    set_source_files_properties(${_mocs} PROPERTIES HEADER_FILE_ONLY ON GENERATED ON)
    list(APPEND _src ${_mocs})
    math(EXPR _count "${_count} + 1")
  endif()
  if(ARG_BATCH EQUAL 0)
    set(ARG_BATCH ${_count})
  endif()
  set(_batch 0)
  set(_in_batch 0)
  set(_text)
  set(_files)
  foreach(_file IN LISTS _src)
    file(RELATIVE_PATH _rel ${_dir} ${_file})
    string(APPEND _text "#include \"${_rel}\"\n")
    math(EXPR _in_batch "${_in_batch} + 1")
    if(_in_batch EQUAL ARG_BATCH)
      _lumaro_unity_write(${_dir}/${target}_${_batch}.cpp "${_text}")
      list(APPEND _files ${_dir}/${target}_${_batch}.cpp)
      math(EXPR _batch "${_batch} + 1")
      set(_in_batch 0)
      set(_text)
    endif()
  endforeach()
  if(_in_batch GREATER 0)
    _lumaro_unity_write(${_dir}/${target}_${_batch}.cpp "${_text}")
    list(APPEND _files ${_dir}/${target}_${_batch}.cpp)
  endif()
  # Batches an earlier configuration wrote beyond these are left behind.
  file(GLOB _old ${_dir}/${target}_*.cpp)
  foreach(_file IN LISTS _old)
    if(_file MATCHES "/${target}_[0-9]+\\.cpp$" AND NOT _file IN_LIST _files)
      file(REMOVE ${_file})
    endif()
  endforeach()
  set_source_files_properties(${_src} PROPERTIES HEADER_FILE_ONLY ON)
  set_source_files_properties(${_files} PROPERTIES SKIP_AUTOMOC ON)
  target_sources(${target} PRIVATE ${_files})
endfunction()

# Writes a batch file, touching it only when its text changes.
function(_lumaro_unity_write path text)
  file(WRITE ${path}.new "// Generated by the build: compiles these sources as one.\n${text}")
  file(COPY_FILE ${path}.new ${path} ONLY_IF_DIFFERENT)
  file(REMOVE ${path}.new)
endfunction()

# lumaro_test(<area> [MOC] [RULES_ONLY] [DEPS <targets...>])
# Compiles every *.cpp of tests/<area> into the object library test_<area>
# (one unity file with the tests' shared precompiled header, so helpers of the
# same name in different areas never meet in one translation unit), which
# CTest runs as the test <area>. Each program's link is a build step of its
# own, one per area came to some 145: the areas of one top folder of tests/
# that link the same main and the same installers (see lumaro_test_programs)
# share one GoogleTest program, tests_<folder>, and each area's test runs it
# with --lumaro_area=<its folder below tests/>, which runs only the tests whose
# source file lies in that folder (tests/support/test_main.cpp), in a process
# of its own. Tests declare no QObject classes, so moc does not run over them;
# MOC turns it on for an area that does. RULES_ONLY: the area links its DEPS
# and no Qt module above Core of its own (a QCoreApplication main), which
# proves its rules run without any window.
# The area's own definitions and links go on test_<area>; a further test of
# the area (another environment, say) runs ${LUMARO_TEST_COMMAND}, which
# lumaro_test sets in the caller's scope. lumaro_build (scripts/lib/common.sh)
# builds an area's program when given test_<area>.
function(lumaro_test area)
  cmake_parse_arguments(ARG "MOC;RULES_ONLY" "" "DEPS" ${ARGN})
  file(GLOB _src CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
  set(_target test_${area})
  add_library(${_target} OBJECT ${_src})
  if(ARG_RULES_ONLY)
    set(_main lumaro_test_main_core)
  else()
    set(_main lumaro_test_main lumaro_common)
  endif()
  target_link_libraries(${_target} PRIVATE ${ARG_DEPS} lumaro_test_support ${_main}
                        GTest::gtest GTest::gmock)
  # An area on the data library gets its test data modules (support/test_dm.h).
  if("data" IN_LIST ARG_DEPS)
    target_link_libraries(${_target} PRIVATE lumaro_test_dm)
  endif()
  target_compile_options(${_target} PRIVATE ${LUMARO_WARNINGS})
  set_target_properties(${_target} PROPERTIES AUTOMOC ${ARG_MOC})
  # A test's class derives from its file's fixture in an anonymous namespace;
  # in a unity batch the file counts as included, where GCC warns of that.
  target_compile_options(${_target} PRIVATE -Wno-subobject-linkage)
  lumaro_share_test_pch(${_target})
  lumaro_unity(${_target} BATCH 0)
  file(RELATIVE_PATH _folder ${PROJECT_SOURCE_DIR}/tests ${CMAKE_CURRENT_SOURCE_DIR})
  # The area's test suites: GoogleTest refuses two fixtures of one suite name
  # in one program, so areas naming the same suite get programs of their own.
  set(_suites)
  foreach(_file IN LISTS _src)
    file(STRINGS ${_file} _lines REGEX "^[ \t]*(TYPED_)?TEST(_F|_P)?[ \t]*\\(")
    foreach(_line IN LISTS _lines)
      if(_line MATCHES "^[ \t]*(TYPED_)?TEST(_F|_P)?[ \t]*\\([ \t]*([A-Za-z0-9_]+)")
        list(APPEND _suites ${CMAKE_MATCH_3})
      endif()
    endforeach()
  endforeach()
  list(REMOVE_DUPLICATES _suites)
  set_target_properties(${_target} PROPERTIES LUMARO_TEST_FOLDER ${_folder}
                        LUMARO_TEST_MAIN "${_main}" LUMARO_TEST_SUITES "${_suites}")
  set_property(GLOBAL APPEND PROPERTY LUMARO_TEST_AREAS ${area})
  # The program is chosen once every area is known (lumaro_test_programs).
  set(_command $<TARGET_FILE:$<TARGET_PROPERTY:${_target},LUMARO_TEST_PROGRAM>>
      --gtest_brief=0 --lumaro_area=${_folder})
  add_test(NAME ${area} COMMAND ${_command})
  set_tests_properties(${area} PROPERTIES TIMEOUT 900
                       ENVIRONMENT "QT_QPA_PLATFORM=offscreen")
  set(LUMARO_TEST_COMMAND ${_command} PARENT_SCOPE)
endfunction()

# Collects into <out> the installers (lumaro_library's INSTALLS) that a
# program linking <target> runs at start-up: the names of the symbols their
# libraries ask the linker for, sorted.
function(_lumaro_installers_of target out)
  set(_seen)
  set(_todo ${target})
  set(_installers)
  while(TRUE)
    list(LENGTH _todo _left)
    if(_left EQUAL 0)
      break()
    endif()
    list(POP_FRONT _todo _t)
    if(_t MATCHES "^\\$<LINK_ONLY:(.*)>$")
      set(_t ${CMAKE_MATCH_1})
    endif()
    if(_t IN_LIST _seen OR NOT TARGET ${_t})
      continue()
    endif()
    list(APPEND _seen ${_t})
    get_target_property(_alias ${_t} ALIASED_TARGET)
    if(_alias)
      list(APPEND _todo ${_alias})
      continue()
    endif()
    get_target_property(_options ${_t} INTERFACE_LINK_OPTIONS)
    foreach(_option IN LISTS _options)
      if(_option MATCHES "--undefined=(lumaro_[A-Za-z0-9_]+)$")
        list(APPEND _installers ${CMAKE_MATCH_1})
      endif()
    endforeach()
    if(_t STREQUAL target)
      get_target_property(_links ${_t} LINK_LIBRARIES)
    else()
      get_target_property(_links ${_t} INTERFACE_LINK_LIBRARIES)
    endif()
    foreach(_l IN LISTS _links)
      if(_l MATCHES "^\\$<LINK_ONLY:[^$<>]*>$" OR NOT _l MATCHES "^\\$<")
        list(APPEND _todo ${_l})
      endif()
    endforeach()
  endwhile()
  list(REMOVE_DUPLICATES _installers)
  list(SORT _installers)
  set(${out} ${_installers} PARENT_SCOPE)
endfunction()

# The installers' short names: lumaro_<name>_install.
function(_lumaro_installers_named out)
  list(TRANSFORM ARGN REPLACE "^lumaro_(.*)_install$" "\\1" OUTPUT_VARIABLE _names)
  set(${out} ${_names} PARENT_SCOPE)
endfunction()

# lumaro_test_programs(): links the test programs, once every area is known.
# The areas of one top folder of tests/ share a program when they have the
# same main (RULES_ONLY or not) and their links run the same installers at
# start-up: an area sees no window installed that its own links would not
# install, and a rules-only area links no window module. The program links
# the union of its areas' links; the libraries' other objects have no
# start-up code of their own.
function(lumaro_test_programs)
  get_property(_areas GLOBAL PROPERTY LUMARO_TEST_AREAS)
  set(_groups)
  foreach(_area IN LISTS _areas)
    get_target_property(_folder test_${_area} LUMARO_TEST_FOLDER)
    get_target_property(_main test_${_area} LUMARO_TEST_MAIN)
    _lumaro_installers_of(test_${_area} _installers)
    string(REGEX REPLACE "/.*" "" _top ${_folder})
    string(MAKE_C_IDENTIFIER "${_top}|${_main}|${_installers}" _group)
    if(NOT _group IN_LIST _groups)
      list(APPEND _groups ${_group})
      set(_top_of_${_group} ${_top})
      set(_main_of_${_group} ${_main})
      set(_installers_of_${_group} ${_installers})
      set(_areas_of_${_group})
      list(APPEND _groups_of_${_top} ${_group})
    endif()
    list(APPEND _areas_of_${_group} ${_area})
  endforeach()
  # An area that names a test suite another area of its group names goes
  # into the first of the group's programs where none does: <group>_2, ...
  set(_parts)
  foreach(_group IN LISTS _groups)
    set(_count 1)
    set(_areas_of_${_group}_1)
    set(_suites_of_${_group}_1)
    foreach(_area IN LISTS _areas_of_${_group})
      get_target_property(_suites test_${_area} LUMARO_TEST_SUITES)
      set(_part 1)
      while(TRUE)
        if(_part GREATER _count)
          set(_count ${_part})
          set(_areas_of_${_group}_${_part})
          set(_suites_of_${_group}_${_part})
        endif()
        set(_clash FALSE)
        foreach(_suite IN LISTS _suites)
          if(_suite IN_LIST _suites_of_${_group}_${_part})
            set(_clash TRUE)
            break()
          endif()
        endforeach()
        if(NOT _clash)
          break()
        endif()
        math(EXPR _part "${_part} + 1")
      endwhile()
      list(APPEND _areas_of_${_group}_${_part} ${_area})
      list(APPEND _suites_of_${_group}_${_part} ${_suites})
    endforeach()
    foreach(_part RANGE 1 ${_count})
      list(APPEND _parts ${_group}|${_part})
    endforeach()
  endforeach()
  set(_map)
  foreach(_group_part IN LISTS _parts)
    string(REPLACE "|" ";" _group_part ${_group_part})
    list(GET _group_part 0 _group)
    list(GET _group_part 1 _part)
    # tests_<folder>; tests_<folder>_rules for its rules-only areas; a folder
    # whose window areas run different installers names each of their
    # programs by the installers it runs beyond the screen dialogs'.
    set(_top ${_top_of_${_group}})
    set(_program tests_${_top})
    if(_main_of_${_group} STREQUAL "lumaro_test_main_core")
      string(APPEND _program _rules)
    else()
      set(_others 0)
      foreach(_g IN LISTS _groups_of_${_top})
        if(NOT _main_of_${_g} STREQUAL "lumaro_test_main_core")
          math(EXPR _others "${_others} + 1")
        endif()
      endforeach()
      if(_others GREATER 1)
        _lumaro_installers_named(_suffix ${_installers_of_${_group}})
        # The screen dialogs come with nearly every window library: named
        # only where a folder has programs with and without them.
        list(REMOVE_ITEM _suffix screen_dialogs)
        foreach(_g IN LISTS _groups_of_${_top})
          _lumaro_installers_named(_theirs ${_installers_of_${_g}})
          list(REMOVE_ITEM _theirs screen_dialogs)
          if(_theirs STREQUAL _suffix AND NOT _g STREQUAL _group
             AND NOT _main_of_${_g} STREQUAL "lumaro_test_main_core"
             AND lumaro_screen_dialogs_install IN_LIST _installers_of_${_group})
            list(APPEND _suffix screen_dialogs)
            break()
          endif()
        endforeach()
        if(NOT _suffix)
          set(_suffix no_windows)
        endif()
        list(JOIN _suffix _ _suffix)
        string(APPEND _program _${_suffix})
      endif()
    endif()
    if(_part GREATER 1)
      string(APPEND _program _${_part})
    endif()
    add_executable(${_program})
    # In its folder's build folder: a program's own folder is where the
    # program looks for its files by default (IniFunct::ExeDir).
    set_target_properties(${_program} PROPERTIES LINKER_LANGUAGE CXX AUTOMOC OFF
                          RUNTIME_OUTPUT_DIRECTORY ${PROJECT_BINARY_DIR}/tests/${_top})
    target_link_libraries(${_program} PRIVATE ${_main_of_${_group}})
    foreach(_area IN LISTS _areas_of_${_group}_${_part})
      target_link_libraries(${_program} PRIVATE test_${_area})
      set_target_properties(test_${_area} PROPERTIES LUMARO_TEST_PROGRAM ${_program})
      string(APPEND _map "test_${_area} ${_program}\n")
    endforeach()
    lumaro_lean_program(${_program})
  endforeach()
  # What lumaro_build reads to build an area's program when given test_<area>.
  file(CONFIGURE OUTPUT ${PROJECT_BINARY_DIR}/test_programs.txt CONTENT "${_map}")
endfunction()

# Each test and benchmark program links the libraries it tests whole, so with
# their debug information the programs alone came to some 7 GB, and a build on
# a nearly full disk failed. The programs keep their symbols (backtraces still
# name functions); LUMARO_TEST_DEBUG_INFO=ON keeps the rest for a debugger.
option(LUMARO_TEST_DEBUG_INFO "Keep debug information in test and benchmark programs" OFF)
function(lumaro_lean_program target)
  if(NOT LUMARO_TEST_DEBUG_INFO)
    target_link_options(${target} PRIVATE -Wl,--strip-debug)
  endif()
endfunction()

# The tests' precompiled headers: one per set of Qt modules that test
# executables (and benchmarks) compile with, shared by all executables of
# that set. GCC takes a precompiled header only when every macro defined while
# it was built is defined alike where it is used, and Qt's test module names
# each target's own folders in QT_TESTCASE_SOURCEDIR and QT_TESTCASE_BUILDDIR,
# which its header reads. The tests find their files through
# LUMARO_SOURCE_DIR, never through QFINDTESTDATA, so the source folder macro
# is dropped and the build folder is the build's root for all of them.
# A small program builds each header, so that it is compiled with the flags
# of a program (GCC refuses a header built as position independent code in a
# position independent executable, and CMake may give programs the latter).
# src/pch.h goes by its name, as the libraries' does (src/CMakeLists.txt).
set(LUMARO_TEST_PCH_HEADERS <pch.h> <gtest/gtest.h> <QtTest/QTest>)
set(LUMARO_QT_MODULES Core Gui Widgets PrintSupport Network Test)

# lumaro_share_test_pch(<target>): <target> reuses the precompiled header of
# its set of Qt modules; the set is read from its links once all folders are
# configured.
function(lumaro_share_test_pch target)
  target_compile_options(${target} PRIVATE -UQT_TESTCASE_SOURCEDIR)
  # The programs drop their debug information when linked (lumaro_lean_program):
  # their own sources need not make it. The precompiled headers are built the
  # same way, since their users must match them.
  if(NOT LUMARO_TEST_DEBUG_INFO)
    target_compile_options(${target} PRIVATE -g0)
  endif()
  set_target_properties(${target} PROPERTIES QT_TESTCASE_BUILDDIR ${PROJECT_BINARY_DIR})
  set_property(GLOBAL APPEND PROPERTY LUMARO_TEST_PCH_USERS ${target})
endfunction()

# Collects into <out> the Qt modules whose usage requirements reach <target>
# through its links (a private link of a static library carries none).
function(_lumaro_qt_modules_of target out)
  set(_seen)
  set(_todo ${target})
  set(_modules)
  while(TRUE)
    list(LENGTH _todo _left)
    if(_left EQUAL 0)
      break()
    endif()
    list(POP_FRONT _todo _t)
    if(_t IN_LIST _seen OR NOT TARGET ${_t})
      continue()
    endif()
    list(APPEND _seen ${_t})
    get_target_property(_alias ${_t} ALIASED_TARGET)
    if(_alias)
      list(APPEND _todo ${_alias})
      continue()
    endif()
    foreach(_m IN LISTS LUMARO_QT_MODULES)
      if(_t STREQUAL "Qt6::${_m}")
        list(APPEND _modules ${_m})
      endif()
    endforeach()
    if(_t STREQUAL target)
      get_target_property(_links ${_t} LINK_LIBRARIES)
    else()
      get_target_property(_links ${_t} INTERFACE_LINK_LIBRARIES)
    endif()
    if(NOT _links)
      continue()
    endif()
    foreach(_l IN LISTS _links)
      # $<LINK_ONLY:...> and other expressions carry no headers worth a look.
      if(_l MATCHES "^\\$<")
        continue()
      endif()
      list(APPEND _todo ${_l})
    endforeach()
  endwhile()
  list(REMOVE_DUPLICATES _modules)
  list(SORT _modules)
  set(${out} ${_modules} PARENT_SCOPE)
endfunction()

function(_lumaro_assign_test_pch)
  get_property(_users GLOBAL PROPERTY LUMARO_TEST_PCH_USERS)
  foreach(_target IN LISTS _users)
    _lumaro_qt_modules_of(${_target} _modules)
    list(JOIN _modules "_" _set)
    set(_pch lumaro_test_pch_${_set})
    if(NOT TARGET ${_pch})
      add_executable(${_pch} ${PROJECT_SOURCE_DIR}/cmake/pch_main.cpp)
      set_target_properties(${_pch} PROPERTIES AUTOMOC OFF)
      list(TRANSFORM _modules PREPEND "Qt6::" OUTPUT_VARIABLE _qt)
      target_link_libraries(${_pch} PRIVATE ${_qt} Boost::headers GTest::gtest)
      target_include_directories(${_pch} PRIVATE ${PROJECT_SOURCE_DIR}/src)
      target_compile_options(${_pch} PRIVATE ${LUMARO_WARNINGS})
      lumaro_share_test_pch(${_pch})
      target_precompile_headers(${_pch} PRIVATE ${LUMARO_TEST_PCH_HEADERS})
    endif()
    if(NOT _target STREQUAL _pch)
      target_precompile_headers(${_target} REUSE_FROM ${_pch})
    endif()
  endforeach()
endfunction()
cmake_language(DEFER DIRECTORY ${PROJECT_SOURCE_DIR} CALL _lumaro_assign_test_pch)
