# cmake -DSRC=<src folder> -P check_dm_instance.cmake
# Fails when code outside src/shell and src/app asks for the global data
# module (TDM::instance()): a window gets its data module (or the service it
# uses) from its wire file in src/shell, and rules get theirs from their
# caller. A comment naming it does not count.
cmake_minimum_required(VERSION 3.25)
include(${CMAKE_CURRENT_LIST_DIR}/LumaroWalls.cmake)
lumaro_wall_begin(check_dm_instance)

file(GLOB_RECURSE _files RELATIVE ${SRC} ${SRC}/*.h ${SRC}/*.hpp ${SRC}/*.cpp)
set(_wrong "")
set(_asking "")
foreach(_file IN LISTS _files)
  if(_file MATCHES "^(shell|app)/")
    continue()
  endif()
  file(STRINGS ${SRC}/${_file} _lines REGEX "TDM::instance[ \t]*\\(")
  set(_n 0)
  foreach(_line IN LISTS _lines)
    # the comment after the code, and the function's own definition, do not count
    string(REGEX REPLACE "//.*$" "" _code "${_line}")
    if(_code MATCHES "TDM::instance[ \t]*\\(" AND NOT _code MATCHES "TDM&[ \t]+TDM::instance[ \t]*\\(")
      math(EXPR _n "${_n} + 1")
    endif()
  endforeach()
  if(_n EQUAL 0)
    continue()
  endif()
  list(APPEND _asking ${_file})
  string(APPEND _wrong "  ${_file} calls TDM::instance() ${_n}x: take the data module from the caller (a window: from its wire file in src/shell)\n")
endforeach()
lumaro_wall_end(check_dm_instance "The global data module asked for outside src/shell and src/app"
                "TDM::instance() outside src/shell and src/app"
                FOUND ${_asking} WRONG "${_wrong}")
