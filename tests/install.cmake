# An install and its uninstall, in a throw-away root.
if(NOT CMAKE_CROSSCOMPILING AND TARGET daruriv_lv2)
  add_test(NAME uninstall_test
    COMMAND ${CMAKE_CURRENT_SOURCE_DIR}/install/uninstall_test.sh ${CMAKE_BINARY_DIR}
            ${CMAKE_SOURCE_DIR})
  set_tests_properties(uninstall_test PROPERTIES SKIP_RETURN_CODE 77)
endif()
