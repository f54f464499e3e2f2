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
  DEPS media_demuxer_stream_test_support)
if(TARGET media_demuxer_stream_wirram_unittests)
  target_compile_definitions(media_demuxer_stream_wirram_unittests PRIVATE
                             MEDIA_PLAYBACK_DATA_DIR="${NV_SOURCE_ROOT}/media/base/test/data")
endif()
