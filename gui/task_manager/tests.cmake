# Included by gui/CMakeLists.txt: the task-manager client's tests use the framework's test doubles;
# the one against the stand-in service also the remoting and the service's executables.
foreach(task_test tasklist_actions_qtest task_records_qtest tasklist_service_qtest protection_state_info_qtest)
  if(TARGET ${task_test})
    target_link_libraries(${task_test} PRIVATE oxa_testing)
  endif()
endforeach()
if(TARGET tasklist_service_qtest AND TARGET mivo-standin-service AND TARGET mivo_remoting)
  target_link_libraries(tasklist_service_qtest PRIVATE mivo_remoting)
  add_dependencies(tasklist_service_qtest mivo-standin-service mivo-standin-ctl)
  target_compile_definitions(tasklist_service_qtest PRIVATE
    MIVO_STANDIN_SERVICE_EXE="$<TARGET_FILE:mivo-standin-service>"
    MIVO_STANDIN_CTL_EXE="$<TARGET_FILE:mivo-standin-ctl>")
endif()
