# Declared from the top of the tree, after services/ (see decode.cmake): the
# modules that hold origins and URLs (capture handles, display media
# information, the renderer with its URL parameters) and those that import
# the renderer (the interface factory and the media service).
set(_dir "${NV_SOURCE_ROOT}/media/wirra/wirram")
add_wirram_module(NAME media_decode_url_wirram_objects
  SOURCES "${_dir}/capture_handle.wirram" "${_dir}/display_media_information.wirram"
          "${_dir}/renderer.wirram" "${_dir}/interface_factory.wirram"
          "${_dir}/media_service.wirram"
  IMPORTS url_origin_wirram wirra_base_string16_wirram wirra_base_time_wirram
          network_site_for_cookies_wirram zell_privileged_support_wirram_objects
          media_demuxer_stream_wirram media_decode_wirram_objects media_stable_wirram_objects
          media_wirram_objects gfx_wirram_objects
  EXPORT_MACRO MEDIA_WIRRAM_EXPORT
  EXPORT_HEADER media/wirra/wirram/media_wirram_export.h
  EXPORT_DEFINE MEDIA_WIRRAM_IMPLEMENTATION)

add_library(media_decode_url_wirram STATIC)
target_link_libraries(media_decode_url_wirram PUBLIC media_decode_url_wirram_objects
                      media_decode_wirram media_stable_wirram media_demuxer_stream_wirram)

add_wirram_test(media_renderer_wirram_unittests
  SOURCES "${_dir}/renderer_wirram_unittest.cc"
  DEPS media_decode_url_wirram zell_privileged_wirram)
unset(_dir)
