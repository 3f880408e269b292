# The committed panel bitmaps, checked with the module's own BMP reader.
daruriv_unit_test(artwork_test SOURCES artwork_test.cpp ${CMAKE_SOURCE_DIR}/gui/bmp.cpp)
target_compile_definitions(artwork_test PRIVATE
  DARURIV_RESOURCE_DIR="${CMAKE_SOURCE_DIR}/resources")
