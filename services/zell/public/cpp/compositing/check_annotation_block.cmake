# Reads the crash annotations' module information block from a built
# library file with binutils: a section "MRSTinfo" of 56 bytes holding the
# signature 'MRst', the size 56 and version 1, every other byte zero.
#   cmake -DLIBRARY=<file> -P check_annotation_block.cmake
if(NOT LIBRARY OR NOT EXISTS "${LIBRARY}")
  message(FATAL_ERROR "no library file: '${LIBRARY}'")
endif()

execute_process(COMMAND readelf -S -W "${LIBRARY}" OUTPUT_VARIABLE sections
                RESULT_VARIABLE result)
if(NOT result EQUAL 0)
  message(FATAL_ERROR "readelf failed on ${LIBRARY}")
endif()
string(REGEX MATCHALL "MRSTinfo[^\n]*" rows "${sections}")
list(LENGTH rows count)
if(NOT count EQUAL 1)
  message(FATAL_ERROR "expected one MRSTinfo section, found ${count}")
endif()
# Name, type, address, offset, size.
string(REGEX MATCH "MRSTinfo +[A-Z_]+ +[0-9a-f]+ +[0-9a-f]+ +([0-9a-f]+)" row "${rows}")
if(NOT CMAKE_MATCH_1 STREQUAL "000038")
  message(FATAL_ERROR "MRSTinfo is 0x${CMAKE_MATCH_1} bytes, not 56: ${rows}")
endif()

execute_process(COMMAND objdump -s -j MRSTinfo "${LIBRARY}" OUTPUT_VARIABLE dump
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
if(NOT bytes STREQUAL expected)
  message(FATAL_ERROR "MRSTinfo holds\n  ${bytes}\nexpected\n  ${expected}")
endif()
message(STATUS "MRSTinfo: 56 bytes, signature MRst, size 56, version 1, pointers null")
