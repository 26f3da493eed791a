# Read by ctest after the discovered tests of orv_app_shell_views_tests: a headless GNOME Shell
# with software rendering, its portal and the application take most of two cores, so the GNOME
# tests take turns (ctest holds the waiting one back without counting the wait against its
# time) and get a bound for a loaded machine.
file(GLOB discovered "${CMAKE_CURRENT_LIST_DIR}/orv_app_shell_views_tests*_tests.cmake")
foreach(list IN LISTS discovered)
  file(STRINGS "${list}" lines REGEX "^add_test\\(\\[=\\[GnomeTakeTest\\.")
  foreach(line IN LISTS lines)
    string(REGEX MATCH "GnomeTakeTest\\.[A-Za-z0-9_]+" name "${line}")
    set_tests_properties("${name}" PROPERTIES RESOURCE_LOCK headless-gnome TIMEOUT 420)
  endforeach()
endforeach()
