# Included by gui/CMakeLists.txt: the pop-up model's tests use the framework's test doubles; the memory benchmark.
foreach(popups_test popups_model_qtest)
  if(TARGET ${popups_test})
    target_link_libraries(${popups_test} PRIVATE oxa_testing)
  endif()
endforeach()

# The memory a burst of threat events costs the model: a timed program printing its figures, built
# by the normal build and run by hand (not a test).
add_executable(popups_memory_bench ${CMAKE_CURRENT_LIST_DIR}/bench/popups_memory_bench.cpp)
target_link_libraries(popups_memory_bench PRIVATE gui_app)
