# The LV2 bundle, where it is built: a host of our own through lilv and the LV2
# C interface, and the window found and loaded as hosts do, with real input.
set(lv2 ${CMAKE_CURRENT_LIST_DIR})
if(TARGET daruriv_lv2)
  find_package(PkgConfig REQUIRED)
  pkg_check_modules(LILV IMPORTED_TARGET lilv-0)
  if(LILV_FOUND)
    add_executable(lv2_host_test ${lv2}/lv2_host_test.cpp ${support}/lv2_bundle.cpp)
    target_include_directories(lv2_host_test PRIVATE ${LV2_INCLUDE_DIR})
    target_link_libraries(lv2_host_test PRIVATE daruriv_hostlib daruriv_info GTest::gtest
      PkgConfig::LILV)
    add_dependencies(lv2_host_test Daruriv daruriv_lv2)
    add_test(NAME lv2_host_test
      COMMAND lv2_host_test $<TARGET_FILE:Daruriv> ${DARURIV_LV2_BUNDLE})

    # XTest needs a server to itself where Xvfb is at hand.
    add_executable(lv2_ui_host_test ${lv2}/lv2_ui_host_test.cpp ${support}/lv2_bundle.cpp)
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
