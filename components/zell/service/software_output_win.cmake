# The Windows build of the software output devices, on their own until the
# whole service builds for Windows: the plain and the Windows devices with
# the output device backing, the GDI window system behind their seam, and
# the one IDL module they use (the layered window updater, over the
# graphics and 2D-library value modules). Their tests make real windows, so
# they run under wine on an X display of their own (scripts/wine-x-run.sh
# starts Xvfb and ends it with the wine session).
set(dir "${CMAKE_CURRENT_SOURCE_DIR}")
# (Another Windows library that needs the value modules may have added them.)
if(NOT TARGET kelvar_wirram_objects)
  add_subdirectory("${NV_SOURCE_ROOT}/kelvar/public/wirram" "${CMAKE_BINARY_DIR}/kelvar/public/wirram")
endif()
if(NOT TARGET gfx_wirram_objects)
  add_subdirectory("${NV_SOURCE_ROOT}/ui/gfx/wirram" "${CMAKE_BINARY_DIR}/ui/gfx/wirram")
endif()
add_wirram_module(NAME zell_layered_window_updater_wirram
  SOURCES "${NV_SOURCE_ROOT}/services/zell/privileged/wirram/compositing/layered_window_updater.wirram"
  IMPORTS gfx_wirram_objects wirra_base_shared_memory_wirram)
# The graphics modules' code is linked in statically here: their export
# macro must not name DLL imports for what uses them.
target_compile_definitions(zell_layered_window_updater_wirram PUBLIC ZELL_WIRRAM_IMPLEMENTATION)

# The v-sync provider of the GL layer's Windows helpers, until the GPU
# stand-in builds for Windows.
set(SOFTWARE_OUTPUT_WIN_GL)
if(NOT TARGET platform_gpu)
  set(SOFTWARE_OUTPUT_WIN_GL "${NV_PLATFORM_DIR}/gpu/gl/win/native_window.cc")
endif()

# Real windows: an X display for wine.
set(CMAKE_CROSSCOMPILING_EMULATOR "${NV_SOURCE_ROOT}/scripts/wine-x-run.sh")
add_component(service_software_output_win STATIC
  SOURCES "${dir}/display/software_output_device.cc"
          "${dir}/display_embedder/output_device_backing.cc"
          "${dir}/display_embedder/software_output_device_win.cc"
          "${dir}/display_embedder/software_window_system_win.cc"
          ${SOFTWARE_OUTPUT_WIN_GL}
  DEPS zell_layered_window_updater_wirram gfx_wirram platform_kelvar platform_gfx platform_wirra
       platform_base
  PRIVATE_DEPS gdi32 msimg32 user32
  TESTS "${dir}/display_embedder/software_window_system_win_unittest.cc"
  TEST_DEPS platform_base_test_support platform_wirra_test_support gdi32 user32
  EXPORT_DEFINE ZELL_SERVICE_IMPLEMENTATION)
if(TARGET platform_gpu)
  target_link_libraries(service_software_output_win PUBLIC platform_gpu)
endif()
