# Unit tests: pieces of the plug-in linked into the test program.
set(unit ${CMAKE_CURRENT_LIST_DIR})

# The audio core: the phase runs against single steps, the loop of record
# against the literal model and every kernel against the loop of record; once
# with the core that picks the fastest kernel and once with the one that
# picks SSE.
daruriv_unit_test(phase_runs_test LIBS Threads::Threads SOURCES ${unit}/phase_runs_test.cpp)
daruriv_unit_test(dsp_core_test LIBS daruriv_dsp SOURCES ${unit}/dsp_core_test.cpp)
if(TARGET daruriv_dsp_sse)
  daruriv_unit_test(dsp_core_test_sse LIBS daruriv_dsp_sse SOURCES ${unit}/dsp_core_test.cpp)
  target_compile_definitions(dsp_core_test_sse PRIVATE DARURIV_EXPECT_SSE)
endif()

if(CMAKE_SYSTEM_PROCESSOR STREQUAL "aarch64")
  # The instructions a frame of the kernel process picks takes, against the
  # loop of record, where the tests run under user-mode qemu: the pick must
  # count fewer. The counting program is linked at a fixed address, so that the
  # count can be held to its own code.
  add_executable(kernel_count ${unit}/kernel_count.cpp)
  target_link_libraries(kernel_count PRIVATE daruriv_dsp)
  target_include_directories(kernel_count PRIVATE ${CMAKE_SOURCE_DIR})
  set_target_properties(kernel_count PROPERTIES POSITION_INDEPENDENT_CODE OFF)
  target_link_options(kernel_count PRIVATE -no-pie)
  if(CMAKE_CROSSCOMPILING_EMULATOR MATCHES "qemu")
    add_test(NAME kernel_instruction_count_test
      COMMAND ${DARURIV_TEST_SCRIPTS}/count_kernel_instructions.sh
              ${CMAKE_CROSSCOMPILING_EMULATOR} ${CMAKE_OBJDUMP} $<TARGET_FILE:kernel_count> neon)
  endif()
endif()

# The VST value texts.
daruriv_unit_test(value_text_test LIBS daruriv_vst SOURCES ${unit}/value_text_test.cpp)

# The toolkit and the editor, headless: pixels of linked pieces.
daruriv_unit_test(gui_toolkit_test LIBS daruriv_gui
  SOURCES ${unit}/gui_toolkit_test.cpp ${gui_unit_resources})
daruriv_unit_test(scaled_bitmaps_test LIBS daruriv_gui
  SOURCES ${unit}/scaled_bitmaps_test.cpp ${gui_unit_resources})
daruriv_unit_test(editor_headless_test LIBS daruriv_core gui_expected
  SOURCES ${unit}/editor_headless_test.cpp ${gui_unit_resources})
daruriv_unit_test(editor_concurrency_test LIBS daruriv_core gui_expected Threads::Threads
  SOURCES ${unit}/editor_concurrency_test.cpp ${gui_unit_resources})

# The committed panel bitmaps, checked with the module's own BMP reader, and
# against what the generator draws where it is built.
daruriv_unit_test(artwork_test SOURCES ${unit}/artwork_test.cpp ${CMAKE_SOURCE_DIR}/gui/bmp.cpp)
target_compile_definitions(artwork_test PRIVATE
  DARURIV_RESOURCE_DIR="${CMAKE_SOURCE_DIR}/resources")
if(TARGET daruriv-artwork)
  target_link_libraries(artwork_test PRIVATE daruriv_child_process)
  add_dependencies(artwork_test daruriv-artwork)
  target_compile_definitions(artwork_test PRIVATE
    DARURIV_ARTWORK_TOOL="$<TARGET_FILE:daruriv-artwork>")
endif()

# The packed format of the larger bitmaps, on the committed files and on
# damaged input.
daruriv_unit_test(packed_pixels_test SOURCES ${unit}/packed_pixels_test.cpp
  ${CMAKE_SOURCE_DIR}/gui/packed_pixels.cpp ${CMAKE_SOURCE_DIR}/gui/bmp.cpp)
target_compile_definitions(packed_pixels_test PRIVATE
  DARURIV_RESOURCE_DIR="${CMAKE_SOURCE_DIR}/resources")

# The queue of the CLAP window's edits, alone.
daruriv_unit_test(edit_queue_test SOURCES ${unit}/edit_queue_test.cpp)

# The panel at each scale, headless.
daruriv_unit_test(panel_scale_test LIBS daruriv_panel gui_window
  SOURCES ${unit}/panel_scale_test.cpp ${gui_unit_resources})
