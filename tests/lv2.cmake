# The LV2 bundle, where it is built: a host of our own through lilv and the LV2
# C interface, and the lilv tools against it and against daruriv-render.
if(TARGET daruriv_lv2)
  find_package(PkgConfig REQUIRED)
  pkg_check_modules(LILV IMPORTED_TARGET lilv-0)
  if(LILV_FOUND)
    add_executable(lv2_host_test lv2_host_test.cpp lv2_bundle.cpp)
    target_include_directories(lv2_host_test PRIVATE ${LV2_INCLUDE_DIR})
    target_link_libraries(lv2_host_test PRIVATE daruriv_hostlib daruriv_info GTest::gtest
      PkgConfig::LILV)
    add_dependencies(lv2_host_test Daruriv daruriv_lv2)
    add_test(NAME lv2_host_test
      COMMAND lv2_host_test $<TARGET_FILE:Daruriv> ${DARURIV_LV2_BUNDLE})

    # The window, found and loaded as hosts do, with real input: XTest needs
    # a server to itself where Xvfb is at hand (found with the editor tests).
    add_executable(lv2_ui_host_test lv2_ui_host_test.cpp lv2_bundle.cpp)
    target_include_directories(lv2_ui_host_test PRIVATE ${LV2_INCLUDE_DIR})
    target_link_libraries(lv2_ui_host_test PRIVATE gui_window PkgConfig::LILV ${CMAKE_DL_LIBS})
    add_dependencies(lv2_ui_host_test daruriv_lv2_ui)
    if(XVFB_RUN)
      add_test(NAME lv2_ui_host_test_xvfb
        COMMAND ${xvfb} $<TARGET_FILE:lv2_ui_host_test> ${DARURIV_LV2_BUNDLE})
    else()
      add_test(NAME lv2_ui_host_test COMMAND lv2_ui_host_test ${DARURIV_LV2_BUNDLE})
    endif()
  else()
    message(STATUS "lilv not found (Debian: liblilv-dev): no LV2 host test")
  endif()
endif()

# lv2apply against daruriv-render; lv2_validate and lv2info on the Turtle. The
# build machine's lv2apply cannot load the plug-in of a cross build.
find_program(DARURIV_LV2APPLY lv2apply)
if(TARGET daruriv_lv2 AND DARURIV_LV2APPLY AND DARURIV_TOOLS AND NOT CMAKE_CROSSCOMPILING)
  pkg_check_modules(SNDFILE REQUIRED IMPORTED_TARGET sndfile)
  add_executable(lv2_tools_test lv2_tools_test.cpp child_process.cpp)
  target_include_directories(lv2_tools_test PRIVATE ${CMAKE_SOURCE_DIR})
  target_link_libraries(lv2_tools_test PRIVATE GTest::gtest PkgConfig::SNDFILE)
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
