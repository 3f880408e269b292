# Install rules and packages. The version is the project's, from project().
#
# Linux: the module goes where hosts look for VST 2.4 plug-ins, lib/vst under
# the prefix (/usr/local/lib/vst, or /usr/lib/vst from the .deb), the CLAP
# plug-in where CLAP hosts look, lib/clap (/usr/lib/clap from the .deb), the
# tools to bin. For a user install, point DARURIV_VST_DIR at ~/.vst and
# DARURIV_CLAP_DIR at ~/.clap (absolute paths):
#   cmake -S . -B build-user -DDARURIV_VST_DIR=$HOME/.vst -DDARURIV_CLAP_DIR=$HOME/.clap
#   cmake --install build-user --prefix ~/.local
# `cpack` in the build folder makes a .deb; in a Windows build, a zip of the
# DLL with the README and the licence.
set(DARURIV_VST_DIR lib/vst CACHE PATH
  "Folder for the plug-in module: under the install prefix, or absolute (~/.vst)")
set(DARURIV_CLAP_DIR lib/clap CACHE PATH
  "Folder for the CLAP plug-in: under the install prefix, or absolute (~/.clap)")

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
  install(FILES LICENSE DESTINATION share/doc/daruriv RENAME copyright)
endif()

set(CPACK_PACKAGE_NAME daruriv)
set(CPACK_PACKAGE_VENDOR "Zodovud Music")
set(CPACK_PACKAGE_CONTACT "Zodovud Music")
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
  set(CPACK_DEBIAN_PACKAGE_SECTION sound)
  # The libraries the module and the tools link, as dpkg-shlibdeps finds them.
  set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
  set(CPACK_DEBIAN_PACKAGE_DESCRIPTION
    "A stereo tremolo and auto-panner for hosts of the VST 2.4 interface.\n\
Ten factory programs, six automatable parameters and an editor window. The\n\
module installs into /usr/lib/vst, where Linux hosts look for VST 2.4\n\
plug-ins, the CLAP plug-in of the same effect into /usr/lib/clap, an LV2\n\
bundle into /usr/lib/lv2; daruriv-render runs sound files through it from\n\
the command line.")
endif()
include(CPack)
