# SPDX-License-Identifier: GPL-2.0-or-later
# Turns the radial-velocity tables in rvdata/ into C++ arrays, so that the program
# carries its chart data without reading files or needing a resource per executable.
#
#   cmake -DRVDATA_DIR=<dir with the csv files> -DTABLES=<name,name,...> -DOUTPUT=<file.inc>
#         -P embed_rvdata.cmake
#
# TABLES names the csv files without their extension, in the order of the reference
# systems; the generated DataTables array keeps that order and the names.
#
# Every row is checked: a malformed line stops the build instead of shipping a
# chart with a silently missing or shifted dot.

cmake_minimum_required(VERSION 3.25) # empty list elements are kept (CMP0007)

if(NOT RVDATA_DIR OR NOT OUTPUT OR NOT TABLES)
  message(FATAL_ERROR "embed_rvdata.cmake needs RVDATA_DIR, TABLES and OUTPUT")
endif()
string(REPLACE "," ";" tables "${TABLES}")
set(header "t,rv_kms,err_kms,kind,source_epoch")
set(number_regex "^-?[0-9]+(\\.[0-9]+)?$")

set(out "// Generated from systems/rvdata/*.csv by systems/embed_rvdata.cmake. Do not edit.\n")
foreach(table IN LISTS tables)
  set(csv "${RVDATA_DIR}/${table}.csv")
  file(STRINGS "${csv}" lines ENCODING UTF-8)
  list(LENGTH lines line_count)
  if(line_count LESS 2)
    message(FATAL_ERROR "${csv}: no data rows")
  endif()
  list(GET lines 0 first)
  if(NOT first STREQUAL header)
    message(FATAL_ERROR "${csv}: unexpected header '${first}'")
  endif()
  list(REMOVE_AT lines 0)

  string(APPEND out "inline constexpr DataPoint ${table}[] = {\n")
  set(row 1)
  unset(previous_t)
  foreach(line IN LISTS lines)
    math(EXPR row "${row} + 1")
    # An empty last field is kept as an empty list element.
    string(REPLACE "," ";" fields "${line}")
    list(LENGTH fields field_count)
    if(NOT field_count EQUAL 5)
      message(FATAL_ERROR "${csv}:${row}: expected 5 fields, found ${field_count}")
    endif()
    list(GET fields 0 t)
    list(GET fields 1 rv)
    list(GET fields 2 err)
    list(GET fields 3 kind)
    set(literals "")
    foreach(value IN ITEMS "${t}" "${rv}" "${err}")
      if(NOT value MATCHES "${number_regex}")
        message(FATAL_ERROR "${csv}:${row}: '${value}' is not a number")
      endif()
      # Integers such as "1199" become double literals; the digits stay as written,
      # so the compiler rounds each value exactly as a decimal parser would.
      if(NOT value MATCHES "\\.")
        string(APPEND value ".0")
      endif()
      string(APPEND literals "${value}, ")
    endforeach()
    # The rows are in the order of time, as the tables' description promises; a row out of
    # place is a sign of a broken edit. LESS compares the values as real numbers.
    if(DEFINED previous_t AND t LESS previous_t)
      message(FATAL_ERROR "${csv}:${row}: t ${t} comes before the previous row's ${previous_t}")
    endif()
    set(previous_t "${t}")
    if(kind STREQUAL "measured")
      set(measured true)
    elseif(kind STREQUAL "simulated")
      set(measured false)
    else()
      message(FATAL_ERROR "${csv}:${row}: kind '${kind}' is neither measured nor simulated")
    endif()
    string(APPEND out "    {${literals}${measured}},\n")
  endforeach()
  string(APPEND out "};\n")
endforeach()

list(LENGTH tables table_count)
string(APPEND out "inline constexpr std::array<NamedTable, ${table_count}> DataTables{{\n")
foreach(table IN LISTS tables)
  string(APPEND out "    {\"${table}\", ${table}},\n")
endforeach()
string(APPEND out "}};\n")

# Rewrite only on change, so that touching the script does not rebuild the library.
if(EXISTS "${OUTPUT}")
  file(READ "${OUTPUT}" previous)
  if(previous STREQUAL out)
    return()
  endif()
endif()
file(WRITE "${OUTPUT}" "${out}")
