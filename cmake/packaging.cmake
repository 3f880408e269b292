# Install rules and packages. The version is the project's, from project().
#
# Linux: each plug-in goes where hosts look for its format (DARURIV_VST_DIR,
# DARURIV_CLAP_DIR, DARURIV_LV2_DIR: lib/vst, lib/clap and lib/lv2 under the
# prefix, or /usr/lib/... from the .deb), the tools to bin, their manual pages
# to share/man. For a user install, point the plug-in folders at the user's
# own (absolute paths):
#   cmake -S . -B build-user -DDARURIV_VST_DIR=$HOME/.vst -DDARURIV_CLAP_DIR=$HOME/.clap \
#     -DDARURIV_LV2_DIR=$HOME/.lv2
#   cmake --install build-user --prefix ~/.local
# `cmake --build BUILD --target uninstall` removes what the install put there.
# `cpack` in the build folder makes a .deb; in a Windows build, a zip of the
# DLL with the README and the licence.

if(WIN32)
  install(TARGETS Daruriv LIBRARY DESTINATION . RUNTIME DESTINATION .)
  if(TARGET Daruriv-clap)
    install(TARGETS Daruriv-clap LIBRARY DESTINATION . RUNTIME DESTINATION .)
  endif()
  install(FILES README.md LICENSE DESTINATION .)
else()
  install(TARGETS Daruriv LIBRARY DESTINATION ${DARURIV_VST_DIR})
  if(TARGET Daruriv-clap)
    install(TARGETS Daruriv-clap LIBRARY DESTINATION ${DARURIV_CLAP_DIR})
  endif()
  foreach(tool daruriv-render daruriv-editor-png)
    if(TARGET ${tool})
      install(TARGETS ${tool} RUNTIME DESTINATION bin)
    endif()
  endforeach()
  install(FILES README.md DESTINATION share/doc/daruriv)
  # `cmake --build BUILD --target uninstall` takes the last install from this
  # folder away again, the bundle and documentation folders included.
  add_custom_target(uninstall
    COMMAND ${CMAKE_COMMAND} -DMANIFEST=${CMAKE_BINARY_DIR}/install_manifest.txt
            -P ${CMAKE_SOURCE_DIR}/cmake/uninstall.cmake
    VERBATIM)
  install(FILES LICENSE DESTINATION share/doc/daruriv RENAME copyright)

  # daruriv_doc_file(output [TOOL tool SUMMARY text] [FROM file] DESTINATION dir):
  # a compressed documentation file, or a tool's manual page made from its --help.
  function(daruriv_doc_file output)
    cmake_parse_arguments(arg "" "TOOL;SUMMARY;FROM;DESTINATION" "" ${ARGN})
    set(file ${CMAKE_BINARY_DIR}/doc/${output})
    if(arg_TOOL)
      # A cross build runs the tool under its emulator.
      set(make -DTOOL=$<TARGET_FILE:${arg_TOOL}> -DNAME=${arg_TOOL} "-DSUMMARY=${arg_SUMMARY}"
               -DVERSION=${PROJECT_VERSION} "-DEMULATOR=${CMAKE_CROSSCOMPILING_EMULATOR}")
      set(input ${arg_TOOL})
    else()
      set(make -DIN=${arg_FROM})
      set(input ${arg_FROM})
    endif()
    add_custom_command(OUTPUT ${file}
      COMMAND ${CMAKE_COMMAND} -E make_directory ${CMAKE_BINARY_DIR}/doc
      COMMAND ${CMAKE_COMMAND} ${make} -DOUT=${file} -P ${CMAKE_SOURCE_DIR}/cmake/doc_file.cmake
      DEPENDS ${input} ${CMAKE_SOURCE_DIR}/cmake/doc_file.cmake VERBATIM)
    string(MAKE_C_IDENTIFIER "doc_${output}" target)
    add_custom_target(${target} ALL DEPENDS ${file})
    install(FILES ${file} DESTINATION ${arg_DESTINATION})
  endfunction()

  daruriv_doc_file(changelog.gz FROM ${CMAKE_SOURCE_DIR}/docs/changelog
    DESTINATION share/doc/daruriv)
  if(TARGET daruriv-render)
    daruriv_doc_file(daruriv-render.1.gz TOOL daruriv-render
      SUMMARY "run sound files through the Daruriv plug-in" DESTINATION share/man/man1)
  endif()
  if(TARGET daruriv-editor-png)
    daruriv_doc_file(daruriv-editor-png.1.gz TOOL daruriv-editor-png
      SUMMARY "draw the Daruriv editor window as a PNG file" DESTINATION share/man/man1)
  endif()
endif()

set(CPACK_PACKAGE_NAME daruriv)
set(CPACK_PACKAGE_VENDOR "Zodovud Music")
# The project's own address, as in its changelog.
set(CPACK_PACKAGE_CONTACT "Zodovud Music <maintainers@users.noreply.c-seed-6d1d3322.example>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "Stereo tremolo and auto-panner VST 2.4, CLAP and LV2 plug-in")
set(CPACK_RESOURCE_FILE_LICENSE ${CMAKE_SOURCE_DIR}/LICENSE)
set(CPACK_STRIP_FILES ON)
if(WIN32)
  set(CPACK_GENERATOR ZIP)
  set(CPACK_PACKAGE_FILE_NAME Daruriv-${PROJECT_VERSION}-win64)
  set(CPACK_INCLUDE_TOPLEVEL_DIRECTORY OFF)
else()
  set(CPACK_GENERATOR DEB)
  set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
  # dpkg would name the build machine's architecture, not a cross build's.
  if(CMAKE_CROSSCOMPILING AND CMAKE_SYSTEM_PROCESSOR STREQUAL "aarch64")
    set(CPACK_DEBIAN_PACKAGE_ARCHITECTURE arm64)
  endif()
  set(CPACK_DEBIAN_PACKAGE_SECTION sound)
  # The libraries the module and the tools link, as dpkg-shlibdeps finds them.
  set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
  # Without the ldconfig scripts CPack adds (see the script).
  set(CPACK_POST_BUILD_SCRIPTS ${CMAKE_SOURCE_DIR}/cmake/deb_without_ldconfig.cmake)
  set(CPACK_DEBIAN_PACKAGE_DESCRIPTION
    "A stereo tremolo and auto-panner for hosts of the VST 2.4 interface.\n\
Ten factory programs, six automatable parameters and an editor window. The\n\
module installs into /usr/lib/vst, where Linux hosts look for VST 2.4\n\
plug-ins, the CLAP plug-in of the same effect into /usr/lib/clap, an LV2\n\
bundle into /usr/lib/lv2; daruriv-render runs sound files through it from\n\
the command line.")
endif()
include(CPack)
