# The LV2 bundle, where it is built: a host of our own through lilv and the LV2
# C interface, and the lilv tools against it and against daruriv-render.
if(TARGET daruriv_lv2)
  find_package(PkgConfig REQUIRED)
  pkg_check_modules(LILV IMPORTED_TARGET lilv-0)
  if(LILV_FOUND)
    add_executable(lv2_host_test lv2_host_test.cpp)
    target_include_directories(lv2_host_test PRIVATE ${LV2_INCLUDE_DIR})
    target_link_libraries(lv2_host_test PRIVATE daruriv_hostlib GTest::gtest PkgConfig::LILV)
    add_dependencies(lv2_host_test Daruriv daruriv_lv2)
    add_test(NAME lv2_host_test
      COMMAND lv2_host_test $<TARGET_FILE:Daruriv> ${DARURIV_LV2_BUNDLE})
  else()
    message(STATUS "lilv not found (Debian: liblilv-dev): no LV2 host test")
  endif()
endif()
