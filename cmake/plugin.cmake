# daruriv_add_plugin(target FILE name [SUFFIX suffix] [DIR folder]
#                    EXPORTS list SOURCES source... [LIBS library...])
#
# One binary of a plug-in format, loaded by hosts: `name` plus the suffix
# (the system's module suffix if none) in `folder` (the build folder if none),
# exporting only what the export list names: `list`.map, a version script, on
# Linux and `list`.def on Windows, both beside the calling CMakeLists.txt.
# Windows binaries carry their C and C++ runtimes, so they import only system
# DLLs; Linux binaries must resolve every symbol when they are linked.
function(daruriv_add_plugin target)
  cmake_parse_arguments(arg "" "FILE;SUFFIX;DIR;EXPORTS" "SOURCES;LIBS" ${ARGN})
  if(NOT arg_DIR)
    set(arg_DIR ${CMAKE_BINARY_DIR})
  endif()
  add_library(${target} MODULE ${arg_SOURCES})
  set_target_properties(${target} PROPERTIES PREFIX "" OUTPUT_NAME ${arg_FILE}
    LIBRARY_OUTPUT_DIRECTORY ${arg_DIR} RUNTIME_OUTPUT_DIRECTORY ${arg_DIR})
  if(arg_SUFFIX)
    set_target_properties(${target} PROPERTIES SUFFIX ${arg_SUFFIX})
  endif()
  target_link_libraries(${target} PRIVATE ${arg_LIBS})
  set(exports ${CMAKE_CURRENT_SOURCE_DIR}/${arg_EXPORTS})
  if(WIN32)
    target_sources(${target} PRIVATE ${exports}.def)
    target_link_options(${target} PRIVATE -static -static-libgcc -static-libstdc++)
  else()
    set_target_properties(${target} PROPERTIES LINK_DEPENDS ${exports}.map)
    target_link_options(${target} PRIVATE -Wl,--version-script=${exports}.map -Wl,--no-undefined)
  endif()
endfunction()
