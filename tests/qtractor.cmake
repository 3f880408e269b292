# Daruriv in Qtractor (tests/qtractor), on a display and a JACK server of its
# own for each test: an edit in each format's window through save and reopen,
# and Qtractor's shortcuts after a click in the window. Skipped where Qtractor
# or Xvfb, JACK, xdotool or ImageMagick is missing. Qtractor loads the plug-in
# itself, so a build whose plug-in needs a sanitizer runtime leaves them out,
# and so does a cross build, whose plug-in is for another processor.
# daruriv-editor-png draws what the window must show.
if(NOT WIN32 AND DARURIV_TOOLS AND NOT CMAKE_CXX_FLAGS MATCHES "-fsanitize"
   AND NOT CMAKE_CROSSCOMPILING)
  set(qtractor_formats VST $<TARGET_FILE:Daruriv>)
  if(TARGET Daruriv-clap)
    list(APPEND qtractor_formats CLAP $<TARGET_FILE:Daruriv-clap>)
  endif()
  if(TARGET daruriv_lv2)
    list(APPEND qtractor_formats LV2 ${DARURIV_LV2_BUNDLE})
  endif()
  set(qtractor_dir ${CMAKE_CURRENT_SOURCE_DIR}/qtractor)
  while(qtractor_formats)
    list(POP_FRONT qtractor_formats format plugin)
    string(TOLOWER ${format} name)
    set(arguments ${format} ${plugin} $<TARGET_FILE:daruriv-editor-png>)
    add_test(NAME qtractor_${name}_host_test COMMAND ${qtractor_dir}/qtractor_test.sh ${arguments})
    add_test(NAME qtractor_${name}_keys_test
      COMMAND ${qtractor_dir}/qtractor_keys_test.sh ${arguments})
    # One at a time: JACK admits only eight servers on a machine.
    set_tests_properties(qtractor_${name}_host_test qtractor_${name}_keys_test
      PROPERTIES SKIP_RETURN_CODE 77 TIMEOUT 600 RESOURCE_LOCK jack)
  endwhile()
endif()
