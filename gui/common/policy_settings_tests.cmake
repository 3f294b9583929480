# Included by gui/CMakeLists.txt: the tests of the policy queries and the application-settings
# calls use the framework's test doubles; the one against the stand-in service also the remoting's
# connection factory and the service's executables.
foreach(policy_settings_test policy_queries_qtest app_settings_qtest policy_settings_service_qtest)
  if(TARGET ${policy_settings_test})
    target_link_libraries(${policy_settings_test} PRIVATE oxa_testing)
  endif()
endforeach()
if(TARGET policy_settings_service_qtest AND TARGET mivo-standin-service AND TARGET mivo_remoting)
  target_link_libraries(policy_settings_service_qtest PRIVATE mivo_remoting)
  add_dependencies(policy_settings_service_qtest mivo-standin-service mivo-standin-ctl)
  target_compile_definitions(policy_settings_service_qtest PRIVATE
    MIVO_STANDIN_SERVICE_EXE="$<TARGET_FILE:mivo-standin-service>"
    MIVO_STANDIN_CTL_EXE="$<TARGET_FILE:mivo-standin-ctl>")
endif()
