# Daruriv in a real host, Ardour 7 without a display (tests/ardour). It loads
# the module itself, so a build whose module needs a sanitizer runtime skips
# it, and so does a cross build, whose module is for another processor.
if(NOT WIN32 AND DARURIV_TOOLS AND EXISTS ${CMAKE_SOURCE_DIR}/tools/render/CMakeLists.txt
   AND NOT CMAKE_CXX_FLAGS MATCHES "-fsanitize" AND NOT CMAKE_CROSSCOMPILING)
  find_package(PkgConfig REQUIRED)
  if(NOT TARGET PkgConfig::SNDFILE)
    pkg_check_modules(SNDFILE REQUIRED IMPORTED_TARGET sndfile)
  endif()
  add_executable(ardour_check ardour/ardour_check.cpp)
  target_include_directories(ardour_check PRIVATE ${CMAKE_SOURCE_DIR})
  target_link_libraries(ardour_check PRIVATE PkgConfig::SNDFILE)
  add_dependencies(ardour_check daruriv-render Daruriv)
  add_test(NAME ardour_host_test
    COMMAND ${CMAKE_CURRENT_SOURCE_DIR}/ardour/ardour_test.sh $<TARGET_FILE:ardour_check>
            $<TARGET_FILE:daruriv-render> $<TARGET_FILE:Daruriv>
            LXVST $<TARGET_FILE:Daruriv> "Daruriv 64")
  set_tests_properties(ardour_host_test PROPERTIES SKIP_RETURN_CODE 77 TIMEOUT 600)
  # The LV2 bundle in the same session, against the same renderer.
  if(TARGET daruriv_lv2)
    add_dependencies(ardour_check daruriv_lv2)
    add_test(NAME ardour_lv2_host_test
      COMMAND ${CMAKE_CURRENT_SOURCE_DIR}/ardour/ardour_test.sh $<TARGET_FILE:ardour_check>
              $<TARGET_FILE:daruriv-render> $<TARGET_FILE:Daruriv>
              LV2 ${DARURIV_LV2_BUNDLE} urn:zodovud:daruriv)
    set_tests_properties(ardour_lv2_host_test PROPERTIES SKIP_RETURN_CODE 77 TIMEOUT 600)
  endif()
endif()
