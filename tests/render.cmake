# daruriv-render, run as a subprocess against the built module, and the
# editor picture tool.
if(NOT WIN32 AND DARURIV_TOOLS AND EXISTS ${CMAKE_SOURCE_DIR}/tools/render/CMakeLists.txt)
  find_package(PkgConfig REQUIRED)
  pkg_check_modules(SNDFILE REQUIRED IMPORTED_TARGET sndfile)
  add_executable(render_test render_test.cpp child_process.cpp)
  target_include_directories(render_test PRIVATE ${CMAKE_SOURCE_DIR})
  target_link_libraries(render_test PRIVATE GTest::gtest PkgConfig::SNDFILE)
  add_dependencies(render_test daruriv-render Daruriv)
  add_test(NAME render_test
    COMMAND render_test $<TARGET_FILE:daruriv-render> $<TARGET_FILE:Daruriv> ${PROJECT_VERSION})
endif()

# daruriv-editor-png, run as a subprocess.
if(NOT WIN32 AND DARURIV_TOOLS)
  add_executable(editor_png_test editor_png_test.cpp child_process.cpp)
  target_include_directories(editor_png_test PRIVATE ${CMAKE_SOURCE_DIR})
  target_link_libraries(editor_png_test PRIVATE GTest::gtest)
  add_dependencies(editor_png_test daruriv-editor-png)
  add_test(NAME editor_png_test
    COMMAND editor_png_test $<TARGET_FILE:daruriv-editor-png> ${PROJECT_VERSION})
endif()

# The README's pictures, drawn by the renderer and daruriv-editor-png.
if(NOT WIN32 AND DARURIV_TOOLS AND EXISTS ${CMAKE_SOURCE_DIR}/tools/render/CMakeLists.txt)
  add_test(NAME docs_pictures_test
    COMMAND ${CMAKE_CURRENT_SOURCE_DIR}/scripts/check_docs_pictures.sh ${CMAKE_BINARY_DIR}
            ${CMAKE_SOURCE_DIR})
endif()
