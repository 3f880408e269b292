# The VST module, loaded through its entry point as a host loads it: the
# effect's answers, processing against the literal model, threads, the
# validator's sequences, and the window with real input.
set(vst ${CMAKE_CURRENT_LIST_DIR})

daruriv_host_test(effect_host_test ${vst}/effect_host_test.cpp)
daruriv_host_test(processing_host_test ${vst}/processing_host_test.cpp)
daruriv_host_test(concurrency_host_test ${vst}/concurrency_host_test.cpp)
target_link_libraries(processing_host_test PRIVATE Threads::Threads)
target_link_libraries(concurrency_host_test PRIVATE Threads::Threads)
if(TARGET Daruriv-sse)
  # The same comparisons through the SSE kernel, which this processor would not pick.
  add_test(NAME processing_host_test_sse
    COMMAND processing_host_test $<TARGET_FILE:Daruriv-sse>)
  add_dependencies(processing_host_test Daruriv-sse)
endif()
daruriv_host_test(validator_host_test ${vst}/validator_host_test.cpp)

# What the module exports, and how it is built.
add_test(NAME module_exports_test
  COMMAND ${CMAKE_COMMAND} -DMODULE=$<TARGET_FILE:Daruriv> -DNM=${CMAKE_NM}
          -DOBJDUMP=${CMAKE_OBJDUMP} -DWINDOWS=${WIN32} -P ${DARURIV_TEST_SCRIPTS}/check_module.cmake)
if(WIN32)
  add_test(NAME module_vector_moves_test
    COMMAND ${CMAKE_COMMAND} -DMODULE=$<TARGET_FILE:Daruriv> -DOBJDUMP=${CMAKE_OBJDUMP}
            -P ${DARURIV_TEST_SCRIPTS}/check_vector_moves.cmake)
endif()
if(CMAKE_SYSTEM_PROCESSOR STREQUAL "aarch64")
  # Every binary that processes: its NEON kernel there, and never a fused
  # multiply-add (the compiler would contract without -ffp-contract=off).
  foreach(binary Daruriv Daruriv-clap daruriv_lv2)
    if(TARGET ${binary})
      add_test(NAME no_fused_multiply_add_test_${binary}
        COMMAND ${CMAKE_COMMAND} -DMODULE=$<TARGET_FILE:${binary}> -DOBJDUMP=${CMAKE_OBJDUMP}
                -DLANES=ON -P ${DARURIV_TEST_SCRIPTS}/check_no_fused_multiply_add.cmake)
    endif()
  endforeach()
endif()

# The window in a real parent, each test on an X server of its own.
daruriv_host_test(gui_host_test ${own_display} ${vst}/gui_host_test.cpp)
target_link_libraries(gui_host_test PRIVATE gui_window)
daruriv_host_test(editor_input_host_test ${own_display} ${vst}/editor_input_host_test.cpp)
target_link_libraries(editor_input_host_test PRIVATE gui_window)
daruriv_host_test(editor_lifecycle_host_test ${own_display} ${vst}/editor_lifecycle_host_test.cpp)
target_link_libraries(editor_lifecycle_host_test PRIVATE gui_window)
if(WIN32)
  target_link_libraries(editor_lifecycle_host_test PRIVATE ole32) # the host's own COM
endif()
if(XVFB_RUN)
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
