# A GoogleTest executable whose tests are registered with a label.
function(_zv_add_gtest name label)
  cmake_parse_arguments(ARG "" "" "SOURCES;LIBS" ${ARGN})
  add_executable(${name} ${ARG_SOURCES})
  set_target_properties(${name} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/test-bin)
  target_link_libraries(${name} PRIVATE ${ARG_LIBS} GTest::gtest GTest::gmock GTest::gtest_main)
  # Test names start with the executable's name, so `ctest -R <executable>` selects its tests.
  gtest_discover_tests(${name}
    DISCOVERY_MODE PRE_TEST
    TEST_PREFIX "${name}."
    PROPERTIES LABELS ${label}
    ENVIRONMENT "ZV_BIN_DIR=${CMAKE_BINARY_DIR}/bin;ZV_SOURCE_DIR=${CMAKE_SOURCE_DIR}")
endfunction()

# Every unit-test executable, so that a build can make just those (`--target zv_unit_tests`).
add_custom_target(zv_unit_tests)

# zv_add_unit_test(NAME SOURCES a.cpp b.cpp LIBS lib1 lib2)
# Deterministic tests (labelled "unit"), run twice by `make test`: plain and under the sanitizers.
function(zv_add_unit_test name)
  _zv_add_gtest(${name} unit ${ARGN})
  add_dependencies(zv_unit_tests ${name})
endfunction()

# zv_add_system_test(NAME SOURCES a.cpp LIBS ...): a whole-system test that starts real programs
# of the suite (labelled "system"; `make test` runs these in the plain build only).
function(zv_add_system_test name)
  _zv_add_gtest(${name} system ${ARGN})
endfunction()

# zv_add_fuzz_target(NAME SOURCES a.cpp LIBS ...): a libFuzzer target (only with -DZV_FUZZ=ON and
# clang). `make fuzz` builds them all and runs each for a while.
function(zv_add_fuzz_target name)
  if(NOT ZV_FUZZ)
    return()
  endif()
  cmake_parse_arguments(ARG "" "" "SOURCES;LIBS" ${ARGN})
  add_executable(${name} ${ARG_SOURCES})
  set_target_properties(${name} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/fuzz-bin)
  target_link_libraries(${name} PRIVATE ${ARG_LIBS})
  target_link_options(${name} PRIVATE -fsanitize=fuzzer)
endfunction()
