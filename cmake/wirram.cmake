# add_wirram_module(NAME <target> SOURCES <file.wirram>...
#                   [IMPORTS <wirram module targets>...] [TYPEMAPS <file.json>...]
#                   [EXPORT_MACRO <macro> EXPORT_HEADER <header> EXPORT_DEFINE <define>
#                    [EXPORT_ONLY <definition names>...]]
#                   [SHARED_ONLY] [SHARED_OBJECTS] [REFUSE_OVERSIZED_ARRAYS]
#                   [LIBRARY <shared library target>])
#
# Generates the C++ bindings of each .wirram file at build time into
# ${NV_WIRRAM_GEN_DIR} (never into the source tree): for dir/foo.wirram,
# relative to the source root, dir/foo.wirram.h/.cc (bindings half) and
# dir/foo.wirram-shared.h/.cc (shared half). The generated sources form the
# static library <target>, linked to platform_wirra and platform_base and to
# the IMPORTS targets (the modules whose files the sources import), with the
# generated root on its public include path, so code writes
# #include "dir/foo.wirram.h".
#
# TYPEMAPS (JSON, see tools/wirram_bindings/README.md) carry IDL types as
# hand-written C++ types; the typemaps of the IMPORTS (also indirect ones)
# apply as well.
#
# EXPORT_MACRO marks the generated out-of-line classes and functions
# (records, unions, validators, enum texts, interface classes) for export;
# EXPORT_HEADER (an include path) defines it, and EXPORT_DEFINE is the
# definition that turns it into an export while the target is compiled.
# The target is then an object library: its objects go into the core
# library that links it (and so into the shared deliverable made of that
# core), and the deliverable's consumers reach the code through it.
# EXPORT_ONLY limits the macro to the named records, parameter records,
# unions, enums and interfaces; the rest stays hidden. An exported record's
# header-writing constructor is out of line, so it is exported too.
#
# SHARED_ONLY builds only the shared half (enums and their texts, wire
# records with their validators and constructors, data views): a library
# that carries validation without the in-memory classes and interfaces.
# SHARED_OBJECTS also makes <target>_shared, an object library of the shared
# half alone (hidden, also for an export-marked module), for a library that
# carries its own copy of the validators of a module whose bindings live
# elsewhere.
#
# REFUSE_OVERSIZED_ARRAYS: the messages of the sources' interfaces refuse
# an array, string or map above its width's element limit (the message is
# logged and never sent; a synchronous call returns false) instead of ending
# the process.
#
# LIBRARY puts the generated code into an existing shared library instead
# (the IPC library's base module, which every deliverable shares): the
# objects are compiled in <target>_objects and linked into that library,
# and <target> is an interface target that links the library. The sources'
# IMPORTS must then live in the same library or in what it links.
#
# A target's sources are generated in one run, so a module split over
# several files may share one target.
#
# A file is generated again when it or another source of the target, a
# .wirram file of its IMPORTS (also indirect ones), a typemap or any Python
# file of the compiler changes.

set(NV_WIRRAM_GEN_DIR "${CMAKE_BINARY_DIR}/gen")
get_filename_component(NV_WIRRAM_TOOL_DIR "${CMAKE_CURRENT_LIST_DIR}/../tools/wirram_bindings"
                       ABSOLUTE)
set(NV_WIRRAM_DRIVER "${NV_WIRRAM_TOOL_DIR}/wirram_bindings.py")
file(GLOB_RECURSE NV_WIRRAM_COMPILER_FILES CONFIGURE_DEPENDS
     "${NV_WIRRAM_TOOL_DIR}/wirram_idl/*.py")
list(APPEND NV_WIRRAM_COMPILER_FILES "${NV_WIRRAM_DRIVER}")

function(add_wirram_module)
  cmake_parse_arguments(ARG "SHARED_ONLY;SHARED_OBJECTS;REFUSE_OVERSIZED_ARRAYS" "NAME;EXPORT_MACRO;EXPORT_HEADER;EXPORT_DEFINE;LIBRARY"
                        "SOURCES;IMPORTS;TYPEMAPS;EXPORT_ONLY" ${ARGN})
  if(NOT NV_SOURCE_ROOT)
    message(FATAL_ERROR "add_wirram_module needs NV_SOURCE_ROOT (the source root)")
  endif()
  if(NOT ARG_NAME OR NOT ARG_SOURCES)
    message(FATAL_ERROR "add_wirram_module needs NAME and SOURCES")
  endif()
  if(ARG_UNPARSED_ARGUMENTS)
    message(FATAL_ERROR "add_wirram_module: unknown arguments ${ARG_UNPARSED_ARGUMENTS}")
  endif()

  set(export_args)
  if(ARG_EXPORT_MACRO OR ARG_EXPORT_HEADER OR ARG_EXPORT_DEFINE)
    if(NOT ARG_EXPORT_MACRO OR NOT ARG_EXPORT_HEADER OR NOT ARG_EXPORT_DEFINE)
      message(FATAL_ERROR "add_wirram_module(${ARG_NAME}): EXPORT_MACRO, EXPORT_HEADER and "
                          "EXPORT_DEFINE go together")
    endif()
    set(export_args --export-macro "${ARG_EXPORT_MACRO}" --export-header "${ARG_EXPORT_HEADER}")
    foreach(name IN LISTS ARG_EXPORT_ONLY)
      list(APPEND export_args --export-only "${name}")
    endforeach()
  elseif(ARG_EXPORT_ONLY)
    message(FATAL_ERROR "add_wirram_module(${ARG_NAME}): EXPORT_ONLY needs EXPORT_MACRO")
  endif()

  if(ARG_REFUSE_OVERSIZED_ARRAYS)
    list(APPEND export_args --refuse-oversized-arrays)
  endif()

  # .wirram files this module's sources may read through their imports.
  set(import_files)
  foreach(imp IN LISTS ARG_IMPORTS)
    if(NOT TARGET ${imp})
      message(FATAL_ERROR "add_wirram_module(${ARG_NAME}): import ${imp} is not a target "
                          "(declare imported modules first)")
    endif()
    get_target_property(files ${imp} NV_WIRRAM_ALL_FILES)
    if(NOT files)
      message(FATAL_ERROR "add_wirram_module(${ARG_NAME}): ${imp} is not a wirram module")
    endif()
    list(APPEND import_files ${files})
  endforeach()

  # Typemaps of imported modules apply here too: a type is carried as the
  # same C++ type wherever it is used. They apply to the types the sources
  # load (they were checked when their own module was generated); the
  # module's own typemaps must each name a type of its sources or imports.
  set(import_typemaps)
  foreach(imp IN LISTS ARG_IMPORTS)
    get_target_property(imp_typemaps ${imp} NV_WIRRAM_TYPEMAPS)
    if(imp_typemaps)
      list(APPEND import_typemaps ${imp_typemaps})
    endif()
  endforeach()
  set(own_typemaps)
  foreach(tm IN LISTS ARG_TYPEMAPS)
    get_filename_component(tm_abs "${tm}" ABSOLUTE BASE_DIR "${CMAKE_CURRENT_SOURCE_DIR}")
    list(APPEND own_typemaps "${tm_abs}")
  endforeach()
  list(REMOVE_DUPLICATES own_typemaps)
  list(REMOVE_DUPLICATES import_typemaps)
  if(own_typemaps)
    list(REMOVE_ITEM import_typemaps ${own_typemaps})
  endif()
  set(typemap_args)
  foreach(tm IN LISTS own_typemaps)
    list(APPEND typemap_args --typemap "${tm}")
  endforeach()
  foreach(tm IN LISTS import_typemaps)
    list(APPEND typemap_args --typemap-if-loaded "${tm}")
  endforeach()
  set(typemap_files ${import_typemaps} ${own_typemaps})

  set(own_files)
  foreach(src IN LISTS ARG_SOURCES)
    get_filename_component(abs "${src}" ABSOLUTE BASE_DIR "${CMAKE_CURRENT_SOURCE_DIR}")
    list(APPEND own_files "${abs}")
  endforeach()

  # One run generates every source of the target: its typemaps apply over
  # all of them, so a module split over several files can share a target.
  set(generated)
  set(compiled)
  set(shared_half)
  set(rels)
  foreach(abs IN LISTS own_files)
    file(RELATIVE_PATH rel "${NV_SOURCE_ROOT}" "${abs}")
    if(NOT rel MATCHES "\\.wirram$" OR rel MATCHES "^\\.\\./")
      message(FATAL_ERROR "add_wirram_module(${ARG_NAME}): ${abs} is not a .wirram file "
                          "inside the source tree")
    endif()
    string(REGEX REPLACE "\\.wirram$" "" stem "${rel}")
    list(APPEND generated
        "${NV_WIRRAM_GEN_DIR}/${stem}.wirram-shared.h"
        "${NV_WIRRAM_GEN_DIR}/${stem}.wirram-shared.cc"
        "${NV_WIRRAM_GEN_DIR}/${stem}.wirram.h"
        "${NV_WIRRAM_GEN_DIR}/${stem}.wirram.cc")
    list(APPEND shared_half
        "${NV_WIRRAM_GEN_DIR}/${stem}.wirram-shared.h"
        "${NV_WIRRAM_GEN_DIR}/${stem}.wirram-shared.cc")
    list(APPEND compiled
        "${NV_WIRRAM_GEN_DIR}/${stem}.wirram-shared.h"
        "${NV_WIRRAM_GEN_DIR}/${stem}.wirram-shared.cc")
    if(NOT ARG_SHARED_ONLY)
      list(APPEND compiled
          "${NV_WIRRAM_GEN_DIR}/${stem}.wirram.h"
          "${NV_WIRRAM_GEN_DIR}/${stem}.wirram.cc")
    endif()
    list(APPEND rels "${rel}")
  endforeach()
  list(JOIN rels ", " rels_text)
  add_custom_command(
    OUTPUT ${generated}
    COMMAND "${Python3_EXECUTABLE}" "${NV_WIRRAM_DRIVER}" generate --generator cpp
            --out "${NV_WIRRAM_GEN_DIR}" --root "${NV_SOURCE_ROOT}" -I "${NV_SOURCE_ROOT}"
            ${export_args} ${typemap_args} ${own_files}
    DEPENDS ${own_files} ${import_files} ${typemap_files} ${NV_WIRRAM_COMPILER_FILES}
    WORKING_DIRECTORY "${NV_SOURCE_ROOT}"
    COMMENT "Generating C++ bindings of ${rels_text}"
    VERBATIM)

  set(include_dirs "${NV_WIRRAM_GEN_DIR}" "${NV_SOURCE_ROOT}" "${NV_PLATFORM_DIR}")
  if(ARG_LIBRARY)
    if(ARG_EXPORT_DEFINE)
      message(FATAL_ERROR "add_wirram_module(${ARG_NAME}): LIBRARY and EXPORT_DEFINE exclude "
                          "each other")
    endif()
    # Built like the stand-in library it goes into: default visibility.
    set(objects ${ARG_NAME}_objects)
    add_library(${objects} OBJECT ${compiled})
    set_target_properties(${objects} PROPERTIES CXX_VISIBILITY_PRESET default
                                                VISIBILITY_INLINES_HIDDEN OFF)
    target_include_directories(${objects} PUBLIC ${include_dirs})
    target_compile_options(${objects} PRIVATE ${NV_WARNING_FLAGS})
    target_link_libraries(${objects} PUBLIC platform_wirra platform_base)
    foreach(imp IN LISTS ARG_IMPORTS)
      if(TARGET ${imp}_objects)
        # Same library: only the imported headers must be generated first.
        add_dependencies(${objects} ${imp}_objects)
      else()
        target_link_libraries(${objects} PUBLIC ${imp})
      endif()
    endforeach()
    target_link_libraries(${ARG_LIBRARY} PRIVATE ${objects})
    add_library(${ARG_NAME} INTERFACE)
    target_include_directories(${ARG_NAME} INTERFACE ${include_dirs})
    target_link_libraries(${ARG_NAME} INTERFACE ${ARG_LIBRARY} ${ARG_IMPORTS})
  else()
    if(ARG_EXPORT_DEFINE)
      # Its objects go into the core library that links it.
      add_library(${ARG_NAME} OBJECT ${compiled})
      target_compile_definitions(${ARG_NAME} PRIVATE ${ARG_EXPORT_DEFINE})
    else()
      add_library(${ARG_NAME} STATIC ${compiled})
    endif()
    target_include_directories(${ARG_NAME} PUBLIC ${include_dirs})
    target_compile_options(${ARG_NAME} PRIVATE ${NV_WARNING_FLAGS})
    target_link_libraries(${ARG_NAME} PUBLIC ${ARG_IMPORTS} platform_wirra platform_base)
  endif()
  if(ARG_SHARED_OBJECTS)
    # The shared half is compiled without EXPORT_DEFINE: a hidden copy.
    if(ARG_LIBRARY)
      message(FATAL_ERROR "add_wirram_module(${ARG_NAME}): SHARED_OBJECTS is for static and "
                          "object modules")
    endif()
    add_library(${ARG_NAME}_shared OBJECT ${shared_half})
    target_include_directories(${ARG_NAME}_shared PUBLIC ${include_dirs})
    target_compile_options(${ARG_NAME}_shared PRIVATE ${NV_WARNING_FLAGS})
    target_link_libraries(${ARG_NAME}_shared PUBLIC ${ARG_IMPORTS} platform_wirra platform_base)
  endif()
  set(all_files ${own_files} ${import_files})
  list(REMOVE_DUPLICATES all_files)
  set_target_properties(${ARG_NAME} PROPERTIES NV_WIRRAM_ALL_FILES "${all_files}"
                                               NV_WIRRAM_TYPEMAPS "${typemap_files}")
endfunction()

# A GoogleTest binary over generated modules and their traits, with the IPC
# runtime's test support, registered with ctest (nothing without tests).
#   add_wirram_test(<name> SOURCES <files> DEPS <libraries>)
function(add_wirram_test NAME)
  cmake_parse_arguments(ARG "" "" "SOURCES;DEPS" ${ARGN})
  nv_windows_skipped_suite(${NAME} skipped)
  if(NOT NV_BUILD_TESTS OR skipped)
    return()
  endif()
  add_executable(${NAME} ${ARG_SOURCES})
  target_compile_options(${NAME} PRIVATE ${NV_WARNING_FLAGS})
  target_link_libraries(${NAME} PRIVATE ${ARG_DEPS} platform_wirra_test_support
                        platform_base_test_main GTest::gmock)
  add_test(NAME ${NAME} COMMAND ${NAME})
endfunction()
