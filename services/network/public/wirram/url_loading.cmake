# The data-pipe getters that move request bodies, the trust-token access
# observer and the load timing record. Included after the URL record's
# module (declared with the privileged support modules) exists; the URL
# request itself, which names the observers, is declared with them in
# url_observers.cmake.
set(NU_DIR "${CMAKE_CURRENT_LIST_DIR}")
set(NU_CPP "${CMAKE_CURRENT_LIST_DIR}/../cpp")

add_wirram_module(NAME network_url_loading_support_wirram
  SOURCES "${NU_DIR}/data_pipe_getter.wirram" "${NU_DIR}/chunked_data_pipe_getter.wirram"
          "${NU_DIR}/trust_token_access_observer.wirram" "${NU_DIR}/load_timing_info.wirram"
  IMPORTS zell_privileged_support_wirram_objects url_origin_wirram network_enums_wirram
          wirra_base_time_wirram
  TYPEMAPS "${NU_DIR}/load_timing_info.typemap.json")
target_sources(network_url_loading_support_wirram PRIVATE
  "${NU_CPP}/load_timing_info_wirram_traits.cc")
target_link_libraries(network_url_loading_support_wirram PUBLIC platform_net)

# The URL response head with its parsed headers and link headers, the
# proxy resolver, the URL loader and its client with the completion status
# and early hints, the network change manager, web transport, WebSocket and
# the responders a load waits on. The
# response headers, TLS information, proxy server, redirect and two
# enumerations travel as the network library's legacy pickles.
add_wirram_module(NAME network_url_response_head_wirram
  SOURCES "${NU_DIR}/alternate_protocol_usage.wirram" "${NU_DIR}/link_header.wirram"
          "${NU_DIR}/proxy_resolver.wirram"
          "${NU_DIR}/parsed_headers.wirram" "${NU_DIR}/url_response_head.wirram"
          "${NU_DIR}/early_hints.wirram" "${NU_DIR}/blocked_by_response_reason.wirram"
          "${NU_DIR}/url_loader_completion_status.wirram" "${NU_DIR}/url_loader.wirram"
          "${NU_DIR}/network_change_manager.wirram" "${NU_DIR}/web_transport.wirram"
          "${NU_DIR}/websocket.wirram"
  IMPORTS zell_privileged_support_wirram_objects network_content_security_policy_wirram
          network_cross_origin_policies_wirram network_enums_wirram network_ip_address_wirram
          network_ip_address_space_wirram network_param_wirram network_url_loading_support_wirram
          network_isolation_keys_wirram network_cors_wirram
          wirra_base_time_wirram wirra_base_unguessable_token_wirram
          wirra_base_big_buffer_wirram wirra_base_read_only_buffer_wirram wirra_base_string16_wirram
  TYPEMAPS "${NU_DIR}/url_response_head.typemap.json" "${NU_DIR}/proxy_resolver.typemap.json")
target_sources(network_url_response_head_wirram PRIVATE
  "${NU_CPP}/proxy_resolver_wirram_traits.cc" "${NU_CPP}/url_loader_completion_status.cc"
  "${NU_CPP}/url_loader_completion_status_wirram_traits.cc")
target_link_libraries(network_url_response_head_wirram PUBLIC network_legacy_pickles)

# Proxy configurations, their clients and the system proxy resolver.
add_wirram_module(NAME network_proxy_config_wirram
  SOURCES "${NU_DIR}/proxy_config.wirram" "${NU_DIR}/proxy_config_with_annotation.wirram"
          "${NU_DIR}/proxy_resolver_win.wirram"
  IMPORTS zell_privileged_support_wirram_objects network_param_wirram
          wirra_base_big_string_wirram
  TYPEMAPS "${NU_DIR}/proxy_config.typemap.json")
target_sources(network_proxy_config_wirram PRIVATE "${NU_CPP}/proxy_config_wirram_traits.cc")
target_link_libraries(network_proxy_config_wirram PUBLIC platform_net)

# The network value tests print the websocket message types.
if(TARGET network_wire_values_wirram_unittests)
  target_link_libraries(network_wire_values_wirram_unittests PRIVATE network_url_response_head_wirram)
endif()

add_wirram_test(network_url_response_head_wirram_unittests
  SOURCES "${NU_CPP}/url_response_head_wirram_unittest.cc" "${NU_CPP}/url_loader_wirram_unittest.cc"
  DEPS network_url_response_head_wirram network_proxy_config_wirram platform_base_test_support)

# Validation and reading of the URL response, loader and connection records
# from any bytes.
add_fuzz_target(url_response_records_fuzzer SOURCE "${NU_CPP}/url_response_records_fuzzer.cc"
  DEPS network_url_response_head_wirram platform_wirra_test_support)
