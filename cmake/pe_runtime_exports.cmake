# Writes a response file for the link of a DLL that exports all its symbols:
# the standard library's template instances compiled into its objects that
# the static standard library defines as well are not exported. Every module
# carries its own copy of the compiler's runtime, so exporting them would
# clash with the runtime's own definitions in the modules that link the DLL.
#   -DNM=<nm> -DCXX=<compiler> -DOBJECTS=<objects separated by |> -DOUT=<file>
string(REPLACE "|" ";" objects "${OBJECTS}")
execute_process(COMMAND "${NM}" --defined-only --extern-only --format=just-symbols ${objects}
                OUTPUT_VARIABLE symbols RESULT_VARIABLE rc)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "${NM} failed on the objects")
endif()
execute_process(COMMAND "${CXX}" -print-file-name=libstdc++.a
                OUTPUT_VARIABLE archive OUTPUT_STRIP_TRAILING_WHITESPACE)
execute_process(COMMAND "${NM}" --defined-only --extern-only --format=just-symbols "${archive}"
                OUTPUT_VARIABLE runtime RESULT_VARIABLE rc)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "${NM} failed on ${archive}")
endif()
set(runtime "\n${runtime}\n")
string(REGEX MATCHALL "(^|\n)_ZZ?(N|NK|T[VIS]N?)?(St|Sa|Ss|Sb|9__gnu_cxx)[^\n]*" found "${symbols}")
set(excluded)
foreach(symbol IN LISTS found)
  string(STRIP "${symbol}" symbol)
  string(FIND "${runtime}" "\n${symbol}\n" at)
  if(at GREATER_EQUAL 0)
    list(APPEND excluded "${symbol}")
  endif()
endforeach()
list(REMOVE_DUPLICATES excluded)
if(excluded)
  list(JOIN excluded "," joined)
  file(WRITE "${OUT}" "-Xlinker --exclude-symbols -Xlinker ${joined}\n")
else()
  file(WRITE "${OUT}" "\n")
endif()
