# cmake -DSRC=<src folder> -P check_kind_literals.cmake
# Fails when a file below SRC
#  - compares a document kind column (bizonylat_fajta, forras_bizonylat_fajta,
#    ...) with a number written into SQL text: the kinds come from the kind
#    table (data/document_kinds.h) as a bound value, "= $n::int" for a named
#    kind or "= ANY($n::int[])" for the kinds of a trait;
#  - holds an owner firm's tax number (12345678-1-12): what a firm asked for is
#    a named switch of data/owner_switches.h.
# data/document_kinds.* and data/helpers/owner_switches.cpp are the one place of both.
# A numbered SQL line whose text the user sees (a support file, a printed
# query) may keep its kind as written when the line says so with the words
# "kind-literal-kept" in a comment; the kind number is then still a name's
# value in the kind table.
cmake_minimum_required(VERSION 3.25)

if(NOT IS_DIRECTORY "${SRC}")
  message(FATAL_ERROR "check_kind_literals: no source folder ${SRC}")
endif()

# "bizonylat_fajta", "coalesce(x.bizonylat_fajta, 0)", then a comparison,
# [NOT] IN or BETWEEN and a number other than 0 (0 is "no kind").
set(_kind_sql "\"[^\"]*bizonylat_fajta(,[ \t]*0)?[ \t)]*(=|<>|!=|>=|<=|>|<|([Nn][Oo][Tt][ \t]+)?[Ii][Nn][ \t]*\\(|[Bb][Ee][Tt][Ww][Ee][Ee][Nn])[ \t(]*[1-9]")
set(_tax "[0-9][0-9][0-9][0-9][0-9][0-9][0-9][0-9]-[1-5]-[0-9][0-9]")

file(GLOB_RECURSE _files RELATIVE ${SRC} ${SRC}/*.h ${SRC}/*.hpp ${SRC}/*.cpp)
set(_wrong "")
set(_kinds 0)
set(_taxes 0)
foreach(_file IN LISTS _files)
  if(_file MATCHES "(^|/)data/(helpers/)?(document_kinds\\.(h|cpp)|owner_switches\\.cpp)$")
    continue()
  endif()
  file(STRINGS ${SRC}/${_file} _lines REGEX "bizonylat_fajta|${_tax}")
  foreach(_line IN LISTS _lines)
    # a comment is no SQL and no switch ("//" after a quote or a colon is text)
    string(REGEX REPLACE "(^|[ \t{}(),])//.*$" "\\1" _code "${_line}")
    if(_code MATCHES "${_kind_sql}" AND NOT _line MATCHES "kind-literal-kept")
      string(STRIP "${_line}" _shown)
      string(APPEND _wrong "  ${_file}: a kind number in SQL text: ${_shown}\n")
      math(EXPR _kinds "${_kinds} + 1")
    endif()
    if(_code MATCHES "${_tax}")
      string(STRIP "${_line}" _shown)
      string(APPEND _wrong "  ${_file}: an owner's tax number outside the owner switches: ${_shown}\n")
      math(EXPR _taxes "${_taxes} + 1")
    endif()
  endforeach()
endforeach()
if(_wrong)
  message(FATAL_ERROR "Kinds and owners written out (${_kinds} kind numbers in SQL, ${_taxes} tax numbers); "
                      "bind a kind of data/document_kinds.h, ask a switch of data/owner_switches.h:\n${_wrong}")
endif()
list(LENGTH _files _n)
message(STATUS "check_kind_literals: ${_n} files, no kind number in SQL text, no owner's tax number")
