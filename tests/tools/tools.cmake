# The tools, run as subprocesses against the built module: daruriv-render and
# daruriv-editor-png; in a cross build, the same files as the build machine's;
# and the README's pictures, drawn by them.
set(tools ${CMAKE_CURRENT_LIST_DIR})
if(NOT WIN32 AND DARURIV_TOOLS)
  find_package(PkgConfig REQUIRED)
  pkg_check_modules(SNDFILE REQUIRED IMPORTED_TARGET sndfile)
  add_executable(render_test ${tools}/render_test.cpp)
  target_link_libraries(render_test PRIVATE daruriv_child_process GTest::gtest
    PkgConfig::SNDFILE)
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

  add_executable(editor_png_test ${tools}/editor_png_test.cpp)
  target_link_libraries(editor_png_test PRIVATE daruriv_child_process GTest::gtest)
  add_dependencies(editor_png_test daruriv-editor-png)
  add_test(NAME editor_png_test
    COMMAND editor_png_test $<TARGET_FILE:daruriv-editor-png> ${PROJECT_VERSION})

  # A cross build's tools run under the same emulator as the test programs.
  if(CMAKE_CROSSCOMPILING_EMULATOR)
    set_tests_properties(render_test editor_png_test PROPERTIES
      ENVIRONMENT "DARURIV_CHILD_EMULATOR=${CMAKE_CROSSCOMPILING_EMULATOR}")
  endif()
endif()

# A cross build against a build for the build machine, where one is named
# (test.sh names its Linux build): the same Turtle and the same output files.
set(DARURIV_REFERENCE_BUILD "" CACHE PATH
  "A build for the build machine whose output a cross build's tests compare with")
if(CMAKE_CROSSCOMPILING AND TEST render_test AND DARURIV_REFERENCE_BUILD)
  add_test(NAME cross_architecture_test
    COMMAND ${DARURIV_TEST_SCRIPTS}/cross_architecture_test.sh
            ${CMAKE_CROSSCOMPILING_EMULATOR} ${CMAKE_BINARY_DIR} ${DARURIV_REFERENCE_BUILD})
endif()

if(NOT WIN32 AND NOT CMAKE_CROSSCOMPILING AND DARURIV_TOOLS)
  add_test(NAME docs_pictures_test
    COMMAND ${DARURIV_TEST_SCRIPTS}/check_docs_pictures.sh ${CMAKE_BINARY_DIR}
            ${CMAKE_SOURCE_DIR})
endif()
