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

# The mark of this build that the program and each of its modules carry
# (platform/module_loader.h): the version and a token made once for the build
# folder, so that a module of another build is refused rather than loaded.
if(NOT QUELL_BUILD_TOKEN)
  string(RANDOM LENGTH 16 ALPHABET 0123456789abcdef quell_token)
  set(QUELL_BUILD_TOKEN "${quell_token}" CACHE INTERNAL "the token of this build folder in the modules' mark")
endif()
set(quell_build_mark "${PROJECT_VERSION}+${QUELL_BUILD_TOKEN}")
set(quell_program_mark_source "${CMAKE_BINARY_DIR}/generated/program_build_mark.cpp")
file(CONFIGURE OUTPUT "${quell_program_mark_source}" CONTENT
"#include \"platform/module_loader.h\"
QByteArray ProgramBuildMark() { return QByteArrayLiteral(\"@quell_build_mark@\"); }
" @ONLY)
set(quell_module_mark_source "${CMAKE_BINARY_DIR}/generated/module_build_mark.cpp")
file(CONFIGURE OUTPUT "${quell_module_mark_source}" CONTENT
"// the mark of the build that made this module (platform/module_loader.h)
[[gnu::used, gnu::section(\".quell_build\")]] static const char kQuellModuleBuildMark[] = \"@quell_build_mark@\";
" @ONLY)

# quell_split_debug(TARGET STRIP_OPTION): the debug information moves out of
# the target's file into "<file>.debug" beside it, which the file names in a
# debug link (where debuggers look for it), so that what is handed to users
# carries none. STRIP_OPTION: --strip-all for the program, --strip-unneeded
# for a module.
function(quell_split_debug target strip)
  set(file "$<TARGET_FILE:${target}>")
  add_custom_command(TARGET ${target} POST_BUILD
    COMMAND ${CMAKE_OBJCOPY} --only-keep-debug "${file}" "${file}.debug"
    COMMAND ${CMAKE_OBJCOPY} ${strip} "--add-gnu-debuglink=${file}.debug" "${file}"
    VERBATIM)
endfunction()

# quell_mark_module(TARGET): a module the program loads carries the build's
# mark.
function(quell_mark_module target)
  target_sources(${target} PRIVATE "${quell_module_mark_source}")
  # kept out of the unity batch, so that the module's own sources compile
  # from the compiler cache in another build folder
  set_source_files_properties("${quell_module_mark_source}" PROPERTIES SKIP_UNITY_BUILD_INCLUSION ON)
endfunction()

# quell_module(NAME OWNER SOURCE LIBRARIES...): a module of the program, built
# beside the executable. Linking a large library into the program would make
# every start-up load it (the web engine alone costs several times a plain Qt
# program's start-up); the program loads the module, linked with the
# libraries after SOURCE, the first time it is needed
# (platform/module_loader.h). The library OWNER loads it, so it is built
# whenever OWNER is. The executable carries every such module in its own
# file (app/CMakeLists.txt), so a built application needs nothing beside it.
set(quell_module_dir "${CMAKE_BINARY_DIR}/app")
function(quell_module name owner source)
  add_library(${name} MODULE ${source})
  target_include_directories(${name} PRIVATE ${PROJECT_SOURCE_DIR})
  target_link_libraries(${name} PRIVATE ${ARGN})
  set_target_properties(${name} PROPERTIES LIBRARY_OUTPUT_DIRECTORY "${quell_module_dir}")
  add_dependencies(${owner} ${name})
  quell_mark_module(${name})
  quell_split_debug(${name} --strip-unneeded)
  set_property(GLOBAL APPEND PROPERTY QUELL_CARRIED_MODULES ${name})
endfunction()
