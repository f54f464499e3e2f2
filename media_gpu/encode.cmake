# Stand-in for the outside media services library of the GPU process: the
# encoder provider and its encoders over the interface, the libvpx VP8/VP9
# software encode accelerator and its factory, and the supported decoder
# configurations of the decode accelerator. Static: it links the encoder
# module's static form, so the module's generated code stays once per
# process (in the service when the service carries it).
add_component(platform_media_gpu_services STATIC
  SOURCES vpx_video_encode_accelerator.cc gpu_video_encode_accelerator_factory.cc
          wirra_video_encode_accelerator_service.cc wirra_video_encode_accelerator_provider.cc
          gpu_wirra_media_client.cc gpu_video_accelerator_util.cc
  DEPS media_core platform_gpu platform_media_gpu media_gpu_wirram
  PRIVATE_DEPS PkgConfig::NV_VPX nv::yuv
  TESTS vpx_video_encode_accelerator_unittest.cc wirra_video_encode_accelerator_fuzz_seeds_unittest.cc
  TEST_DEPS platform_base_test_support platform_wirra_test_support PkgConfig::NV_VPX nv::yuv
  FUZZERS wirra_video_encode_accelerator_service_fuzzer.cc
  FUZZER_DEPS platform_wirra_test_support
  BENCHMARKS vpx_video_encode_accelerator_benchmark.cc
  BENCHMARK_DEPS platform_base_test_support PkgConfig::NV_VPX)
# Seeds: the disabled test WirraVideoEncodeAcceleratorSeeds.DISABLED_WriteFuzzSeeds.
