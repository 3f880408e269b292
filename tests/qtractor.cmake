# Daruriv in Qtractor (tests/qtractor): an edit in each format's window through
# save and reopen, on a display and a JACK server of its own; skipped where
# Qtractor or Xvfb, JACK, xdotool or ImageMagick is missing. Qtractor loads the
# plug-in itself, so a build whose plug-in needs a sanitizer runtime leaves
# them out. daruriv-editor-png draws what the window must show.
if(NOT WIN32 AND DARURIV_TOOLS AND NOT CMAKE_CXX_FLAGS MATCHES "-fsanitize")
  set(qtractor_test ${CMAKE_CURRENT_SOURCE_DIR}/qtractor/qtractor_test.sh)
  add_test(NAME qtractor_vst_host_test
    COMMAND ${qtractor_test} VST $<TARGET_FILE:Daruriv> $<TARGET_FILE:daruriv-editor-png>)
  set(qtractor_tests qtractor_vst_host_test)
  if(TARGET Daruriv-clap)
    add_test(NAME qtractor_clap_host_test
      COMMAND ${qtractor_test} CLAP $<TARGET_FILE:Daruriv-clap> $<TARGET_FILE:daruriv-editor-png>)
    list(APPEND qtractor_tests qtractor_clap_host_test)
  endif()
  if(TARGET daruriv_lv2)
    add_test(NAME qtractor_lv2_host_test
      COMMAND ${qtractor_test} LV2 ${DARURIV_LV2_BUNDLE} $<TARGET_FILE:daruriv-editor-png>)
    list(APPEND qtractor_tests qtractor_lv2_host_test)
  endif()
  set_tests_properties(${qtractor_tests} PROPERTIES SKIP_RETURN_CODE 77 TIMEOUT 300)
endif()
