# Takes away what `cmake --install` put in place from this build folder: every
# file of its manifest, then the folders that are ours alone (the LV2 bundle,
# the documentation folder) once they are empty. Folders that other software
# shares (lib/vst, ~/.clap, share/man/man1, ...) stay.
# DESTDIR, as the install took it, goes in front of every path.
# usage: cmake -DMANIFEST=BUILD/install_manifest.txt -P uninstall.cmake
if(NOT EXISTS "${MANIFEST}")
  message(FATAL_ERROR "Nothing to take away: ${MANIFEST} does not exist "
                      "(this build folder has not been installed from)")
endif()

file(STRINGS "${MANIFEST}" files)
set(ours "")
set(removed 0)
foreach(listed IN LISTS files)
  set(file "$ENV{DESTDIR}${listed}")
  if(EXISTS "${file}" OR IS_SYMLINK "${file}")
    file(REMOVE "${file}")
    math(EXPR removed "${removed} + 1")
  endif()
  get_filename_component(folder "${file}" DIRECTORY)
  get_filename_component(name "${folder}" NAME)
  if(name MATCHES "^Daruriv\\.lv2$|^daruriv$")
    list(APPEND ours "${folder}")
  endif()
endforeach()

list(REMOVE_DUPLICATES ours)
foreach(folder IN LISTS ours)
  if(IS_DIRECTORY "${folder}")
    file(GLOB left "${folder}/*")
    if(left)
      message(WARNING "Kept ${folder}: it holds files the install did not put there")
    else()
      file(REMOVE_RECURSE "${folder}")
      message(STATUS "Removed ${folder}")
    endif()
  endif()
endforeach()
list(LENGTH files count)
message(STATUS "Removed ${removed} of the ${count} files installed from this build folder")
