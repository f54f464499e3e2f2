# Checks that a Windows program or DLL imports only Windows' own DLLs and the
# DLLs shipped beside it, so that it starts from a folder holding only what
# an install puts there.
# cmake -DOBJDUMP=... -DPROGRAM=... [-DSHIPPED="a.dll;b.dll"] [-DALLOWED="c.dll;d.dll"]
#       -P check_pe_imports.cmake
# SHIPPED DLLs must be imported; ALLOWED ones (the project's own DLLs and
# the cross-built dependencies, for a library) may be.
cmake_minimum_required(VERSION 3.20)
# (DXGI is Windows' own; the Vulkan loader, vulkan-1.dll, comes with every
# GPU driver that offers Vulkan.)
set(system_dlls
  advapi32.dll bcrypt.dll comctl32.dll comdlg32.dll crypt32.dll dbghelp.dll dxgi.dll gdi32.dll
  iphlpapi.dll kernel32.dll msvcrt.dll ntdll.dll ole32.dll oleaut32.dll psapi.dll
  rpcrt4.dll secur32.dll setupapi.dll shell32.dll shlwapi.dll user32.dll userenv.dll
  uuid.dll version.dll vulkan-1.dll winmm.dll ws2_32.dll wtsapi32.dll)
execute_process(COMMAND "${OBJDUMP}" -p "${PROGRAM}" OUTPUT_VARIABLE dump RESULT_VARIABLE rc)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "objdump failed on ${PROGRAM}")
endif()
string(REGEX MATCHALL "DLL Name: [^\n]+" lines "${dump}")
string(TOLOWER "${SHIPPED}" shipped)
string(TOLOWER "${ALLOWED}" allowed)
set(imports)
set(foreign)
foreach(line IN LISTS lines)
  string(REGEX REPLACE "^DLL Name: " "" name "${line}")
  string(STRIP "${name}" name)
  string(TOLOWER "${name}" name)
  list(APPEND imports "${name}")
  if(NOT name IN_LIST system_dlls AND NOT name IN_LIST shipped AND NOT name IN_LIST allowed)
    list(APPEND foreign "${name}")
  endif()
endforeach()
foreach(name IN LISTS shipped)
  if(NOT name IN_LIST imports)
    message(FATAL_ERROR "${PROGRAM} does not import ${name}, which is shipped for it")
  endif()
endforeach()
if(foreign)
  message(FATAL_ERROR "${PROGRAM} imports DLLs that an install does not carry: ${foreign}")
endif()
message(STATUS "imports: ${imports}")
