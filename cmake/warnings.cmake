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
endif()
