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

# quell_packs_relocations(VAR LINKER): whether a program links with the linker
# named (lld, bfd) and relative relocations packed; a linker that does not
# know the option only warns, so warnings count as failures.
function(quell_packs_relocations var linker)
  if(DEFINED CACHE{${var}})
    return()
  endif()
  set(dir "${CMAKE_BINARY_DIR}/CMakeFiles/quell_relocations")
  file(WRITE "${dir}/probe.cpp" "int value; int* pointer = &value; int main() { return *pointer; }\n")
  execute_process(COMMAND ${CMAKE_CXX_COMPILER} -fPIE -pie -fuse-ld=${linker}
                          -Wl,-z,pack-relative-relocs,--fatal-warnings "${dir}/probe.cpp" -o "${dir}/probe"
                  RESULT_VARIABLE status OUTPUT_QUIET ERROR_QUIET)
  if(status EQUAL 0)
    set(${var} ON CACHE INTERNAL "")
  else()
    set(${var} OFF CACHE INTERNAL "")
  endif()
  message(STATUS "Packed relative relocations with ${linker}: ${${var}}")
endfunction()
if(QUELL_LLD)
  quell_packs_relocations(QUELL_LLD_RELR lld)
endif()
quell_packs_relocations(QUELL_BFD_RELR bfd)

# quell_compact_relocations(TARGET): the target's relative relocations packed
# into a compact table, where a linker here has it, so that a start-up reads a
# fraction of the relocation bytes. The linker the build uses is asked first;
# lld before version 15 does not have it (and its older form is refused by
# the C library's loader), and then the system linker links the target.
function(quell_compact_relocations target)
  if(QUELL_LLD AND QUELL_LLD_RELR)
    target_link_options(${target} PRIVATE LINKER:-z,pack-relative-relocs)
  elseif(QUELL_BFD_RELR)
    target_link_options(${target} PRIVATE -fuse-ld=bfd LINKER:-z,pack-relative-relocs)
  endif()
endfunction()

# quell_module(NAME OWNER SOURCE LIBRARIES...): a module of the program, built
# beside the executable. Linking a large library into the program would make
# every start-up load it (the web engine alone costs several times a plain Qt
# program's start-up); the program loads the module, linked with the
# libraries after SOURCE, the first time it is needed
# (platform/module_loader.h). The library OWNER loads it, so it is built
# whenever OWNER is.
set(quell_module_dir "${CMAKE_BINARY_DIR}/app")
function(quell_module name owner source)
  add_library(${name} MODULE ${source})
  target_include_directories(${name} PRIVATE ${PROJECT_SOURCE_DIR})
  target_link_libraries(${name} PRIVATE ${ARGN})
  set_target_properties(${name} PROPERTIES LIBRARY_OUTPUT_DIRECTORY "${quell_module_dir}")
  add_dependencies(${owner} ${name})
endfunction()
