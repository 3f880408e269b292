# The audio core: the phase runs against single steps, the loop of record
# against the literal model and every kernel against the loop of record; once
# with the core that picks the fastest kernel and once with the one that
# picks SSE.
daruriv_unit_test(phase_runs_test LIBS Threads::Threads SOURCES phase_runs_test.cpp)
daruriv_unit_test(dsp_core_test LIBS daruriv_dsp SOURCES dsp_core_test.cpp)
if(TARGET daruriv_dsp_sse)
  daruriv_unit_test(dsp_core_test_sse LIBS daruriv_dsp_sse SOURCES dsp_core_test.cpp)
  target_compile_definitions(dsp_core_test_sse PRIVATE DARURIV_EXPECT_SSE)
endif()
if(WIN32)
  add_test(NAME module_vector_moves_test
    COMMAND ${CMAKE_COMMAND} -DMODULE=$<TARGET_FILE:Daruriv> -DOBJDUMP=${CMAKE_OBJDUMP}
            -P ${CMAKE_CURRENT_SOURCE_DIR}/scripts/check_vector_moves.cmake)
endif()
