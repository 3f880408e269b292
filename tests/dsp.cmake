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

if(CMAKE_SYSTEM_PROCESSOR STREQUAL "aarch64")
  # Every binary that processes: its NEON kernel there, and never a fused
  # multiply-add (the compiler would contract without -ffp-contract=off).
  foreach(binary Daruriv Daruriv-clap daruriv_lv2)
    if(TARGET ${binary})
      add_test(NAME no_fused_multiply_add_test_${binary}
        COMMAND ${CMAKE_COMMAND} -DMODULE=$<TARGET_FILE:${binary}> -DOBJDUMP=${CMAKE_OBJDUMP}
                -DLANES=ON -P ${CMAKE_CURRENT_SOURCE_DIR}/scripts/check_no_fused_multiply_add.cmake)
    endif()
  endforeach()

  # The instructions a frame of the kernel process picks takes, against the
  # loop of record, where the tests run under user-mode qemu: the pick must
  # count fewer. The counting program is linked at a fixed address, so that the
  # count can be held to its own code.
  add_executable(kernel_count kernel_count.cpp)
  target_link_libraries(kernel_count PRIVATE daruriv_dsp)
  target_include_directories(kernel_count PRIVATE ${CMAKE_SOURCE_DIR})
  set_target_properties(kernel_count PROPERTIES POSITION_INDEPENDENT_CODE OFF)
  target_link_options(kernel_count PRIVATE -no-pie)
  if(CMAKE_CROSSCOMPILING_EMULATOR MATCHES "qemu")
    add_test(NAME kernel_instruction_count_test
      COMMAND ${CMAKE_CURRENT_SOURCE_DIR}/scripts/count_kernel_instructions.sh
              ${CMAKE_CROSSCOMPILING_EMULATOR} ${CMAKE_OBJDUMP} $<TARGET_FILE:kernel_count> neon)
  endif()
endif()
