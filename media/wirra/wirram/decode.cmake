# The decoding modules of media.wirram (audio and video decoders, the frame
# interface factory, playback events, decode statistics and the renderer
# extensions): an object library marked with the compositing export macro,
# carried by the service; media_decode_wirram is its static form.
add_wirram_module(NAME media_decode_wirram_objects
  SOURCES audio_decoder.wirram video_decoder.wirram frame_interface_factory.wirram
          playback_events_recorder.wirram video_decode_perf_history.wirram
          video_decode_stats_recorder.wirram renderer_extensions.wirram
  IMPORTS media_wirram_objects media_audio_wirram_objects media_metrics_wirram_objects
          gfx_wirram_objects platform_gpu_wirram wirra_base_time_wirram
          wirra_base_generic_pending_receiver_wirram wirra_base_unguessable_token_wirram
  TYPEMAPS renderer_extensions.typemap.json
  EXPORT_MACRO MEDIA_WIRRAM_EXPORT
  EXPORT_HEADER media/wirra/wirram/media_wirram_export.h
  EXPORT_DEFINE MEDIA_WIRRAM_IMPLEMENTATION)

add_library(media_decode_wirram STATIC)
target_link_libraries(media_decode_wirram PUBLIC media_decode_wirram_objects media_wirram
                      media_audio_wirram media_metrics_wirram)

# The stable decoder modules (media.stable.wirram): their records carried as
# the media library's types through the traits beside them.
add_wirram_module(NAME media_stable_wirram_objects
  SOURCES stable/native_pixmap_handle.wirram stable/stable_video_decoder_types.wirram
          stable/stable_video_decoder.wirram
  IMPORTS gfx_wirram_objects wirra_base_time_wirram wirra_base_values_wirram
          wirra_base_unguessable_token_wirram
  TYPEMAPS stable/stable_video_decoder_types.typemap.json
  EXPORT_MACRO MEDIA_WIRRAM_EXPORT
  EXPORT_HEADER media/wirra/wirram/media_wirram_export.h
  EXPORT_DEFINE MEDIA_WIRRAM_IMPLEMENTATION)
target_sources(media_stable_wirram_objects PRIVATE stable/stable_video_decoder_types_wirram_traits.cc)
target_link_libraries(media_stable_wirram_objects PUBLIC media_core)

add_library(media_stable_wirram STATIC)
target_link_libraries(media_stable_wirram PUBLIC media_stable_wirram_objects gfx_wirram)

add_wirram_test(media_decode_wirram_unittests
  SOURCES media_decode_wirram_unittest.cc stable/stable_video_decoder_wirram_unittest.cc
  DEPS media_decode_wirram media_decode_url_wirram media_stable_wirram zell_privileged_wirram)

# The modules that hold origins and URLs (capture handles and display media
# information) import records declared under services/, which is configured
# after this folder: they are declared once the whole tree has been read.
cmake_language(DEFER DIRECTORY "${NV_SOURCE_ROOT}"
               CALL include "${NV_SOURCE_ROOT}/media/wirra/wirram/decode_url.cmake")

add_fuzz_target(media_decode_wirram_fuzzer SOURCE media_decode_wirram_fuzzer.cc
  DEPS media_decode_wirram media_stable_wirram media_decode_url_wirram zell_privileged_wirram
       platform_wirra_test_support)
