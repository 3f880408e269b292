# Daruriv.clap through a CLAP host of our own (clap_entry only), against the
# VST module; and, where they are at hand, the clap-info inspector and the
# CLAP reference host.
add_library(daruriv_claphost STATIC clap_host.cpp)
target_link_libraries(daruriv_claphost PUBLIC daruriv_loader)
target_include_directories(daruriv_claphost PUBLIC ${CMAKE_SOURCE_DIR})

add_library(daruriv_claptest_main STATIC clap_test_main.cpp)
target_link_libraries(daruriv_claptest_main PUBLIC daruriv_claphost daruriv_hostlib GTest::gtest)

# daruriv_clap_test(name [NO_TEST] src...): run with the .clap and the VST
# module; NO_TEST where the caller runs it in a way of its own.
function(daruriv_clap_test name)
  cmake_parse_arguments(arg "NO_TEST" "" "" ${ARGN})
  add_executable(${name} ${arg_UNPARSED_ARGUMENTS})
  target_link_libraries(${name} PRIVATE daruriv_claptest_main)
  target_link_options(${name} PRIVATE ${DARURIV_TEST_LINK_FLAGS})
  target_compile_definitions(${name} PRIVATE DARURIV_VERSION="${PROJECT_VERSION}")
  add_dependencies(${name} Daruriv Daruriv-clap)
  if(NOT arg_NO_TEST)
    add_test(NAME ${name} COMMAND ${name} $<TARGET_FILE:Daruriv-clap> $<TARGET_FILE:Daruriv>)
  endif()
endfunction()

daruriv_clap_test(clap_host_test clap_host_test.cpp)
daruriv_clap_test(clap_processing_host_test clap_processing_host_test.cpp)
find_package(Threads REQUIRED)
target_link_libraries(clap_processing_host_test PRIVATE Threads::Threads)

# clap-info and the reference host come with the shared tools, beside the
# repository; the tests skip where they are missing.
set(DARURIV_SHARED_TOOLS ${CMAKE_SOURCE_DIR}/../shared/tools CACHE PATH
  "Folder of the shared test tools (clap-info, clap-host)")
# Both load the plug-in into programs of their own, which a sanitized build
# of it cannot be loaded into, nor a cross build's.
if(CMAKE_CXX_FLAGS MATCHES "-fsanitize" OR CMAKE_CROSSCOMPILING)
  set(clap_tools_usable OFF)
else()
  set(clap_tools_usable ON)
endif()
if(NOT WIN32 AND clap_tools_usable)
  add_test(NAME clap_info_test
    COMMAND ${CMAKE_COMMAND} -DCLAP_INFO=${DARURIV_SHARED_TOOLS}/clap-info/clap-info
            -DPLUGIN=$<TARGET_FILE:Daruriv-clap> -DVERSION=${PROJECT_VERSION}
            -P ${CMAKE_CURRENT_SOURCE_DIR}/scripts/check_clap_info.cmake)
  set_tests_properties(clap_info_test PROPERTIES SKIP_REGULAR_EXPRESSION "SKIPPED:")
endif()

add_test(NAME clap_exports_test
  COMMAND ${CMAKE_COMMAND} -DMODULE=$<TARGET_FILE:Daruriv-clap> -DNM=${CMAKE_NM}
          -DOBJDUMP=${CMAKE_OBJDUMP} -DWINDOWS=${WIN32} -DEXPORTS=clap_entry
          -P ${CMAKE_CURRENT_SOURCE_DIR}/scripts/check_module.cmake)

# In the CLAP reference host with audio through JACK (its own display and
# server); skipped where the host or its runtime packages are missing.
# (daruriv-editor-png draws what the window should show; it comes with the tools.)
if(NOT WIN32 AND clap_tools_usable AND DARURIV_TOOLS)
  add_test(NAME clap_reference_host_test
    COMMAND ${CMAKE_CURRENT_SOURCE_DIR}/clap_host/clap_host_test.sh ${DARURIV_SHARED_TOOLS}
            $<TARGET_FILE:Daruriv-clap> $<TARGET_FILE:daruriv-editor-png>)
  set_tests_properties(clap_reference_host_test PROPERTIES SKIP_RETURN_CODE 77 TIMEOUT 120)
endif()

# The window: the host's parent, XTest input and the pixels read back, each
# run on an X server of its own where Xvfb is at hand.
daruriv_clap_test(clap_gui_host_test ${own_display} clap_gui_host_test.cpp)
target_link_libraries(clap_gui_host_test PRIVATE gui_window)
if(NOT WIN32 AND XVFB_RUN)
  add_test(NAME clap_gui_host_test_xvfb
    COMMAND ${xvfb} $<TARGET_FILE:clap_gui_host_test> $<TARGET_FILE:Daruriv-clap>
            $<TARGET_FILE:Daruriv>)
endif()

# The queue of the window's edits, alone.
daruriv_unit_test(edit_queue_test SOURCES edit_queue_test.cpp)
