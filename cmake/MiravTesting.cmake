# mirav_add_test(NAME LABEL label SOURCES a.cpp b.cpp [LIBS x y])
# One GoogleTest executable per call, registered with CTest under its layer's label,
# so `ctest -L engine` runs one group. Its main (tests/support/TestMain.cpp) gives each test
# process a directory of its own as TMPDIR.
find_package(GTest QUIET)

function(mirav_add_test name)
  cmake_parse_arguments(T "" "LABEL" "SOURCES;LIBS" ${ARGN})
  add_executable(${name} ${T_SOURCES})
  target_link_libraries(${name} PRIVATE ${T_LIBS} GTest::gtest GTest::gmock mirav_test_main)
  target_compile_definitions(${name} PRIVATE
    MIRAV_SOURCE_DIR="${CMAKE_SOURCE_DIR}"
    MIRAV_CONTENT_DIR="${MIRAV_CONTENT_OUTPUT}"
    MIRAV_TEST_FIXTURES="${CMAKE_SOURCE_DIR}/tests/fixtures")
  include(GoogleTest)
  gtest_discover_tests(${name} PROPERTIES LABELS ${T_LABEL} DISCOVERY_TIMEOUT 60)
endfunction()
