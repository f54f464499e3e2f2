# The legacy pickles of the network library's values (response headers, TLS
# information, proxy servers, redirects, credentials, host and port pairs,
# certificates, verification results), once for every module that carries
# them natively.
add_library(network_legacy_pickles STATIC ../cpp/net_ipc_param_traits.cc)
target_compile_options(network_legacy_pickles PRIVATE ${NV_WARNING_FLAGS})
target_link_libraries(network_legacy_pickles PUBLIC platform_ipc platform_net platform_url)

# The network service's socket, resolver, certificate-verifier and service
# control modules. Included at the end of this folder's CMakeLists.txt.

# network_service_module(<name> <add_wirram_module arguments>): the module
# as an object library marked for export, whose code the service carries,
# and <name> as its static form for tests and other users
# (network_object_module, network_values.cmake).
function(network_service_module NAME)
  network_object_module(${NAME} ZELL_WIRRAM_EXPORT services/zell/public/wirram/zell_wirram_export.h
    ZELL_WIRRAM_IMPLEMENTATION ${ARGN})
endfunction()

# SSL configuration and the TLS, transferable and TCP / UDP socket modules.
# Host-port pairs and SSL information travel as legacy pickles.
network_service_module(network_sockets_wirram
  SOURCES host_port_pair.wirram ssl_config.wirram tls_socket.wirram transferable_directory.wirram
          transferable_socket.wirram tcp_socket.wirram udp_socket.wirram
  IMPORTS network_ip_address_wirram network_param_wirram wirra_base_file_path_wirram
          wirra_base_read_only_buffer_wirram
  TYPEMAPS sockets.typemap.json)
target_link_libraries(network_sockets_wirram_objects PUBLIC network_legacy_pickles)

# A test interface that carries a transferable directory.
add_wirram_module(NAME network_directory_carrier_wirram
  SOURCES test/directory_carrier.wirram
  IMPORTS network_sockets_wirram_objects)
target_link_libraries(network_directory_carrier_wirram PUBLIC network_sockets_wirram)

add_wirram_test(network_sockets_wirram_unittests
  SOURCES ../cpp/sockets_wirram_unittest.cc ../cpp/transferable_directory_unittest.cc
  DEPS network_sockets_wirram network_directory_carrier_wirram platform_wirra_test_support)

# Peer-to-peer sockets and the privileged manager pair; the socket values
# travel as legacy pickles.
network_service_module(network_p2p_wirram
  SOURCES p2p.wirram
  IMPORTS network_ip_address_wirram network_param_wirram network_enums_wirram
          wirra_base_read_only_buffer_wirram wirra_base_time_wirram
  TYPEMAPS p2p.typemap.json)
target_sources(network_p2p_wirram_objects PRIVATE ../cpp/p2p_param_traits.cc
               ../cpp/p2p_trusted_socket_manager_client.cc)
target_link_libraries(network_p2p_wirram_objects PUBLIC platform_ipc platform_net)

add_wirram_test(network_p2p_wirram_unittests
  SOURCES ../cpp/p2p_wirram_unittest.cc
  DEPS network_p2p_wirram)

# Host resolution, multicast-DNS listening and the DNS configuration with
# its DNS-over-HTTPS servers, carried as the network library's DNS types.
network_service_module(network_host_resolver_wirram
  SOURCES host_resolver.wirram
  IMPORTS network_sockets_wirram_objects network_ip_address_wirram network_param_wirram
          network_isolation_keys_wirram network_enums_wirram url_scheme_host_port_wirram
          wirra_base_time_wirram
  TYPEMAPS host_resolver.typemap.json)
target_sources(network_host_resolver_wirram_objects PRIVATE ../cpp/host_resolver_wirram_traits.cc)
target_link_libraries(network_host_resolver_wirram PUBLIC network_sockets_wirram)

add_wirram_test(network_host_resolver_wirram_unittests
  SOURCES ../cpp/host_resolver_wirram_unittest.cc
  DEPS network_host_resolver_wirram)

# The certificate verifier service; certificates and verification results
# travel as legacy pickles, the CRL set as its unparsed bytes.
network_service_module(network_cert_verifier_wirram
  SOURCES x509_certificate.wirram cert_verifier.wirram
  IMPORTS wirra_base_big_buffer_wirram wirra_base_byte_string_wirram wirra_base_time_wirram
  TYPEMAPS cert_verifier.typemap.json)
target_sources(network_cert_verifier_wirram_objects PRIVATE ../cpp/crash_keys.cc
               ../cpp/cert_verifier/cert_verifier_wirram_traits.cc)
# The legacy pickles of certificates and results live with the sockets'.
target_link_libraries(network_cert_verifier_wirram_objects PUBLIC network_sockets_wirram_objects)
target_link_libraries(network_cert_verifier_wirram PUBLIC network_sockets_wirram)

add_wirram_test(network_cert_verifier_wirram_unittests
  SOURCES ../cpp/cert_verifier/cert_verifier_wirram_unittest.cc
  DEPS network_cert_verifier_wirram)

# The multicast-DNS responder, the net log and the HTTP cache backend's file
# operations.
network_service_module(network_net_log_wirram
  SOURCES mdns_responder.wirram net_log.wirram http_cache_backend_file_operations.wirram
  IMPORTS network_ip_address_wirram wirra_base_file_wirram wirra_base_file_info_wirram
          wirra_base_file_path_wirram wirra_base_time_wirram wirra_base_values_wirram
  TYPEMAPS net_log.typemap.json)
target_link_libraries(network_net_log_wirram_objects PUBLIC platform_net)

add_wirram_test(network_net_log_wirram_unittests
  SOURCES ../cpp/net_log_wirram_unittest.cc
  DEPS network_net_log_wirram)

# Certificate-transparency logs, network quality estimates, the socket
# broker and system DNS resolution.
network_service_module(network_service_values_wirram
  SOURCES ct_log_info.wirram network_quality_estimator_manager.wirram socket_broker.wirram
          system_dns_resolution.wirram network_service_test.wirram
  IMPORTS network_sockets_wirram_objects network_ip_address_wirram wirra_base_time_wirram
          network_cert_verifier_wirram_objects network_host_resolver_wirram_objects
          network_net_log_wirram_objects network_enums_wirram wirra_base_file_path_wirram
          wirra_base_memory_pressure_level_wirram
  TYPEMAPS network_quality.typemap.json)
target_link_libraries(network_service_values_wirram PUBLIC network_sockets_wirram
                      network_cert_verifier_wirram network_host_resolver_wirram network_net_log_wirram)

add_wirram_test(network_service_values_wirram_unittests
  SOURCES ../cpp/network_service_values_wirram_unittest.cc ../cpp/simple_cache_wirram_unittest.cc
          ../cpp/network_service_test_wirram_unittest.cc
  DEPS network_service_values_wirram platform_base_test_support)

# Messages of every interface above, fed to their receivers; the seeds are
# written by the disabled test of network_service_fuzz_seeds.
set(NETWORK_SERVICE_FUZZ_MODULES network_sockets_wirram network_p2p_wirram
    network_host_resolver_wirram network_cert_verifier_wirram network_net_log_wirram
    network_service_values_wirram)
add_fuzz_target(network_service_messages_fuzzer
  SOURCE ../cpp/network_service_messages_fuzzer.cc
  DEPS ${NETWORK_SERVICE_FUZZ_MODULES} platform_wirra_test_support)

add_wirram_test(network_service_fuzz_seeds
  SOURCES ../cpp/network_service_fuzz_seeds_unittest.cc
  DEPS ${NETWORK_SERVICE_FUZZ_MODULES})

