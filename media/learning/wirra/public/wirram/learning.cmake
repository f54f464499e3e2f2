# The media learning modules (media.learning.wirram): the learning values
# and the task controller, carried as the learning library's types. An
# object library marked with the compositing export macro, carried by the
# service; media_learning_wirram is its static form.
set(MEDIA_LEARNING_WIRRAM_DIR "${CMAKE_CURRENT_LIST_DIR}")
add_wirram_module(NAME media_learning_wirram_objects
  SOURCES "${MEDIA_LEARNING_WIRRAM_DIR}/learning_types.wirram"
          "${MEDIA_LEARNING_WIRRAM_DIR}/learning_task_controller.wirram"
  IMPORTS wirra_base_unguessable_token_wirram
  TYPEMAPS "${MEDIA_LEARNING_WIRRAM_DIR}/learning_types.typemap.json"
  EXPORT_MACRO MEDIA_WIRRAM_EXPORT
  EXPORT_HEADER media/wirra/wirram/media_wirram_export.h
  EXPORT_DEFINE MEDIA_WIRRAM_IMPLEMENTATION)
target_sources(media_learning_wirram_objects PRIVATE
               "${MEDIA_LEARNING_WIRRAM_DIR}/learning_types_wirram_traits.cc")
target_link_libraries(media_learning_wirram_objects PUBLIC platform_learning)

add_library(media_learning_wirram STATIC)
target_link_libraries(media_learning_wirram PUBLIC media_learning_wirram_objects)

add_wirram_test(media_learning_wirram_unittests
  SOURCES "${MEDIA_LEARNING_WIRRAM_DIR}/learning_task_controller_wirram_unittest.cc"
  DEPS media_learning_wirram)
