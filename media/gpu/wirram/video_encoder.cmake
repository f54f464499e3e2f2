# The hardware video encoder modules (media.wirram): the encoder, its
# provider and client with their configuration, metadata and information
# records, carried as the media library's types through the traits here.
# An object library marked with the compositing export macro, carried by
# the service (whose GPU service passes the provider's receiver on);
# media_gpu_wirram is its static form.
set(MEDIA_GPU_WIRRAM_DIR "${CMAKE_CURRENT_LIST_DIR}")
add_wirram_module(NAME media_gpu_wirram_objects
  SOURCES "${MEDIA_GPU_WIRRAM_DIR}/video_encode_accelerator.wirram"
          "${MEDIA_GPU_WIRRAM_DIR}/video_encoder_info.wirram"
  IMPORTS wirra_base_shared_memory_wirram wirra_base_time_wirram gfx_wirram_objects
          media_wirram_objects media_metrics_wirram_objects
  TYPEMAPS "${MEDIA_GPU_WIRRAM_DIR}/video_encoder.typemap.json"
  EXPORT_MACRO MEDIA_WIRRAM_EXPORT
  EXPORT_HEADER media/wirra/wirram/media_wirram_export.h
  EXPORT_DEFINE MEDIA_WIRRAM_IMPLEMENTATION)
target_sources(media_gpu_wirram_objects PRIVATE
               "${MEDIA_GPU_WIRRAM_DIR}/video_encoder_wirram_traits.cc")

add_library(media_gpu_wirram STATIC)
target_link_libraries(media_gpu_wirram PUBLIC media_gpu_wirram_objects media_wirram media_metrics_wirram
                      gfx_wirram)

add_wirram_test(media_gpu_wirram_unittests
  SOURCES "${MEDIA_GPU_WIRRAM_DIR}/video_encode_accelerator_wirram_unittest.cc"
  DEPS media_gpu_wirram)
