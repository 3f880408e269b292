# The audio core: the phase runs against single steps, and the core against
# the literal model with each kernel.
daruriv_unit_test(phase_runs_test LIBS Threads::Threads SOURCES phase_runs_test.cpp)
daruriv_unit_test(dsp_core_test LIBS daruriv_dsp SOURCES dsp_core_test.cpp)
if(TARGET daruriv_dsp_sse)
  daruriv_unit_test(dsp_core_test_sse LIBS daruriv_dsp_sse SOURCES dsp_core_test.cpp)
endif()
