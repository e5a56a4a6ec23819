# cmake -DSRC=<src folder> [-DPLANT=ON|<n>] -P check_builtin_passwords.cmake
# Fails when a password the program once held in its code appears in a file
# below SRC again: those passwords are settings now (Lumaro.ini), never a
# fallback in the program. They are kept here as character codes, so that
# this file holds none of them as text. PLANT=ON (or PLANT=<n>) first writes
# the first (or the n-th) of them into SRC/planted.cpp, to show that the
# check catches it.
cmake_minimum_required(VERSION 3.25)

# The database's default role, the information database, the trade-card
# request, the maker's download account and the error-report mailbox (a
# number, so it is looked for as a quoted literal only).
set(_codes
    "113 122 116 55 49 56"
    "119 55 82 107 50 112 81 122 53"
    "116 105 116 107 111 115 97 110 58 45"
    "80 57 114 51 84 53 119 56 69 49 113 50 82 55 55 109 53 68"
    "34 53 56 50 48 54 34")
set(_secrets "")
foreach(_c IN LISTS _codes)
  string(REPLACE " " ";" _c "${_c}")
  string(ASCII ${_c} _s)
  list(APPEND _secrets "${_s}")
endforeach()

if(PLANT)
  set(_which 0)
  if(PLANT MATCHES "^[0-9]+$")
    math(EXPR _which "${PLANT} - 1")
  endif()
  list(GET _secrets ${_which} _planted)
  string(REPLACE "\"" "" _planted "${_planted}")
  file(WRITE "${SRC}/planted.cpp" "const char* p = \"${_planted}\";\n")
endif()

if(NOT IS_DIRECTORY "${SRC}")
  message(FATAL_ERROR "check_builtin_passwords: no source folder ${SRC}")
endif()

file(GLOB_RECURSE _files LIST_DIRECTORIES false "${SRC}/*")
set(_found "")
list(LENGTH _secrets _count)
math(EXPR _last "${_count} - 1")
foreach(_f IN LISTS _files)
  file(READ "${_f}" _text)
  foreach(_i RANGE ${_last})
    list(GET _secrets ${_i} _s)
    string(FIND "${_text}" "${_s}" _at)
    if(NOT _at EQUAL -1)
      file(RELATIVE_PATH _rel "${SRC}" "${_f}")
      math(EXPR _n "${_i} + 1")
      list(APPEND _found "${_rel} holds former built-in password no. ${_n}")
    endif()
  endforeach()
endforeach()

if(_found)
  list(JOIN _found "\n  " _lines)
  message(FATAL_ERROR "check_builtin_passwords: a password is back in the program's code; it belongs in the "
                      "settings (Lumaro.ini):\n  ${_lines}")
endif()
list(LENGTH _files _n)
message(STATUS "check_builtin_passwords: ${_n} files, no former built-in password")
