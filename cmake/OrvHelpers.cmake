# orv_library(NAME <target> [DEPS ...] [PARTS ...] [QT])
# Builds every *.cpp of the calling folder (main.cpp and the PARTS' files excepted) into one
# library; a folder with no sources yet gives an INTERFACE library so that dependants link already.
# Tests: every tests/*.cpp becomes one GoogleTest executable <target>_tests.
# Heavy headers nearly every file includes, compiled once per target.
set(ORV_PCH_HEADERS <nlohmann/json.hpp> <string> <vector> <map> <optional> <functional> <memory>
    <chrono> <mutex>)

# Writes `content` to `path` unless it already holds it (so a reconfigure recompiles nothing).
function(orv_write_if_changed path content)
  if(EXISTS ${path})
    file(READ ${path} old)
    if(old STREQUAL content)
      return()
    endif()
  endif()
  file(WRITE ${path} "${content}")
endfunction()

# orv_batched(<out-var> <target> <sources...>): the sources to compile for <target>. With
# ORV_UNITY they are batch files that include the given sources, plus the headers of their
# folders so that AUTOMOC still finds the classes it must process.
function(orv_batched out target)
  set(srcs ${ARGN})
  list(LENGTH srcs count)
  if(NOT ORV_UNITY OR count LESS 2)
    set(${out} ${srcs} PARENT_SCOPE)
    return()
  endif()
  set(result)
  set(dirs)
  set(alone)
  foreach(src IN LISTS srcs)
    # X11's and GLib's headers define macros (Status, Bool, None, signals) that break Qt's and
    # ours when they meet in one batch; such files compile on their own.
    file(STRINGS ${src} clashing REGEX "#include <(X11|xcb|glib|gio|libsecret|atspi|dbus)")
    if(clashing)
      list(APPEND alone ${src})
      get_filename_component(dir ${src} DIRECTORY)
      list(APPEND dirs ${dir})
    endif()
  endforeach()
  if(alone)
    list(REMOVE_ITEM srcs ${alone})
    list(APPEND result ${alone})
  endif()
  set(content "")
  set(inBatch 0)
  set(batch 0)
  foreach(src IN LISTS srcs)
    file(RELATIVE_PATH rel ${PROJECT_SOURCE_DIR} ${src})
    string(APPEND content "#include \"${rel}\"\n")
    get_filename_component(dir ${src} DIRECTORY)
    list(APPEND dirs ${dir})
    math(EXPR inBatch "${inBatch} + 1")
    if(inBatch EQUAL ORV_UNITY_BATCH)
      set(file ${CMAKE_CURRENT_BINARY_DIR}/batches/${target}_${batch}.cpp)
      orv_write_if_changed(${file} "${content}")
      list(APPEND result ${file})
      set(content "")
      set(inBatch 0)
      math(EXPR batch "${batch} + 1")
    endif()
  endforeach()
  if(inBatch GREATER 0)
    set(file ${CMAKE_CURRENT_BINARY_DIR}/batches/${target}_${batch}.cpp)
    orv_write_if_changed(${file} "${content}")
    list(APPEND result ${file})
  endif()
  list(REMOVE_DUPLICATES dirs)
  foreach(dir IN LISTS dirs)
    file(GLOB headers CONFIGURE_DEPENDS ${dir}/*.h)
    list(APPEND result ${headers})
  endforeach()
  set(${out} ${result} PARENT_SCOPE)
endfunction()

function(orv_library)
  cmake_parse_arguments(ARG "QT" "NAME" "DEPS;TEST_DEPS;PARTS;APART" ${ARGN})
  list(APPEND ARG_DEPS ${ARG_PARTS})
  # APART: files of the folder that a module holds (orv_feature_module): left out of the
  # library like PARTS, but linked into the folder's tests only.
  list(APPEND ARG_TEST_DEPS ${ARG_APART})
  # Our own libraries not defined yet (a folder listed later in ORV_FOLDERS: two folders that
  # use each other) are linked once every folder is configured; those a reduced build leaves
  # out are left out of the link.
  set(deps)
  set(later)
  foreach(dep IN LISTS ARG_DEPS)
    if(dep MATCHES "^orv_" AND NOT TARGET ${dep})
      list(APPEND later ${dep})
      continue()
    endif()
    list(APPEND deps ${dep})
  endforeach()
  set(ARG_DEPS ${deps})
  file(GLOB srcs CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
  list(FILTER srcs EXCLUDE REGEX "/main\\.cpp$")
  foreach(part IN LISTS ARG_PARTS ARG_APART)
    get_target_property(partSrcs ${part} SOURCES)
    list(REMOVE_ITEM srcs ${partSrcs})
  endforeach()
  if(srcs)
    orv_batched(srcs ${ARG_NAME} ${srcs})
    add_library(${ARG_NAME} STATIC ${srcs})
    target_include_directories(${ARG_NAME} PUBLIC ${PROJECT_SOURCE_DIR})
    target_link_libraries(${ARG_NAME} PUBLIC ${ARG_DEPS})
    target_compile_options(${ARG_NAME} PRIVATE -Wall -Wextra -Wno-unused-parameter)
    if(ORV_PCH)
      target_precompile_headers(${ARG_NAME} PRIVATE ${ORV_PCH_HEADERS})
    endif()
    set(scope PUBLIC)
  else()
    add_library(${ARG_NAME} INTERFACE)
    target_include_directories(${ARG_NAME} INTERFACE ${PROJECT_SOURCE_DIR})
    target_link_libraries(${ARG_NAME} INTERFACE ${ARG_DEPS})
    set(scope INTERFACE)
  endif()
  foreach(dep IN LISTS later)
    # A deferred call's arguments are read when it runs: these are written out now.
    cmake_language(EVAL CODE "cmake_language(DEFER DIRECTORY [[${PROJECT_SOURCE_DIR}]]
      CALL orv_link_when_defined [[${ARG_NAME}]] ${scope} [[${dep}]])")
  endforeach()
  if(ARG_QT)
    set_target_properties(${ARG_NAME} PROPERTIES AUTOMOC ON)
  endif()
  if(ORV_BUILD_TESTS)
    file(GLOB tsrcs CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/tests/*.cpp)
    if(tsrcs)
      orv_batched(tsrcs ${ARG_NAME}_tests ${tsrcs})
      add_executable(${ARG_NAME}_tests ${tsrcs})
      target_link_libraries(${ARG_NAME}_tests PRIVATE ${ARG_NAME} ${ARG_TEST_DEPS} GTest::gtest GTest::gmock GTest::gtest_main)
      target_compile_options(${ARG_NAME}_tests PRIVATE -Wall -Wno-unused-parameter)
      if(ORV_PCH)
        target_precompile_headers(${ARG_NAME}_tests PRIVATE ${ORV_PCH_HEADERS} <gtest/gtest.h>
                                  <gmock/gmock.h>)
      endif()
      if(ARG_QT)
        set_target_properties(${ARG_NAME}_tests PROPERTIES AUTOMOC ON)
      endif()
      gtest_discover_tests(${ARG_NAME}_tests DISCOVERY_TIMEOUT 60
        PROPERTIES TIMEOUT 300 ENVIRONMENT "QT_QPA_PLATFORM=offscreen")
    endif()
  endif()
endfunction()

# orv_link_when_defined(<target> <scope> <dep>): the link of a library to one of a later folder,
# made at the end of the configuration (orv_library); none when a reduced build has no <dep>.
function(orv_link_when_defined target scope dep)
  if(TARGET ${dep})
    target_link_libraries(${target} ${scope} ${dep})
  endif()
endfunction()

# orv_part_library(NAME <target> SOURCES <files...> [DEPS ...]): a few files of the calling folder
# as a library of their own, for a small program that must not link the folder's library and all
# it links (orvindle-key); the folder's orv_library names it under PARTS, which leaves these files
# out and links it. No batches or precompiled headers, and each function in a section of its own,
# so that a static link keeps only what the program calls.
function(orv_part_library)
  cmake_parse_arguments(ARG "" "NAME" "SOURCES;DEPS" ${ARGN})
  list(TRANSFORM ARG_SOURCES PREPEND ${CMAKE_CURRENT_SOURCE_DIR}/)
  add_library(${ARG_NAME} STATIC ${ARG_SOURCES})
  target_include_directories(${ARG_NAME} PUBLIC ${PROJECT_SOURCE_DIR})
  target_link_libraries(${ARG_NAME} PUBLIC ${ARG_DEPS})
  target_compile_options(${ARG_NAME} PRIVATE -Wall -Wextra -Wno-unused-parameter
                                             -ffunction-sections -fdata-sections)
endfunction()

# orv_library_folder(<target> <folder>): builds the *.cpp of another folder into <target> (and
# that folder's tests/*.cpp into <target>_tests), for a subfolder that belongs to a library
# without being a library of its own.
function(orv_library_folder target folder)
  # Batches are named after the folder and its parent, so that two screens' views/ differ.
  get_filename_component(leaf ${folder} NAME)
  get_filename_component(parent ${folder} DIRECTORY)
  get_filename_component(parent ${parent} NAME)
  set(name ${parent}_${leaf})
  file(GLOB srcs CONFIGURE_DEPENDS ${folder}/*.cpp)
  if(srcs)
    orv_batched(srcs ${target}_${name} ${srcs})
    target_sources(${target} PRIVATE ${srcs})
  endif()
  file(GLOB tsrcs CONFIGURE_DEPENDS ${folder}/tests/*.cpp)
  if(tsrcs AND TARGET ${target}_tests)
    orv_batched(tsrcs ${target}_tests_${name} ${tsrcs})
    target_sources(${target}_tests PRIVATE ${tsrcs})
  endif()
endfunction()

# orv_feature_module(NAME <name> SOURCES <files...> DEPS ...): a module the application opens at
# a feature's first use (base/FeatureModule.h), "orvindle-<name>.so" in ORV_MODULE_DIR, so that
# a start loads none of the libraries it links. Its sources export only the entry point (marked
# visible); what it links of our static libraries stays its own. The application depends on it,
# so that building the application builds its modules.
function(orv_feature_module)
  cmake_parse_arguments(ARG "" "NAME" "SOURCES;DEPS" ${ARGN})
  list(TRANSFORM ARG_SOURCES PREPEND ${CMAKE_CURRENT_SOURCE_DIR}/)
  set(target orv_module_${ARG_NAME})
  add_library(${target} MODULE ${ARG_SOURCES})
  target_include_directories(${target} PRIVATE ${PROJECT_SOURCE_DIR})
  target_link_libraries(${target} PRIVATE ${ARG_DEPS})
  target_compile_options(${target} PRIVATE -Wall -Wextra -Wno-unused-parameter)
  target_link_options(${target} PRIVATE -Wl,--no-undefined -Wl,--exclude-libs,ALL -Wl,-Bsymbolic)
  set_target_properties(${target} PROPERTIES PREFIX "" OUTPUT_NAME orvindle-${ARG_NAME}
    LIBRARY_OUTPUT_DIRECTORY ${ORV_MODULE_DIR} CXX_VISIBILITY_PRESET hidden
    VISIBILITY_INLINES_HIDDEN ON)
  set_property(GLOBAL APPEND PROPERTY ORV_FEATURE_MODULES ${target})
endfunction()
