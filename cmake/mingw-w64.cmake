# Cross build for 64-bit Windows with mingw-w64 (the POSIX-threads flavour
# of g++ 12, for std::thread and std::mutex). Programs run under wine
# through scripts/wine-run.sh, so ctest runs the Windows tests here.
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86_64)

set(NV_MINGW_PREFIX x86_64-w64-mingw32)
set(CMAKE_C_COMPILER ${NV_MINGW_PREFIX}-gcc-posix)
set(CMAKE_CXX_COMPILER ${NV_MINGW_PREFIX}-g++-posix)
set(CMAKE_RC_COMPILER ${NV_MINGW_PREFIX}-windres)
set(CMAKE_NM ${NV_MINGW_PREFIX}-nm)
set(CMAKE_OBJDUMP ${NV_MINGW_PREFIX}-objdump)

set(CMAKE_FIND_ROOT_PATH /usr/${NV_MINGW_PREFIX})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)

# Windows 10 APIs; Unicode Win32 entry points; the maths constants (M_PI)
# that glibc declares in every C++ build.
add_compile_definitions(_WIN32_WINNT=0x0A00 WINVER=0x0A00 UNICODE _UNICODE NOMINMAX
                        WIN32_LEAN_AND_MEAN _USE_MATH_DEFINES)

get_filename_component(NV_SOURCE_DIR_FOR_TOOLCHAIN "${CMAKE_CURRENT_LIST_DIR}/.." ABSOLUTE)
set(CMAKE_CROSSCOMPILING_EMULATOR "${NV_SOURCE_DIR_FOR_TOOLCHAIN}/scripts/wine-run.sh")

# The compiler's runtime (libgcc, libstdc++, winpthread) is linked into every
# program and DLL, so an installed program needs none of the toolchain's DLLs
# beside it: each module imports system DLLs and the project's own only. A
# DLL that exports all its symbols does not export the runtime's.
set(NV_MINGW_RUNTIME_ARCHIVES "libgcc.a:libgcc_eh.a:libstdc++.a:libwinpthread.a:libpthread.a")
set(CMAKE_EXE_LINKER_FLAGS_INIT "-static")
set(CMAKE_SHARED_LINKER_FLAGS_INIT "-static -Wl,--exclude-libs,${NV_MINGW_RUNTIME_ARCHIVES}")
set(CMAKE_MODULE_LINKER_FLAGS_INIT "${CMAKE_SHARED_LINKER_FLAGS_INIT}")
