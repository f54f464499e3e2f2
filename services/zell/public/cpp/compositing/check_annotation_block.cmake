# Reads the crash annotations' module information block from a built
# library file with binutils: a section "MRSTinfo" of 56 bytes holding the
# signature 'MRst', the size 56 and version 1, every other byte zero.
#   cmake -DLIBRARY=<file> [-DOBJDUMP=<objdump>] -P check_annotation_block.cmake
cmake_policy(SET CMP0057 NEW)
if(NOT LIBRARY OR NOT EXISTS "${LIBRARY}")
  message(FATAL_ERROR "no library file: '${LIBRARY}'")
endif()

# A Windows DLL (-DOBJDUMP=<the toolchain's objdump>) pads its sections to
# 16 bytes: the block is the first 56 of 64 there, the rest zero.
if(OBJDUMP)
  execute_process(COMMAND "${OBJDUMP}" -h "${LIBRARY}" OUTPUT_VARIABLE sections
                  RESULT_VARIABLE result)
  set(row_pattern "MRSTinfo +([0-9a-f]+)")
  set(sizes "00000038;00000040")
  set(padding 16)
else()
  set(OBJDUMP objdump)
  execute_process(COMMAND readelf -S -W "${LIBRARY}" OUTPUT_VARIABLE sections
                  RESULT_VARIABLE result)
  # Name, type, address, offset, size.
  set(row_pattern "MRSTinfo +[A-Z_]+ +[0-9a-f]+ +[0-9a-f]+ +([0-9a-f]+)")
  set(sizes "000038")
  set(padding 0)
endif()
if(NOT result EQUAL 0)
  message(FATAL_ERROR "reading the sections of ${LIBRARY} failed")
endif()
string(REGEX MATCHALL "MRSTinfo[^\n]*" rows "${sections}")
list(LENGTH rows count)
if(NOT count EQUAL 1)
  message(FATAL_ERROR "expected one MRSTinfo section, found ${count}")
endif()
string(REGEX MATCH "${row_pattern}" row "${rows}")
if(NOT CMAKE_MATCH_1 IN_LIST sizes)
  message(FATAL_ERROR "MRSTinfo is 0x${CMAKE_MATCH_1} bytes, not 56: ${rows}")
endif()

execute_process(COMMAND "${OBJDUMP}" -s -j MRSTinfo "${LIBRARY}" OUTPUT_VARIABLE dump
                RESULT_VARIABLE result)
if(NOT result EQUAL 0)
  message(FATAL_ERROR "objdump failed on ${LIBRARY}")
endif()
# Each dump row: address, up to four groups of 8 hex digits, the text.
set(bytes "")
string(REGEX MATCHALL "\n [0-9a-f]+ [0-9a-f ]+" lines "${dump}")
foreach(line IN LISTS lines)
  string(REGEX REPLACE "^\n [0-9a-f]+ " "" line "${line}")
  string(SUBSTRING "${line}" 0 35 line)
  string(REPLACE " " "" line "${line}")
  string(APPEND bytes "${line}")
endforeach()
string(REPEAT "0" 88 zeros)
set(expected "7473524d3800000001000000${zeros}")
string(LENGTH "${bytes}" length)
if(padding AND length GREATER 112)
  string(SUBSTRING "${bytes}" 112 -1 rest)
  if(rest MATCHES "^0+$")
    string(SUBSTRING "${bytes}" 0 112 bytes)
  endif()
endif()
if(NOT bytes STREQUAL expected)
  message(FATAL_ERROR "MRSTinfo holds\n  ${bytes}\nexpected\n  ${expected}")
endif()
message(STATUS "MRSTinfo: 56 bytes, signature MRst, size 56, version 1, pointers null")
