# What the tests share: the recording VST and CLAP hosts and their mains, a
# child process, the LV2 bundle's finder, the expected images and the host's
# parent window with a user's input; and the X servers the window tests run on.
find_package(Threads REQUIRED)
set(support ${CMAKE_CURRENT_LIST_DIR})

add_library(daruriv_hostlib STATIC ${support}/host.cpp)
target_link_libraries(daruriv_hostlib PUBLIC daruriv_loader daruriv_expected_parameters)
add_library(daruriv_testhost STATIC ${support}/host_main.cpp)
target_link_libraries(daruriv_testhost PUBLIC daruriv_hostlib GTest::gtest)

# The parameters every test expects, from the one contract table.
add_library(daruriv_expected_parameters STATIC ${support}/expected_parameters.cpp)
target_include_directories(daruriv_expected_parameters PUBLIC ${CMAKE_SOURCE_DIR})
target_compile_definitions(daruriv_expected_parameters PRIVATE
  DARURIV_PARAMETER_CONTRACT="${support}/parameters.tsv")
set(DARURIV_PARAMETER_CONTRACT ${support}/parameters.tsv)

# A program the tests run as a user runs it (POSIX only).
if(NOT WIN32)
  add_library(daruriv_child_process STATIC ${support}/child_process.cpp)
  target_include_directories(daruriv_child_process PUBLIC ${CMAKE_SOURCE_DIR})
endif()

if(WIN32)
  # The expected images come from the same bitmap files, built in as bytes;
  # unit test programs also carry them as resources for the toolkit to load.
  include(${CMAKE_SOURCE_DIR}/resources/embed.cmake)
  daruriv_embed(gui_test_bitmaps IDS 128 129 130
    FILES ${CMAKE_SOURCE_DIR}/resources/background.bmp ${CMAKE_SOURCE_DIR}/resources/knob.bmp
          ${CMAKE_SOURCE_DIR}/resources/lamp.bmp)
  set(gui_unit_resources $<TARGET_OBJECTS:daruriv_resources>)
else()
  add_library(gui_test_bitmaps INTERFACE)
  target_link_libraries(gui_test_bitmaps INTERFACE daruriv_resources)
  set(gui_unit_resources)
endif()
add_library(gui_expected STATIC ${support}/gui_expected.cpp)
target_include_directories(gui_expected PUBLIC ${CMAKE_SOURCE_DIR})
target_link_libraries(gui_expected PUBLIC gui_test_bitmaps PRIVATE daruriv_gui)
target_compile_definitions(gui_expected PRIVATE DARURIV_RESOURCE_DIR="${CMAKE_SOURCE_DIR}/resources")

# The host's parent window, the read-back of the window's pixels, and a user's
# input from the window system.
add_library(gui_window STATIC ${support}/gui_window.cpp ${support}/gui_input.cpp)
target_link_libraries(gui_window PUBLIC gui_expected daruriv_hostlib GTest::gtest Threads::Threads)
if(WIN32)
  target_link_libraries(gui_window PUBLIC gdi32 user32)
else()
  find_package(X11 REQUIRED)
  find_library(XTST_LIBRARY Xtst REQUIRED)
  target_link_libraries(gui_window PUBLIC X11::X11 ${XTST_LIBRARY})
endif()

# The window tests skip without a display. Where Xvfb is at hand each runs on
# a server of its own instead, and only so: windows of tests running side by
# side on one server would cover each other's pixels, and XTest input needs a
# server to itself. A cross build's test program runs under its emulator, on
# the server.
if(NOT WIN32)
  find_program(XVFB_RUN xvfb-run)
endif()
set(own_display)
if(XVFB_RUN)
  set(own_display NO_TEST)
  set(xvfb ${XVFB_RUN} -a -s "-screen 0 1280x1024x24" ${CMAKE_CROSSCOMPILING_EMULATOR})
endif()

# The CLAP host of the tests and its main.
if(TARGET Daruriv-clap)
  add_library(daruriv_claphost STATIC ${support}/clap_host.cpp)
  target_link_libraries(daruriv_claphost PUBLIC daruriv_loader daruriv_expected_parameters)
  target_include_directories(daruriv_claphost PUBLIC ${CMAKE_SOURCE_DIR})
  add_library(daruriv_claptest_main STATIC ${support}/clap_test_main.cpp)
  target_link_libraries(daruriv_claptest_main PUBLIC daruriv_claphost daruriv_hostlib
    GTest::gtest)
endif()
