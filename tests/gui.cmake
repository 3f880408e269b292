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

daruriv_unit_test(gui_toolkit_test LIBS daruriv_gui
  SOURCES gui_toolkit_test.cpp ${gui_unit_resources})
daruriv_unit_test(editor_headless_test LIBS daruriv_core gui_expected
  SOURCES editor_headless_test.cpp ${gui_unit_resources})

daruriv_host_test(gui_host_test gui_host_test.cpp)
target_link_libraries(gui_host_test PRIVATE gui_expected)
if(WIN32)
  target_link_libraries(gui_host_test PRIVATE gdi32 user32)
else()
  find_package(X11 REQUIRED)
  target_link_libraries(gui_host_test PRIVATE X11::X11)
endif()
if(NOT WIN32)
  # The host test skips without a display; where Xvfb is at hand it also runs
  # on a server of its own, so the window is always exercised.
  find_program(XVFB_RUN xvfb-run)
  if(XVFB_RUN)
    add_test(NAME gui_host_test_xvfb
      COMMAND ${XVFB_RUN} -a -s "-screen 0 1024x768x24" $<TARGET_FILE:gui_host_test>
              $<TARGET_FILE:Daruriv>)
  endif()
endif()

find_package(Threads REQUIRED)
daruriv_unit_test(editor_concurrency_test LIBS daruriv_core gui_expected Threads::Threads
  SOURCES editor_concurrency_test.cpp ${gui_unit_resources})
