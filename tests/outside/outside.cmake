# Daruriv in the programs of others: Ardour, lilv's tools, clap-info, the
# CLAP reference host, Qtractor, and an install and uninstall checked by
# lilv's tools.
# Each is skipped, saying why, where its program is missing.
set(outside ${CMAKE_CURRENT_LIST_DIR})

# Daruriv in a real host, Ardour 7 without a display (outside/ardour). It loads
# the module itself, so a build whose module needs a sanitizer runtime skips
# it, and so does a cross build, whose module is for another processor.
if(NOT WIN32 AND DARURIV_TOOLS
   AND NOT CMAKE_CXX_FLAGS MATCHES "-fsanitize" AND NOT CMAKE_CROSSCOMPILING)
  find_package(PkgConfig REQUIRED)
  if(NOT TARGET PkgConfig::SNDFILE)
    pkg_check_modules(SNDFILE REQUIRED IMPORTED_TARGET sndfile)
  endif()
  add_executable(ardour_check ${outside}/ardour/ardour_check.cpp)
  target_include_directories(ardour_check PRIVATE ${CMAKE_SOURCE_DIR})
  target_link_libraries(ardour_check PRIVATE PkgConfig::SNDFILE)
  add_dependencies(ardour_check daruriv-render Daruriv)
  add_test(NAME ardour_host_test
    COMMAND ${outside}/ardour/ardour_test.sh $<TARGET_FILE:ardour_check>
            $<TARGET_FILE:daruriv-render> $<TARGET_FILE:Daruriv>
            LXVST $<TARGET_FILE:Daruriv> "Daruriv 64" ${DARURIV_PARAMETER_CONTRACT})
  set_tests_properties(ardour_host_test PROPERTIES SKIP_RETURN_CODE 77 TIMEOUT 600)
  # The LV2 bundle in the same session, against the same renderer.
  if(TARGET daruriv_lv2)
    add_dependencies(ardour_check daruriv_lv2)
    add_test(NAME ardour_lv2_host_test
      COMMAND ${outside}/ardour/ardour_test.sh $<TARGET_FILE:ardour_check>
              $<TARGET_FILE:daruriv-render> $<TARGET_FILE:Daruriv>
              LV2 ${DARURIV_LV2_BUNDLE} urn:zodovud:daruriv ${DARURIV_PARAMETER_CONTRACT})
    set_tests_properties(ardour_lv2_host_test PROPERTIES SKIP_RETURN_CODE 77 TIMEOUT 600)
  endif()
endif()

# lv2apply against daruriv-render; lv2_validate and lv2info on the Turtle. The
# build machine's lv2apply cannot load the plug-in of a cross build.
find_program(DARURIV_LV2APPLY lv2apply)
if(TARGET daruriv_lv2 AND DARURIV_LV2APPLY AND DARURIV_TOOLS AND NOT CMAKE_CROSSCOMPILING)
  find_package(PkgConfig REQUIRED)
  pkg_check_modules(SNDFILE REQUIRED IMPORTED_TARGET sndfile)
  add_executable(lv2_tools_test ${outside}/lilv/lv2_tools_test.cpp)
  target_link_libraries(lv2_tools_test PRIVATE daruriv_child_process daruriv_expected_parameters
    GTest::gtest PkgConfig::SNDFILE)
  add_dependencies(lv2_tools_test daruriv_lv2 daruriv-render Daruriv)
  set(sanitized)
  if(CMAKE_CXX_FLAGS MATCHES "-fsanitize")
    set(sanitized sanitized)
  endif()
  add_test(NAME lv2_tools_test
    COMMAND lv2_tools_test ${DARURIV_LV2_BUNDLE} ${DARURIV_LV2_PATH}
            $<TARGET_FILE:daruriv-render> $<TARGET_FILE:Daruriv> ${sanitized})
elseif(TARGET daruriv_lv2)
  message(STATUS "lv2apply not found (Debian: lilv-utils): no test of the LV2 tools")
endif()

# clap-info and the reference host come with the shared tools, beside the
# repository. Both load the plug-in into programs of their own, which a
# sanitized build of it cannot be loaded into, nor a cross build's.
set(DARURIV_SHARED_TOOLS ${CMAKE_SOURCE_DIR}/../shared/tools CACHE PATH
  "Folder of the shared test tools (clap-info, clap-host)")
if(TARGET Daruriv-clap AND NOT WIN32 AND NOT CMAKE_CXX_FLAGS MATCHES "-fsanitize"
   AND NOT CMAKE_CROSSCOMPILING)
  add_test(NAME clap_info_test
    COMMAND ${CMAKE_COMMAND} -DCLAP_INFO=${DARURIV_SHARED_TOOLS}/clap-info/clap-info
            -DPLUGIN=$<TARGET_FILE:Daruriv-clap> -DVERSION=${PROJECT_VERSION}
            -DCONTRACT=${DARURIV_PARAMETER_CONTRACT} -P ${outside}/clap-info/check_clap_info.cmake)
  set_tests_properties(clap_info_test PROPERTIES SKIP_REGULAR_EXPRESSION "SKIPPED:")
  # With audio through JACK, on its own display and server (daruriv-editor-png
  # draws what the window should show; it comes with the tools).
  if(DARURIV_TOOLS)
    add_test(NAME clap_reference_host_test
      COMMAND ${outside}/clap-host/clap_host_test.sh ${DARURIV_SHARED_TOOLS}
              $<TARGET_FILE:Daruriv-clap> $<TARGET_FILE:daruriv-editor-png>
              ${DARURIV_PARAMETER_CONTRACT})
    # One JACK server of the tests at a time, as the Qtractor tests.
    set_tests_properties(clap_reference_host_test PROPERTIES SKIP_RETURN_CODE 77 TIMEOUT 120
      RESOURCE_LOCK jack)
  endif()
endif()

# Qtractor (outside/qtractor), on a display and a JACK server of its own for
# each test: an edit in each format's window through save and reopen, and
# Qtractor's shortcuts after a click in the window. Skipped where Qtractor or
# Xvfb, JACK, xdotool or ImageMagick is missing; left out, as Ardour is, of a
# sanitized build and a cross build. daruriv-editor-png draws what the window
# must show.
if(NOT WIN32 AND DARURIV_TOOLS AND NOT CMAKE_CXX_FLAGS MATCHES "-fsanitize"
   AND NOT CMAKE_CROSSCOMPILING)
  set(qtractor_formats VST $<TARGET_FILE:Daruriv>)
  if(TARGET Daruriv-clap)
    list(APPEND qtractor_formats CLAP $<TARGET_FILE:Daruriv-clap>)
  endif()
  if(TARGET daruriv_lv2)
    list(APPEND qtractor_formats LV2 ${DARURIV_LV2_BUNDLE})
  endif()
  while(qtractor_formats)
    list(POP_FRONT qtractor_formats format plugin)
    string(TOLOWER ${format} name)
    set(arguments ${format} ${plugin} $<TARGET_FILE:daruriv-editor-png>)
    add_test(NAME qtractor_${name}_host_test
      COMMAND ${outside}/qtractor/qtractor_test.sh ${arguments})
    add_test(NAME qtractor_${name}_keys_test
      COMMAND ${outside}/qtractor/qtractor_keys_test.sh ${arguments})
    # The same edit in the window at 2x, as a user's DARURIV_SCALE asks.
    add_test(NAME qtractor_${name}_host_test_2x
      COMMAND ${outside}/qtractor/qtractor_test.sh ${arguments})
    set_tests_properties(qtractor_${name}_host_test_2x PROPERTIES ENVIRONMENT DARURIV_SCALE=2)
    # One at a time: JACK admits only eight servers on a machine.
    set_tests_properties(qtractor_${name}_host_test qtractor_${name}_keys_test
      qtractor_${name}_host_test_2x
      PROPERTIES SKIP_RETURN_CODE 77 TIMEOUT 600 RESOURCE_LOCK jack)
  endwhile()
endif()

# An install and its uninstall, in a throw-away root.
if(NOT CMAKE_CROSSCOMPILING AND TARGET daruriv_lv2)
  add_test(NAME uninstall_test
    COMMAND ${outside}/install/uninstall_test.sh ${CMAKE_BINARY_DIR} ${CMAKE_SOURCE_DIR})
  set_tests_properties(uninstall_test PROPERTIES SKIP_RETURN_CODE 77)
endif()
