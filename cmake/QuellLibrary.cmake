# quell_library(NAME SOURCES... LINKS ...): one library per subsystem folder,
# with the repository root on the include path so that headers are included
# as "platform/streams.h", "model/records.h" and so on. Libraries are static
# unless BUILD_SHARED_LIBS is on: the sanitizer test build links them shared,
# so that its sixty programs do not each carry a copy of every library with
# its sanitizer data (about 150 MB a program).
function(quell_library name)
  cmake_parse_arguments(ARG "" "" "SOURCES;LINKS" ${ARGN})
  add_library(${name} ${ARG_SOURCES})
  target_include_directories(${name} PUBLIC ${PROJECT_SOURCE_DIR})
  target_link_libraries(${name} PUBLIC ${ARG_LINKS})
  # The libraries are built position-independent (Qt asks for it), which
  # would make each thread-local variable a call into the dynamic loader; they
  # are always loaded with the program, so the cheaper model holds.
  target_compile_options(${name} PRIVATE -ftls-model=initial-exec)
endfunction()

# quell_compile_alone(FILES...): sources of this folder that keep out of the
# unity batches, because they define file-local helpers under the same names
# as a neighbour in their batch. Call it in the folder that lists them.
function(quell_compile_alone)
  set_source_files_properties(${ARGN} PROPERTIES SKIP_UNITY_BUILD_INCLUSION ON)
endfunction()
