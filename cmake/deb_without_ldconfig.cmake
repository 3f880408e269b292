# Run by cpack once it has made the .deb (CPACK_POST_BUILD_SCRIPTS). CPack
# adds ldconfig maintainer scripts for any shared object under /usr/lib, so
# for the VST module too, which is no library on the loader's path; and a
# postrm leaves the package in the "rc" state after `apt remove`. The package
# is made again without them.
foreach(deb IN LISTS CPACK_PACKAGE_FILES)
  if(NOT deb MATCHES "\\.deb$")
    continue()
  endif()
  set(tree ${deb}.contents)
  file(REMOVE_RECURSE ${tree})
  execute_process(COMMAND dpkg-deb -R ${deb} ${tree} RESULT_VARIABLE unpacked)
  file(REMOVE ${tree}/DEBIAN/postinst ${tree}/DEBIAN/postrm)
  execute_process(COMMAND dpkg-deb --root-owner-group -b ${tree} ${deb}
    OUTPUT_QUIET RESULT_VARIABLE packed)
  file(REMOVE_RECURSE ${tree})
  if(NOT unpacked EQUAL 0 OR NOT packed EQUAL 0)
    message(FATAL_ERROR "cannot make ${deb} again without its ldconfig scripts")
  endif()
endforeach()
