# Read by ctest after the discovered tests of orv_app_shell_views_tests: a headless GNOME Shell
# with software rendering, its portal and the application take most of two cores, so the GNOME
# tests take turns (ctest holds the waiting one back without counting the wait against its
# time) and get a bound for a loaded machine.
# The tests on whole desktops take from ten seconds to a minute each, and the GNOME ones one after
# another: they start first (a higher cost), so that on two cores the short tests fill the other
# place instead of a run of them waiting at the end (ctest's own timings take over from the second
# run on). They take turns on one lock, whatever the cores, and each counts as three of ctest's
# places (scripts/test.sh runs two more than the cores): on two cores a desktop shares the
# machine with one short test at a time, never with another desktop (with three short tests
# beside it, a KWin run lost a press: the application, unoptimised in this build, fell a second
# behind the keys).
file(GLOB discovered "${CMAKE_CURRENT_LIST_DIR}/orv_app_shell_views_tests*_tests.cmake")
foreach(list IN LISTS discovered)
  file(STRINGS "${list}" lines
       REGEX "^add_test\\(\\[=\\[(GnomeTakeTest|WaylandKeysTest|WaylandPaste[A-Za-z]*|ScreenRoutesDesktopTest)\\.")
  foreach(line IN LISTS lines)
    string(REGEX MATCH "[A-Za-z]+\\.[A-Za-z0-9_]+" name "${line}")
    if(name MATCHES "^GnomeTakeTest\\.")
      set_tests_properties("${name}" PROPERTIES RESOURCE_LOCK whole-desktop TIMEOUT 420 COST 100
                                                  PROCESSORS 3)
    else()
      set_tests_properties("${name}" PROPERTIES RESOURCE_LOCK whole-desktop COST 50 PROCESSORS 3)
    endif()
  endforeach()
endforeach()
