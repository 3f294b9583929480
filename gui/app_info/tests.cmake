# Included by gui/CMakeLists.txt: the application-information model's tests use the framework's
# test doubles; the one against the stand-in service also the remoting and the service programs (it
# skips itself when they are not built).
foreach(app_info_test app_info_model_qtest app_info_service_qtest)
  if(TARGET ${app_info_test})
    target_link_libraries(${app_info_test} PRIVATE oxa_testing)
  endif()
endforeach()
if(TARGET app_info_service_qtest AND TARGET mivo-standin-service AND TARGET mivo_remoting)
  target_link_libraries(app_info_service_qtest PRIVATE mivo_remoting)
  add_dependencies(app_info_service_qtest mivo-standin-service mivo-standin-ctl)
  target_compile_definitions(app_info_service_qtest PRIVATE
    MIVO_STANDIN_SERVICE_EXE="$<TARGET_FILE:mivo-standin-service>"
    MIVO_STANDIN_CTL_EXE="$<TARGET_FILE:mivo-standin-ctl>")
endif()
