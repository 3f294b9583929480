# Included by gui/CMakeLists.txt: the pop-up model's tests use the framework's test doubles.
foreach(popups_test popups_model_qtest)
  if(TARGET ${popups_test})
    target_link_libraries(${popups_test} PRIVATE oxa_testing)
  endif()
endforeach()
