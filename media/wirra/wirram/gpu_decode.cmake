# The demuxer stream module: one demuxed stream read over a pipe, its
# buffers' bytes through a data pipe.
add_wirram_module(NAME media_demuxer_stream_wirram
  SOURCES demuxer_stream.wirram
  IMPORTS media_wirram_objects
  TYPEMAPS gpu_decode.typemap.json)
target_link_libraries(media_demuxer_stream_wirram PUBLIC media_wirram)

# A media::DemuxerStream served over the interface and read back (test side).
add_library(media_demuxer_stream_test_support STATIC test/demuxer_stream_over_pipe.cc)
target_compile_options(media_demuxer_stream_test_support PRIVATE ${NV_WARNING_FLAGS})
target_link_libraries(media_demuxer_stream_test_support PUBLIC media_demuxer_stream_wirram)

add_wirram_test(media_demuxer_stream_wirram_unittests
  SOURCES demuxer_stream_wirram_unittest.cc
  DEPS media_demuxer_stream_test_support media_packet_file)
if(TARGET media_demuxer_stream_wirram_unittests)
  target_compile_definitions(media_demuxer_stream_wirram_unittests PRIVATE
                             MEDIA_PLAYBACK_DATA_DIR="${NV_SOURCE_ROOT}/media/base/test/data")
endif()

# The accelerated video decoder module, whose bindings the GPU service
# serves: an object library marked with the compositing export macro,
# carried by the service; media_gpu_decoder_wirram is its static form.
add_wirram_module(NAME media_gpu_decoder_wirram_objects
  SOURCES gpu_accelerated_video_decoder.wirram
  IMPORTS media_wirram_objects gfx_wirram_objects
  EXPORT_MACRO MEDIA_WIRRAM_EXPORT
  EXPORT_HEADER media/wirra/wirram/media_wirram_export.h
  EXPORT_DEFINE MEDIA_WIRRAM_IMPLEMENTATION)
target_link_libraries(media_gpu_decoder_wirram_objects PUBLIC media_wirram_objects platform_ipc)

add_library(media_gpu_decoder_wirram STATIC)
target_link_libraries(media_gpu_decoder_wirram PUBLIC media_gpu_decoder_wirram_objects media_wirram)

add_wirram_test(media_gpu_decoder_wirram_unittests
  SOURCES gpu_accelerated_video_decoder_wirram_unittest.cc
  DEPS media_gpu_decoder_wirram media_demuxer_stream_wirram)

add_fuzz_target(gpu_decode_wirram_fuzzer SOURCE gpu_decode_wirram_fuzzer.cc
  DEPS media_gpu_decoder_wirram media_demuxer_stream_wirram platform_wirra_test_support)
