# Link libraries of the tests of the backup storage and report sources: the framework's test
# doubles everywhere; the test against the stand-in service also the remoting and the service
# programs (it skips itself when they are not built).
foreach(backup_test components_info_model_qtest backup_actions_qtest backup_row_qtest
                    backup_row_empty_format_qtest backup_service_qtest)
  if(TARGET ${backup_test})
    target_link_libraries(${backup_test} PRIVATE oxa_testing)
  endif()
endforeach()
if(TARGET backup_service_qtest AND TARGET mivo-standin-service AND TARGET mivo_remoting)
  target_link_libraries(backup_service_qtest PRIVATE mivo_remoting)
  add_dependencies(backup_service_qtest mivo-standin-service mivo-standin-ctl)
  target_compile_definitions(backup_service_qtest PRIVATE
    MIVO_STANDIN_SERVICE_EXE="$<TARGET_FILE:mivo-standin-service>"
    MIVO_STANDIN_CTL_EXE="$<TARGET_FILE:mivo-standin-ctl>")
endif()
