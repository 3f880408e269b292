# Across the formats: the parameters as the VST module, the CLAP plug-in, the
# LV2 Turtle and the renderer show them, against the tests' one contract.
set(formats ${CMAKE_CURRENT_LIST_DIR})
if(NOT WIN32 AND TARGET Daruriv-clap AND TARGET daruriv_lv2 AND LILV_FOUND AND DARURIV_TOOLS)
  add_executable(parameter_contract_test ${formats}/parameter_contract_test.cpp
    ${support}/lv2_bundle.cpp)
  target_include_directories(parameter_contract_test PRIVATE ${LV2_INCLUDE_DIR})
  target_link_libraries(parameter_contract_test PRIVATE daruriv_claphost daruriv_hostlib
    daruriv_child_process GTest::gtest PkgConfig::LILV ${CMAKE_DL_LIBS})
  add_dependencies(parameter_contract_test Daruriv Daruriv-clap daruriv_lv2 daruriv-render)
  add_test(NAME parameter_contract_test
    COMMAND parameter_contract_test $<TARGET_FILE:Daruriv> $<TARGET_FILE:Daruriv-clap>
            ${DARURIV_LV2_BUNDLE} $<TARGET_FILE:daruriv-render>)
  if(CMAKE_CROSSCOMPILING_EMULATOR)
    set_tests_properties(parameter_contract_test PROPERTIES
      ENVIRONMENT "DARURIV_CHILD_EMULATOR=${CMAKE_CROSSCOMPILING_EMULATOR}")
  endif()
endif()
