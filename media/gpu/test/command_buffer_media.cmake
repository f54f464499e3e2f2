# The pipe that brings a client's media requests to a GPU channel's command
# buffer in tests and the demo.
add_wirram_module(NAME media_gpu_test_wirram
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/command_buffer_media.wirram
  IMPORTS media_gpu_decoder_wirram_objects)
