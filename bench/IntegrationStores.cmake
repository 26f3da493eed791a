# The contacts listing and the event creation of the integrations, against a private Evolution
# Data Server.
if(TARGET orv_app_integrations AND TARGET orv_platform_calendar)
  add_executable(orv_bench_integration_stores ${CMAKE_CURRENT_LIST_DIR}/IntegrationStoresBench.cpp
    ${PROJECT_SOURCE_DIR}/platform/calendar/tests/PrivateEds.cpp)
  target_link_libraries(orv_bench_integration_stores PRIVATE orv_app_integrations
    orv_platform_calendar orv_platform_calendar_eds benchmark::benchmark)
endif()
