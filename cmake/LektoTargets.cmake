# Shared settings for every Lekto library and executable.
# Braced initialisers may leave out members that have defaults of their own (options, requests).
function(lekto_target_defaults target)
  target_compile_options(${target} PRIVATE -Wall -Wextra -Wno-unused-parameter -Wno-missing-field-initializers -Wshadow)
  # One spelling for Qt's words: Q_SIGNALS, Q_SLOTS, Q_EMIT.
  target_compile_definitions(${target} PRIVATE QT_NO_KEYWORDS)
  if(LEKTO_WERROR)
    target_compile_options(${target} PRIVATE -Werror)
  endif()
  lekto_refresh_automoc(${target})
endfunction()

# Sources are globbed; with Ninja, AUTOMOC reruns only when a header it already knows changes,
# so a new Q_OBJECT header found by a glob would go without moc. Dropping the timestamp at
# configure time makes it look at the current header list again.
function(lekto_refresh_automoc target)
  file(REMOVE "${CMAKE_CURRENT_BINARY_DIR}/${target}_autogen/timestamp")
endfunction()

# Each layer's library exports its own headers and no others: they are linked into a folder of
# the build tree under their path from src/ (so includes read "pdf/pdf_document.h" as before),
# and that folder is the only include path the library gives its users. A lower layer that
# includes a header of a higher one therefore fails to build. Headers under a detail/ folder are
# the layer's own and are not exported at all.
function(lekto_export_headers target)
  set(_root ${CMAKE_BINARY_DIR}/layers/${target})
  file(REMOVE_RECURSE ${_root})
  get_target_property(_sources ${target} SOURCES)
  foreach(_source ${_sources})
    if(NOT _source MATCHES "\\.h$")
      continue()
    endif()
    cmake_path(ABSOLUTE_PATH _source BASE_DIRECTORY ${CMAKE_CURRENT_SOURCE_DIR})
    cmake_path(RELATIVE_PATH _source BASE_DIRECTORY ${LEKTO_SOURCE_ROOT} OUTPUT_VARIABLE _relative)
    if(_relative MATCHES "(^|/)detail/")
      set(_link ${_root}/private/${_relative})
    else()
      set(_link ${_root}/public/${_relative})
    endif()
    cmake_path(GET _link PARENT_PATH _folder)
    file(MAKE_DIRECTORY ${_folder})
    file(CREATE_LINK ${_source} ${_link} SYMBOLIC)
  endforeach()
  file(MAKE_DIRECTORY ${_root}/public ${_root}/private)
  target_include_directories(${target} PUBLIC ${_root}/public PRIVATE ${_root}/private)
endfunction()

# lekto_loadable_module(NAME SOURCE...): a module of our own that the programs load only when a
# feature needs it (LoadableModule in src/utils), so that its libraries are not loaded at every
# start. Built into build/lib/lekto, where every program of the build tree looks, and installed
# into lib/lekto beside bin/. Only its entry is exported.
function(lekto_loadable_module name)
  add_library(${name} MODULE ${ARGN})
  set_target_properties(${name} PROPERTIES
    PREFIX ""
    LIBRARY_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/lib/lekto
    CXX_VISIBILITY_PRESET hidden
    VISIBILITY_INLINES_HIDDEN ON)
  # A library the module forgot to link fails here, not when a user first needs the feature.
  # The sanitizers' runtimes are only in the programs.
  if(NOT LEKTO_ASAN AND NOT LEKTO_FUZZ)
    target_link_options(${name} PRIVATE -Wl,-z,defs)
  endif()
  lekto_target_defaults(${name})
endfunction()
