# Warning set for our own code; third-party headers are included as SYSTEM.
set(NV_WARNING_FLAGS -Wall -Wextra -Wno-unused-parameter -Wno-missing-field-initializers)
if(NV_WERROR)
  list(APPEND NV_WARNING_FLAGS -Werror)
endif()

if(NV_SANITIZE)
  add_compile_options(-fsanitize=address,undefined -fno-omit-frame-pointer -fno-sanitize-recover=undefined)
  add_link_options(-fsanitize=address,undefined)
endif()

if(NV_TSAN)
  if(NV_SANITIZE OR NV_FUZZ)
    message(FATAL_ERROR "NV_TSAN does not combine with NV_SANITIZE or NV_FUZZ")
  endif()
  add_compile_options(-fsanitize=thread -fno-omit-frame-pointer)
  add_link_options(-fsanitize=thread)
endif()

if(NV_FUZZ)
  if(NOT CMAKE_CXX_COMPILER_ID MATCHES "Clang")
    message(FATAL_ERROR "NV_FUZZ needs clang: use the 'fuzz' preset")
  endif()
  # Undefined behaviour is fatal, so the fuzzer stops and keeps the input;
  # DCHECKs stay on, so a broken invariant is a finding too.
  add_compile_options(-fsanitize=address,undefined,fuzzer-no-link -fno-omit-frame-pointer
                      -fno-sanitize-recover=undefined)
  add_compile_definitions(DCHECK_ALWAYS_ON)
  add_link_options(-fsanitize=address,undefined)

  # The foundation's runtime machinery (task queues and runners, threads,
  # locks, callbacks, timers, run loops, logging and checks, tracing,
  # histograms and the test task environment) is what every target runs on
  # and no fuzz target tests: its comparisons do not guide a fuzzer and
  # only cost time per input. Its files are built without comparison
  # hooks (their header code inlined elsewhere keeps them); ASan, UBSan and
  # edge coverage stay on. Paths are relative to the source root.
  set(NV_FUZZ_UNGUIDED_SOURCES
    "^platform/base/(task|threading|synchronization|timer|functional|debug|trace_event|metrics|test)/"
    "^platform/base/(run_loop|logging|check|sequence_token|lazy_instance|observer_list_types|feature_list)\\.cc$")
  set(NV_FUZZ_UNGUIDED_FLAGS -fno-sanitize-coverage=trace-cmp)
  cmake_language(DEFER DIRECTORY "${CMAKE_SOURCE_DIR}" CALL nv_fuzz_unguided_sources "${CMAKE_SOURCE_DIR}")
endif()

# Gives the sources of every target below <dir> that match
# NV_FUZZ_UNGUIDED_SOURCES the compile options NV_FUZZ_UNGUIDED_FLAGS.
function(nv_fuzz_unguided_sources DIR)
  string(JOIN "|" pattern ${NV_FUZZ_UNGUIDED_SOURCES})
  get_property(targets DIRECTORY "${DIR}" PROPERTY BUILDSYSTEM_TARGETS)
  foreach(target IN LISTS targets)
    get_target_property(type ${target} TYPE)
    if(type STREQUAL "INTERFACE_LIBRARY" OR type STREQUAL "UTILITY")
      continue()
    endif()
    get_target_property(sources ${target} SOURCES)
    get_target_property(source_dir ${target} SOURCE_DIR)
    foreach(src IN LISTS sources)
      if(src MATCHES "^\\$<")
        continue()
      endif()
      if(NOT IS_ABSOLUTE "${src}")
        set(src "${source_dir}/${src}")
      endif()
      file(RELATIVE_PATH rel "${CMAKE_SOURCE_DIR}" "${src}")
      if(NOT rel MATCHES "${pattern}")
        continue()
      endif()
      get_property(options SOURCE "${src}" TARGET_DIRECTORY ${target} PROPERTY COMPILE_OPTIONS)
      string(FIND "${options}" "${NV_FUZZ_UNGUIDED_FLAGS}" seen)
      if(seen EQUAL -1)
        set_property(SOURCE "${src}" TARGET_DIRECTORY ${target} APPEND PROPERTY
                     COMPILE_OPTIONS ${NV_FUZZ_UNGUIDED_FLAGS})
      endif()
    endforeach()
  endforeach()
  get_property(subdirs DIRECTORY "${DIR}" PROPERTY SUBDIRECTORIES)
  foreach(sub IN LISTS subdirs)
    nv_fuzz_unguided_sources("${sub}")
  endforeach()
endfunction()
