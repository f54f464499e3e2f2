# The service's Windows parts, on their own until the whole service builds
# for Windows:
# - service_software_output_win: the plain and the Windows software output
#   devices with the output device backing, the GDI window system behind
#   their seam, and the one IDL module they use (the layered window updater,
#   over the graphics and 2D-library value modules);
# - service_gpu_queries_win: the GPU platform queries that Windows answers.
# Their tests make real windows or ask wine's graphics stack, so they run
# under wine on an X display of their own (scripts/wine-x-run.sh starts Xvfb
# and ends it with the wine session).
set(dir "${CMAKE_CURRENT_SOURCE_DIR}")
# (Another Windows library that needs the value modules may have added them.)
# No DLL carries them here: whoever links their static libraries has their
# code in its own module, so their export macro must not name DLL imports.
if(NOT TARGET kelvar_wirram_objects)
  add_subdirectory("${NV_SOURCE_ROOT}/kelvar/public/wirram" "${CMAKE_BINARY_DIR}/kelvar/public/wirram")
  target_compile_definitions(kelvar_wirram INTERFACE ZELL_WIRRAM_IMPLEMENTATION)
endif()
if(NOT TARGET gfx_wirram_objects)
  add_subdirectory("${NV_SOURCE_ROOT}/ui/gfx/wirram" "${CMAKE_BINARY_DIR}/ui/gfx/wirram")
  target_compile_definitions(gfx_wirram INTERFACE ZELL_WIRRAM_IMPLEMENTATION)
endif()
add_wirram_module(NAME zell_layered_window_updater_wirram
  SOURCES "${NV_SOURCE_ROOT}/services/zell/privileged/wirram/compositing/layered_window_updater.wirram"
  IMPORTS gfx_wirram_objects wirra_base_shared_memory_wirram)
target_link_libraries(zell_layered_window_updater_wirram PUBLIC gfx_wirram)

# Real windows: an X display for wine.
set(CMAKE_CROSSCOMPILING_EMULATOR "${NV_SOURCE_ROOT}/scripts/wine-x-run.sh")
add_component(service_software_output_win STATIC
  SOURCES "${dir}/display/software_output_device.cc"
          "${dir}/display_embedder/output_device_backing.cc"
          "${dir}/display_embedder/software_output_device_win.cc"
          "${dir}/display_embedder/software_window_system_win.cc"
  DEPS zell_layered_window_updater_wirram gfx_wirram platform_gpu platform_kelvar platform_gfx
       platform_wirra platform_base
  PRIVATE_DEPS gdi32 msimg32 user32
  TESTS "${dir}/display_embedder/software_window_system_win_unittest.cc"
  TEST_DEPS platform_base_test_support platform_wirra_test_support gdi32 user32
  EXPORT_DEFINE ZELL_SERVICE_IMPLEMENTATION)

# The Vulkan loader's interface, header-only, from the host's Vulkan headers.
file(CREATE_LINK /usr/include/vulkan "${NV_HOST_HEADERS}/vulkan" SYMBOLIC)
file(CREATE_LINK /usr/include/vk_video "${NV_HOST_HEADERS}/vk_video" SYMBOLIC)
add_library(nv_vulkan_headers INTERFACE)
target_include_directories(nv_vulkan_headers SYSTEM INTERFACE "${NV_HOST_HEADERS}")
add_component(service_gpu_queries_win STATIC
  SOURCES "${dir}/gl/gpu_platform_queries.cc" "${dir}/gl/gpu_platform_queries_win.cc"
  DEPS gfx_wirram platform_gpu platform_base
  PRIVATE_DEPS nv_vulkan_headers dxgi ole32 oleaut32
  TESTS "${dir}/gl/gpu_platform_queries_win_unittest.cc"
  TEST_DEPS nv_vulkan_headers dxgi d3d12
  EXPORT_DEFINE ZELL_SERVICE_IMPLEMENTATION)
