# Declared from the top of the tree, after services/ (see decode.cmake).
set(_dir "${NV_SOURCE_ROOT}/media/wirra/wirram")
add_wirram_module(NAME media_decode_url_wirram_objects
  SOURCES "${_dir}/capture_handle.wirram" "${_dir}/display_media_information.wirram"
  IMPORTS url_origin_wirram wirra_base_string16_wirram
  EXPORT_MACRO ZELL_WIRRAM_EXPORT
  EXPORT_HEADER services/zell/public/wirram/zell_wirram_export.h
  EXPORT_DEFINE ZELL_WIRRAM_IMPLEMENTATION)

add_library(media_decode_url_wirram STATIC)
target_link_libraries(media_decode_url_wirram PUBLIC media_decode_url_wirram_objects)
unset(_dir)
