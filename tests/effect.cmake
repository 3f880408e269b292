daruriv_host_test(effect_host_test effect_host_test.cpp)
daruriv_unit_test(value_text_test LIBS daruriv_vst SOURCES value_text_test.cpp)
daruriv_host_test(processing_host_test processing_host_test.cpp)
daruriv_host_test(concurrency_host_test concurrency_host_test.cpp)
find_package(Threads REQUIRED)
target_link_libraries(processing_host_test PRIVATE Threads::Threads)
target_link_libraries(concurrency_host_test PRIVATE Threads::Threads)
add_test(NAME module_exports_test
  COMMAND ${CMAKE_COMMAND} -DMODULE=$<TARGET_FILE:Daruriv> -DNM=${CMAKE_NM}
          -DOBJDUMP=${CMAKE_OBJDUMP} -DWINDOWS=${WIN32} -P ${CMAKE_CURRENT_SOURCE_DIR}/scripts/check_module.cmake)
if(TARGET Daruriv-sse)
  # The same comparisons through the SSE kernel, which this processor would not pick.
  add_test(NAME processing_host_test_sse
    COMMAND processing_host_test $<TARGET_FILE:Daruriv-sse>)
  add_dependencies(processing_host_test Daruriv-sse)
endif()
daruriv_unit_test(phase_runs_test LIBS Threads::Threads SOURCES phase_runs_test.cpp)
