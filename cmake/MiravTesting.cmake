# mirav_add_test(NAME LABEL label SOURCES a.cpp b.cpp [LIBS x y])
# One GoogleTest executable per call, registered with CTest under its layer's label,
# so `ctest -L engine` runs one group. Its main (tests/support/TestMain.cpp) gives each test
# process a directory of its own as TMPDIR. Shared fixtures are the libraries of tests/support.
find_package(GTest QUIET)

# Where the tests find the source tree, the built content and the fixtures.
function(mirav_test_paths target)
  target_compile_definitions(${target} PRIVATE
    MIRAV_SOURCE_DIR="${CMAKE_SOURCE_DIR}"
    MIRAV_CONTENT_DIR="${MIRAV_CONTENT_OUTPUT}"
    MIRAV_TEST_FIXTURES="${CMAKE_SOURCE_DIR}/tests/fixtures")
endfunction()

function(mirav_add_test name)
  cmake_parse_arguments(T "" "LABEL" "SOURCES;LIBS" ${ARGN})
  add_executable(${name} ${T_SOURCES})
  target_link_libraries(${name} PRIVATE ${T_LIBS} GTest::gtest GTest::gmock mirav_test_main)
  mirav_test_paths(${name})
  include(GoogleTest)
  # Parameterised cases are named by their generator (or index), never by their bytes.
  gtest_discover_tests(${name} NO_PRETTY_VALUES PROPERTIES LABELS ${T_LABEL} DISCOVERY_TIMEOUT 60)
endfunction()
