# Test helpers shared by every folder: tests sit beside the code they test and run through ctest.
if(MIVO_TESTS)
  enable_testing()
  find_package(GTest REQUIRED)
  include(GoogleTest)
endif()

# mivo_add_gtest(NAME SOURCES src... LIBS lib...)
# One GoogleTest executable; its cases are discovered when ctest runs, so every case
# is its own ctest entry and they run in parallel.
function(mivo_add_gtest name)
  if(NOT MIVO_TESTS)
    return()
  endif()
  cmake_parse_arguments(T "" "" "SOURCES;LIBS" ${ARGN})
  add_executable(${name} ${T_SOURCES})
  target_link_libraries(${name} PRIVATE ${T_LIBS} GTest::gtest GTest::gmock GTest::gtest_main)
  gtest_discover_tests(${name} DISCOVERY_MODE PRE_TEST DISCOVERY_TIMEOUT 60)
endfunction()
