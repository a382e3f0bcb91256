include(GoogleTest)

# suite_add_tests(<target> SOURCES <files...> LIBS <libraries...>)
# Builds one GoogleTest binary and registers its tests with CTest. Every test runs
# with the offscreen Qt platform, so window code is exercised without a display.
function(suite_add_tests target)
  cmake_parse_arguments(ARG "" "" "SOURCES;LIBS" ${ARGN})
  add_executable(${target} ${ARG_SOURCES})
  set_target_properties(${target} PROPERTIES RUNTIME_OUTPUT_DIRECTORY "${CMAKE_BINARY_DIR}/tests")
  target_link_libraries(${target} PRIVATE ${ARG_LIBS} GTest::gtest GTest::gmock)
  # Only one variable goes through CTest: gtest_discover_tests flattens a list of them. The
  # sanitizer defaults (leak suppressions for the system's font libraries) are built into the
  # test binaries by tests/support instead.
  gtest_discover_tests(${target}
    DISCOVERY_MODE PRE_TEST
    TEST_PREFIX "${target}."
    PROPERTIES ENVIRONMENT "QT_QPA_PLATFORM=offscreen")
endfunction()
