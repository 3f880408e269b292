# Editor and toolkit tests: headless pixel tests of linked pieces, and a
# host-level test that opens the window in a real parent.
if(WIN32)
  # The expected images come from the same bitmap files, built in as bytes;
  # unit test programs also carry them as resources for the toolkit to load.
  set(gui_test_bitmaps_src ${CMAKE_CURRENT_BINARY_DIR}/gui_test_bitmaps.cpp)
  set(gui_test_bitmap_files ${CMAKE_SOURCE_DIR}/resources/background.bmp
      ${CMAKE_SOURCE_DIR}/resources/knob.bmp ${CMAKE_SOURCE_DIR}/resources/lamp.bmp)
  add_custom_command(OUTPUT ${gui_test_bitmaps_src}
    COMMAND ${CMAKE_COMMAND} -DOUT=${gui_test_bitmaps_src} "-DIDS=128;129;130"
            "-DFILES=${gui_test_bitmap_files}" -P ${CMAKE_SOURCE_DIR}/resources/embed.cmake
    DEPENDS ${CMAKE_SOURCE_DIR}/resources/embed.cmake ${gui_test_bitmap_files} VERBATIM)
  add_library(gui_test_bitmaps STATIC ${gui_test_bitmaps_src})
  target_include_directories(gui_test_bitmaps PUBLIC ${CMAKE_SOURCE_DIR}/resources)
  set(gui_unit_resources $<TARGET_OBJECTS:daruriv_resources>)
else()
  add_library(gui_test_bitmaps INTERFACE)
  target_link_libraries(gui_test_bitmaps INTERFACE daruriv_resources)
  set(gui_unit_resources)
endif()
add_library(gui_expected STATIC gui_expected.cpp)
target_include_directories(gui_expected PUBLIC ${CMAKE_SOURCE_DIR})
target_link_libraries(gui_expected PUBLIC gui_test_bitmaps)

# The host's parent window, the read-back of the window's pixels, and a user's
# input from the window system.
find_package(Threads REQUIRED)
add_library(gui_window STATIC gui_window.cpp gui_input.cpp)
target_link_libraries(gui_window PUBLIC gui_expected daruriv_hostlib GTest::gtest Threads::Threads)
if(WIN32)
  target_link_libraries(gui_window PUBLIC gdi32 user32)
else()
  find_package(X11 REQUIRED)
  find_library(XTST_LIBRARY Xtst REQUIRED)
  target_link_libraries(gui_window PUBLIC X11::X11 ${XTST_LIBRARY})
endif()

daruriv_unit_test(gui_toolkit_test LIBS daruriv_gui
  SOURCES gui_toolkit_test.cpp ${gui_unit_resources})
daruriv_unit_test(editor_headless_test LIBS daruriv_core gui_expected
  SOURCES editor_headless_test.cpp ${gui_unit_resources})

# The host tests skip without a display. Where Xvfb is at hand each runs on a
# server of its own instead, and only so: windows of tests running side by
# side on one server would cover each other's pixels, and XTest input needs a
# server to itself.
if(NOT WIN32)
  find_program(XVFB_RUN xvfb-run)
endif()
set(own_display)
if(XVFB_RUN)
  set(own_display NO_TEST)
endif()
daruriv_host_test(gui_host_test ${own_display} gui_host_test.cpp)
target_link_libraries(gui_host_test PRIVATE gui_window)
daruriv_host_test(editor_input_host_test ${own_display} editor_input_host_test.cpp)
target_link_libraries(editor_input_host_test PRIVATE gui_window)
daruriv_host_test(editor_lifecycle_host_test ${own_display} editor_lifecycle_host_test.cpp)
target_link_libraries(editor_lifecycle_host_test PRIVATE gui_window)
if(WIN32)
  target_link_libraries(editor_lifecycle_host_test PRIVATE ole32) # the host's own COM
endif()
if(NOT WIN32)
  if(XVFB_RUN)
    # A cross build's test program runs under its emulator, on the server.
    set(xvfb ${XVFB_RUN} -a -s "-screen 0 1024x768x24" ${CMAKE_CROSSCOMPILING_EMULATOR})
    add_test(NAME gui_host_test_xvfb
      COMMAND ${xvfb} $<TARGET_FILE:gui_host_test> $<TARGET_FILE:Daruriv>)
    add_test(NAME editor_lifecycle_host_test_xvfb
      COMMAND ${xvfb} $<TARGET_FILE:editor_lifecycle_host_test> $<TARGET_FILE:Daruriv>)
    add_test(NAME editor_lifecycle_concurrency_xvfb
      COMMAND ${xvfb} $<TARGET_FILE:editor_lifecycle_host_test> --gtest_filter=*Thread*
              $<TARGET_FILE:Daruriv>)
    add_test(NAME editor_input_host_test_xvfb
      COMMAND ${xvfb} $<TARGET_FILE:editor_input_host_test> $<TARGET_FILE:Daruriv>)
    # The drag with automation from another thread, for the ThreadSanitizer run.
    add_test(NAME editor_input_concurrency_xvfb
      COMMAND ${xvfb} $<TARGET_FILE:editor_input_host_test> --gtest_filter=*Concurrency*
              $<TARGET_FILE:Daruriv>)
    set_tests_properties(editor_input_concurrency_xvfb PROPERTIES ENVIRONMENT
      "TSAN_OPTIONS=halt_on_error=1 second_deadlock_stack=1")
  endif()
endif()

daruriv_unit_test(editor_concurrency_test LIBS daruriv_core gui_expected Threads::Threads
  SOURCES editor_concurrency_test.cpp ${gui_unit_resources})
