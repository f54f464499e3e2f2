# The media log, watch time, real-time video performance and media metrics
# modules, carried by the service like the media types module. The media
# player module carries media session values and is declared with the media
# session modules (services/media_session/public/wirram).
add_wirram_module(NAME media_metrics_wirram_objects
  SOURCES media_log.wirram watch_time_recorder.wirram webrtc_video_perf.wirram
          media_metrics_provider.wirram
  IMPORTS media_wirram_objects wirra_base_time_wirram gfx_wirram_objects
  TYPEMAPS metrics.typemap.json
  EXPORT_MACRO MEDIA_WIRRAM_EXPORT
  EXPORT_HEADER media/wirra/wirram/media_wirram_export.h
  EXPORT_DEFINE MEDIA_WIRRAM_IMPLEMENTATION)

add_library(media_metrics_wirram STATIC)
target_link_libraries(media_metrics_wirram PUBLIC media_metrics_wirram_objects media_wirram)

add_wirram_test(media_metrics_wirram_unittests
  SOURCES media_metrics_wirram_unittest.cc
  DEPS media_metrics_wirram)
