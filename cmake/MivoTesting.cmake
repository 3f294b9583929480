# Test helpers shared by every folder: tests sit beside the code they test and run through ctest.
if(MIVO_TESTS)
  enable_testing()
  find_package(GTest REQUIRED)
  include(GoogleTest)
endif()

# mivo_add_gtest(NAME SOURCES src... LIBS lib...)
# One GoogleTest executable; its cases are discovered when ctest runs, so every case
# is its own ctest entry and they run in parallel. A parameterised case is named by the name
# generator of its INSTANTIATE_TEST_SUITE_P (oxa/testing/param_name.h), never by the printed
# bytes of its parameter, which may hold heap addresses.
function(mivo_add_gtest name)
  if(NOT MIVO_TESTS)
    return()
  endif()
  cmake_parse_arguments(T "" "" "SOURCES;LIBS" ${ARGN})
  if(NOT T_SOURCES)
    return()
  endif()
  add_executable(${name} ${T_SOURCES})
  target_link_libraries(${name} PRIVATE ${T_LIBS} GTest::gtest GTest::gmock GTest::gtest_main)
  gtest_discover_tests(${name} DISCOVERY_MODE PRE_TEST DISCOVERY_TIMEOUT 60 NO_PRETTY_VALUES)
endfunction()

# mivo_add_qtest(NAME SOURCES src... LIBS lib...)
# One QtTest executable (QTEST_MAIN in its source), run offscreen through ctest.
function(mivo_add_qtest name)
  if(NOT MIVO_TESTS)
    return()
  endif()
  cmake_parse_arguments(T "" "" "SOURCES;LIBS" ${ARGN})
  add_executable(${name} ${T_SOURCES})
  set_target_properties(${name} PROPERTIES AUTOMOC ON)
  target_link_libraries(${name} PRIVATE ${T_LIBS} Qt5::Test)
  add_test(NAME ${name} COMMAND ${name})
  set_tests_properties(${name} PROPERTIES ENVIRONMENT "QT_QPA_PLATFORM=offscreen")
endfunction()

# Every tests/*_qtest.cpp of a folder becomes a QtTest executable named after the file, linking
# LIBS: the tests of a folder share one test-support target rather than lists of tests kept by hand.
function(mivo_add_qtests_from_folder folder)
  cmake_parse_arguments(T "" "" "LIBS" ${ARGN})
  file(GLOB sources CONFIGURE_DEPENDS ${folder}/tests/*_qtest.cpp)
  foreach(src ${sources})
    get_filename_component(base ${src} NAME_WE)
    mivo_add_qtest(${base} SOURCES ${src} LIBS ${T_LIBS})
  endforeach()
endfunction()
