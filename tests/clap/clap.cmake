# Daruriv.clap through the CLAP host of the tests (clap_entry only), against
# the VST module: the factory, parameters and state, processing, and the
# window with real input.
set(clap ${CMAKE_CURRENT_LIST_DIR})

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

daruriv_clap_test(clap_host_test ${clap}/clap_host_test.cpp)
daruriv_clap_test(clap_processing_host_test ${clap}/clap_processing_host_test.cpp)
target_link_libraries(clap_processing_host_test PRIVATE Threads::Threads)

add_test(NAME clap_exports_test
  COMMAND ${CMAKE_COMMAND} -DMODULE=$<TARGET_FILE:Daruriv-clap> -DNM=${CMAKE_NM}
          -DOBJDUMP=${CMAKE_OBJDUMP} -DWINDOWS=${WIN32} -DEXPORTS=clap_entry
          -P ${DARURIV_TEST_SCRIPTS}/check_module.cmake)

# The window: the host's parent, XTest input and the pixels read back, each
# run on an X server of its own where Xvfb is at hand.
daruriv_clap_test(clap_gui_host_test ${own_display} ${clap}/clap_gui_host_test.cpp)
target_link_libraries(clap_gui_host_test PRIVATE gui_window)
if(XVFB_RUN)
  add_test(NAME clap_gui_host_test_xvfb
    COMMAND ${xvfb} $<TARGET_FILE:clap_gui_host_test> $<TARGET_FILE:Daruriv-clap>
            $<TARGET_FILE:Daruriv>)
endif()
