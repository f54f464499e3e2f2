# The audio stream, data pipe, log and stream factory modules, the audio
# data and speech recognition modules, and the Windows media path's surface
# registry and service broker modules (media.wirram): an object library
# marked with the compositing export macro, carried by the service;
# media_audio_wirram is its static form.
add_wirram_module(NAME media_audio_wirram_objects
  SOURCES audio_data_pipe.wirram audio_input_stream.wirram audio_output_stream.wirram
          audio_logging.wirram audio_stream_factory.wirram audio_data.wirram
          speech_recognition.wirram speech_recognition_service.wirram
          dcomp_surface_registry.wirram media_foundation_service.wirram
  IMPORTS wirra_base_shared_memory_wirram wirra_base_unguessable_token_wirram
          wirra_base_file_path_wirram wirra_base_time_wirram platform_gpu_wirram
          gpu_info_wirram_objects media_wirram_objects
  TYPEMAPS speech_recognition.typemap.json
  EXPORT_MACRO MEDIA_WIRRAM_EXPORT
  EXPORT_HEADER media/wirra/wirram/media_wirram_export.h
  EXPORT_DEFINE MEDIA_WIRRAM_IMPLEMENTATION)
target_sources(media_audio_wirram_objects PRIVATE speech_recognition_wirram_traits.cc)

add_library(media_audio_wirram STATIC)
target_link_libraries(media_audio_wirram PUBLIC media_audio_wirram_objects media_wirram
                      gpu_info_wirram)

add_wirram_test(media_audio_wirram_unittests
  SOURCES audio_stream_wirram_unittest.cc speech_recognition_wirram_unittest.cc
          media_audio_wirram_fuzz_seeds_unittest.cc
  DEPS media_audio_wirram media_gpu_wirram media_learning_wirram)

# Seeds: the disabled test MediaAudioWirramSeeds.DISABLED_WriteFuzzSeeds.
add_fuzz_target(media_audio_wirram_fuzzer SOURCE media_audio_wirram_fuzzer.cc
  DEPS media_audio_wirram media_gpu_wirram media_learning_wirram platform_wirra_test_support)

include("${NV_SOURCE_ROOT}/media/gpu/wirram/video_encoder.cmake")
include("${NV_SOURCE_ROOT}/media/learning/wirra/public/wirram/learning.cmake")
