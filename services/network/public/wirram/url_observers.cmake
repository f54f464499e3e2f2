# The observers a trusted request hands to the network side (the URL loader
# network-service observer with its responders, the devtools observer), the
# embedder policy reporter, and the URL request whose trusted parameters
# name them. Included from the top-level list once the cookie modules (the
# cookie access observer, the cookie records and partition keys) exist.
set(uo_dir "${CMAKE_CURRENT_LIST_DIR}")
set(uo_cpp "${CMAKE_CURRENT_LIST_DIR}/../cpp")

add_wirram_module(NAME network_url_observers_wirram
  SOURCES "${uo_dir}/url_loader_network_service_observer.wirram"
          "${uo_dir}/devtools_observer.wirram"
          "${uo_dir}/cross_origin_embedder_policy_reporter.wirram"
  IMPORTS network_url_response_head_wirram network_cookies_wirram_objects
          network_cookie_partition_key_wirram_objects network_client_security_state_wirram
          network_url_loading_support_wirram zell_privileged_support_wirram_objects
          wirra_base_string16_wirram wirra_base_time_wirram wirra_base_unguessable_token_wirram
  TYPEMAPS "${uo_dir}/url_loader_network_service_observer.typemap.json")
target_link_libraries(network_url_observers_wirram PUBLIC network_cookies_wirram platform_ipc)

add_wirram_module(NAME network_url_request_wirram
  SOURCES "${uo_dir}/url_request.wirram"
  IMPORTS network_url_observers_wirram network_url_loading_support_wirram
          zell_privileged_support_wirram_objects url_origin_wirram
          network_site_for_cookies_wirram network_enums_wirram
          network_client_security_state_wirram network_accept_ch_frame_observer_wirram
          network_cors_wirram network_ip_address_space_wirram
          wirra_base_unguessable_token_wirram wirra_base_big_buffer_wirram
          wirra_base_file_path_wirram wirra_base_time_wirram
  TYPEMAPS "${uo_dir}/url_request.typemap.json")
target_sources(network_url_request_wirram PRIVATE
  "${uo_cpp}/resource_request.cc" "${uo_cpp}/resource_request_body.cc"
  "${uo_cpp}/url_request_wirram_traits.cc")
target_link_libraries(network_url_request_wirram PUBLIC platform_net platform_url)

if(NV_BUILD_TESTS)
  add_wirram_module(NAME network_url_request_test_wirram
    SOURCES "${uo_cpp}/url_request_test.wirram"
    IMPORTS network_url_request_wirram)
endif()

add_wirram_test(network_url_request_wirram_unittests
  SOURCES "${uo_cpp}/url_request_wirram_traits_unittest.cc"
  DEPS network_url_request_test_wirram platform_base_test_support)

add_wirram_test(network_url_observers_wirram_unittests
  SOURCES "${uo_cpp}/url_observers_wirram_unittest.cc"
  DEPS network_url_observers_wirram platform_base_test_support)

add_wirram_test(network_record_hashes_unittests
  SOURCES "${uo_cpp}/network_record_hashes_unittest.cc"
  DEPS network_url_observers_wirram network_cors_pin_wirram
       network_content_security_policy_wirram)

# The loader tests also cross the certificate responders and the key.
if(TARGET network_url_response_head_wirram_unittests)
  target_link_libraries(network_url_response_head_wirram_unittests PRIVATE
                        network_url_observers_wirram)
endif()

# Validation and reading of the URL request records from any bytes.
add_fuzz_target(url_request_records_fuzzer SOURCE "${uo_cpp}/url_request_records_fuzzer.cc"
  DEPS network_url_request_wirram platform_wirra_test_support)

# Validation and reading of the observer records and messages from any bytes.
add_fuzz_target(url_observer_records_fuzzer SOURCE "${uo_cpp}/url_observer_records_fuzzer.cc"
  DEPS network_url_observers_wirram platform_wirra_test_support)
