# daruriv-render, run as a subprocess against the built module, and the
# editor picture tool.
if(NOT WIN32 AND DARURIV_TOOLS AND EXISTS ${CMAKE_SOURCE_DIR}/tools/render/CMakeLists.txt)
  find_package(PkgConfig REQUIRED)
  pkg_check_modules(SNDFILE REQUIRED IMPORTED_TARGET sndfile)
  add_executable(render_test render_test.cpp child_process.cpp)
  target_include_directories(render_test PRIVATE ${CMAKE_SOURCE_DIR})
  target_link_libraries(render_test PRIVATE GTest::gtest PkgConfig::SNDFILE)
  add_dependencies(render_test daruriv-render Daruriv)
  # Under an emulator the demo takes some ten seconds a file (the C library's
  # sin, exp and pow in software floating point), so a cross build leaves out
  # the demo's tests and shows its demo to be the build machine's, bit for bit
  # (cross_architecture_test).
  set(render_filter)
  if(CMAKE_CROSSCOMPILING)
    set(render_filter --gtest_filter=-*Demo*)
  endif()
  add_test(NAME render_test
    COMMAND render_test ${render_filter} $<TARGET_FILE:daruriv-render> $<TARGET_FILE:Daruriv>
            ${PROJECT_VERSION})
endif()

# daruriv-editor-png, run as a subprocess.
if(NOT WIN32 AND DARURIV_TOOLS)
  add_executable(editor_png_test editor_png_test.cpp child_process.cpp)
  target_include_directories(editor_png_test PRIVATE ${CMAKE_SOURCE_DIR})
  target_link_libraries(editor_png_test PRIVATE GTest::gtest)
  add_dependencies(editor_png_test daruriv-editor-png)
  add_test(NAME editor_png_test
    COMMAND editor_png_test $<TARGET_FILE:daruriv-editor-png> ${PROJECT_VERSION})
endif()

# A cross build's tools run under the same emulator as the test programs.
if(CMAKE_CROSSCOMPILING_EMULATOR AND NOT WIN32)
  foreach(test render_test editor_png_test)
    if(TEST ${test})
      set_tests_properties(${test} PROPERTIES
        ENVIRONMENT "DARURIV_CHILD_EMULATOR=${CMAKE_CROSSCOMPILING_EMULATOR}")
    endif()
  endforeach()
endif()

# A cross build against a build for the build machine, where one is named
# (test.sh names its Linux build): the same Turtle and the same output files.
set(DARURIV_REFERENCE_BUILD "" CACHE PATH
  "A build for the build machine whose output a cross build's tests compare with")
if(CMAKE_CROSSCOMPILING AND TEST render_test AND DARURIV_REFERENCE_BUILD)
  add_test(NAME cross_architecture_test
    COMMAND ${CMAKE_CURRENT_SOURCE_DIR}/scripts/cross_architecture_test.sh
            ${CMAKE_CROSSCOMPILING_EMULATOR} ${CMAKE_BINARY_DIR} ${DARURIV_REFERENCE_BUILD})
endif()
