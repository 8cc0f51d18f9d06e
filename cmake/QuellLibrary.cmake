# quell_library(NAME SOURCES... LINKS ...): one static library per subsystem
# folder, with the repository root on the include path so that headers are
# included as "platform/streams.h", "model/records.h" and so on.
function(quell_library name)
  cmake_parse_arguments(ARG "" "" "SOURCES;LINKS" ${ARGN})
  add_library(${name} STATIC ${ARG_SOURCES})
  target_include_directories(${name} PUBLIC ${PROJECT_SOURCE_DIR})
  target_link_libraries(${name} PUBLIC ${ARG_LINKS})
  target_precompile_headers(${name} PRIVATE ${PROJECT_SOURCE_DIR}/cmake/qt_pch.h)
endfunction()
