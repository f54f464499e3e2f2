# The cookie modules: partition keys, the cookie manager with its records,
# the cookie access observer and the restricted cookie manager, carried as
# the network library's cookie types through the traits in
# services/network/public/cpp. Included at the end of the top-level list,
# once the content-setting rules and the URL record are declared.
set(nc_dir "${CMAKE_CURRENT_LIST_DIR}")
set(nc_cpp "${CMAKE_CURRENT_LIST_DIR}/../cpp")

# The generated code is an object library marked with the network modules'
# export macro, carried by the service; the static libraries without the
# suffix link it for tests.
set(nc_export EXPORT_MACRO NETWORK_WIRRAM_EXPORT
    EXPORT_HEADER services/network/public/wirram/network_wirram_export.h
    EXPORT_DEFINE NETWORK_WIRRAM_IMPLEMENTATION)
add_wirram_module(NAME network_cookie_partition_key_wirram_objects
  SOURCES "${nc_dir}/cookie_partition_key.wirram"
  IMPORTS network_schemeful_site_wirram wirra_base_unguessable_token_wirram
  TYPEMAPS "${nc_dir}/cookie_partition_key.typemap.json"
  ${nc_export})
target_sources(network_cookie_partition_key_wirram_objects PRIVATE
               "${nc_cpp}/cookie_partition_key_wirram_traits.cc")
target_link_libraries(network_cookie_partition_key_wirram_objects PUBLIC platform_net)

add_wirram_module(NAME network_cookies_wirram_objects
  SOURCES "${nc_dir}/cookie_manager.wirram" "${nc_dir}/cookie_access_observer.wirram"
          "${nc_dir}/restricted_cookie_manager.wirram"
  IMPORTS network_cookie_partition_key_wirram_objects content_settings_wirram
          wirra_base_time_wirram network_first_party_sets_wirram network_site_for_cookies_wirram
          url_origin_wirram zell_privileged_support_wirram_objects
  TYPEMAPS "${nc_dir}/cookies.typemap.json" "${NV_SOURCE_ROOT}/url/wirram/url.typemap.json"
  ${nc_export})
target_sources(network_cookies_wirram_objects PRIVATE "${nc_cpp}/cookie_manager_wirram_traits.cc")

add_library(network_cookies_wirram STATIC)
target_link_libraries(network_cookies_wirram PUBLIC network_cookies_wirram_objects
                      network_cookie_partition_key_wirram_objects
                      zell_privileged_support_wirram_objects)

add_wirram_test(network_cookies_wirram_unittests
  SOURCES "${nc_cpp}/cookie_partition_key_wirram_traits_unittest.cc"
          "${nc_cpp}/cookie_manager_wirram_traits_unittest.cc"
          "${nc_cpp}/cookie_manager_wirram_unittest.cc"
          "${nc_cpp}/restricted_cookie_manager_wirram_unittest.cc"
  DEPS network_cookies_wirram platform_base_test_support)

# Validation and reading of the cookie records and messages from any bytes.
add_fuzz_target(network_cookie_records_fuzzer SOURCE "${nc_cpp}/cookie_records_fuzzer.cc"
  DEPS network_cookies_wirram platform_wirra_test_support)

# Reading a cookie beside other wire formats.
if(NV_BUILD_BENCHMARKS)
  add_subdirectory("${nc_cpp}/perf" "${CMAKE_BINARY_DIR}/services/network/public/cpp/perf")
endif()
