# Small helpers so that each folder owns its own build description and a new
# source file needs no edit outside its folder.

# zl_library(NAME [STATIC] [OBJECTS OBJLIB...] DEPS ...): a library from every
# .cpp of the current folder, built with the project's flags (zl_build_flags),
# which it hands on to everything that links it. OBJECTS names object
# libraries of this folder whose objects become part of it (their sources are
# then not compiled a second time).
#
# Libraries are shared by default: the runtime keeps process-wide state (the
# thread baton, the dialog hooks, the display, the runtime environment, file
# share locks), and zlsmf, zlsmb and zlsmp are shared libraries loaded into one
# host. Linked statically into each of them, every one would get its own copy
# of that state.
function(zl_library name)
  cmake_parse_arguments(ARG "STATIC" "" "DEPS;OBJECTS" ${ARGN})
  file(GLOB _src CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
  set(_objects)
  foreach(_obj IN LISTS ARG_OBJECTS)
    get_target_property(_obj_src ${_obj} SOURCES)
    foreach(_s IN LISTS _obj_src)
      cmake_path(ABSOLUTE_PATH _s BASE_DIRECTORY ${CMAKE_CURRENT_SOURCE_DIR})
      list(REMOVE_ITEM _src ${_s})
    endforeach()
    list(APPEND _objects $<TARGET_OBJECTS:${_obj}>)
  endforeach()
  if(ARG_STATIC)
    add_library(${name} STATIC ${_src} ${_objects})
  else()
    add_library(${name} SHARED ${_src} ${_objects})
  endif()
  # What an installed application gets of these: our own libraries; the
  # project's flags and the third-party libraries stay the build's (the
  # installed headers include none of theirs, and a shared library brings
  # its own dependencies with it).
  set(_deps)
  foreach(_dep IN LISTS ARG_DEPS)
    if(_dep MATCHES "^(rt_|zl_)")
      list(APPEND _deps ${_dep})
    else()
      list(APPEND _deps $<BUILD_INTERFACE:${_dep}>)
    endif()
  endforeach()
  target_link_libraries(${name} PUBLIC $<BUILD_INTERFACE:zl_build_flags> ${_deps})
endfunction()

# A test that hangs fails after this many seconds instead of eating the CI
# run's time. Most tests take a few seconds; the enumerations that run a zlsm
# job once per write take one to two minutes alone, and several times that on
# a machine busy with other suites.
if(ZL_SANITIZE)
  set(ZL_TEST_TIMEOUT 900 CACHE STRING "ctest timeout of one test, in seconds")
else()
  set(ZL_TEST_TIMEOUT 400 CACHE STRING "ctest timeout of one test, in seconds")
endif()

# The test sources that a unity build (ZL_UNITY_TESTS) compiles on their own:
# a helper of theirs shares its name with one of another source of the same
# program.
set(ZL_UNITY_ALONE
    host_faults_test.cpp userinput_test.cpp host_commit_test.cpp input_test.cpp input_faults_test.cpp
    file_error_box_test.cpp start_names_test.cpp host_jobs_test.cpp strman_shots_test.cpp layout_test.cpp
    side_files_test.cpp readahead_test.cpp sync_test.cpp save_guard_test.cpp import_core_test.cpp host_names_test.cpp host_shared_folder_test.cpp host_test.cpp)

# zl_tests(NAME DEPS ...): one GoogleTest program from every .cpp of the
# current folder, its cases registered with ctest. The tests run in the build
# folder with ZL_CONFIG_DIR pointing at a scratch folder, so no test touches
# the user's own configuration.
function(zl_tests name)
  cmake_parse_arguments(ARG "" "" "DEPS" ${ARGN})
  file(GLOB _src CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
  if(NOT _src)
    return()
  endif()
  add_executable(${name} ${_src})
  target_link_libraries(${name} PRIVATE ${ARG_DEPS} zl_build_flags GTest::gtest GTest::gtest_main Threads::Threads)
  target_compile_definitions(${name} PRIVATE ZL_FIXTURES="${PROJECT_SOURCE_DIR}/tests/fixtures")
  set_target_properties(${name} PROPERTIES ZL_TEST_PROGRAM ON)
  if(ZL_PRECOMPILED_HEADERS)
    # GoogleTest as well, once per test program (zl_build_flags brings the
    # standard headers).
    target_precompile_headers(${name} PRIVATE <gtest/gtest.h>)
  endif()
  if(ZL_UNITY_TESTS)
    # A test source compiled on its own spends most of its time generating
    # the same GoogleTest and library templates as its neighbours; compiled
    # eight together, each is generated once. A source whose file-local
    # helpers share a name with another's of its program stays on its own.
    set_target_properties(${name} PROPERTIES UNITY_BUILD ON UNITY_BUILD_BATCH_SIZE 8)
    foreach(_f ${_src})
      get_filename_component(_n ${_f} NAME)
      if(_n IN_LIST ZL_UNITY_ALONE)
        set_source_files_properties(${_f} PROPERTIES SKIP_UNITY_BUILD_INCLUSION ON)
      endif()
    endforeach()
    # A test's fixture in an unnamed namespace is the base of the test's own
    # class, which is fine in the file that declares both; GCC warns as soon
    # as that file is included in another.
    target_compile_options(${name} PRIVATE $<$<CXX_COMPILER_ID:GNU>:-Wno-subobject-linkage>)
  endif()
  gtest_discover_tests(${name}
    WORKING_DIRECTORY ${CMAKE_CURRENT_BINARY_DIR}
    PROPERTIES ENVIRONMENT "ZL_CONFIG_DIR=${CMAKE_BINARY_DIR}/test-config" TIMEOUT ${ZL_TEST_TIMEOUT}
    DISCOVERY_TIMEOUT 60)
  # Tests that drive windows run a second time on the real screen (Qt
  # offscreen), same names with the prefix "qt:"; every other test of the
  # program (parsers, files, the programs forked and killed) runs once. The
  # convention, per test suite: a suite drives windows when a test of it is
  # written in a source file that plays the user, that is a file naming the
  # test driver (TestDriver) or including a header of tests/ that does
  # (tests/support/driver.h, tests/support/person.h, the fixtures that start
  # the driver). So a suite whose tests open windows belongs in such a file,
  # and a suite that opens none belongs in a file that does not: keep the two
  # apart when adding a test, and share a fixture both need through a header
  # that does not name the driver. The suites are read from the
  # TEST/TEST_F/TEST_P lines (the suite on the same line as the macro).
  set(_suites)
  foreach(_f ${_src})
    set(_plays FALSE)
    file(STRINGS ${_f} _hits REGEX "TestDriver")
    if(_hits)
      set(_plays TRUE)
    else()
      # A header of tests/ is named from the top (tests/...) or, beside the
      # source, by its file name alone.
      cmake_path(GET _f PARENT_PATH _here)
      file(STRINGS ${_f} _includes REGEX "^#include \"[^\"]+\"")
      foreach(_inc ${_includes})
        string(REGEX REPLACE "^#include \"([^\"]*)\".*" "\\1" _inc "${_inc}")
        if(_inc MATCHES "^tests/")
          set(_header ${PROJECT_SOURCE_DIR}/${_inc})
        elseif(NOT _inc MATCHES "/")
          set(_header ${_here}/${_inc})
        else()
          continue()
        endif()
        if(EXISTS ${_header})
          file(STRINGS ${_header} _hits REGEX "TestDriver")
          if(_hits)
            set(_plays TRUE)
          endif()
        endif()
      endforeach()
    endif()
    if(_plays)
      file(STRINGS ${_f} _decls REGEX "^(TEST|TEST_F|TEST_P)\\([A-Za-z0-9_]+,")
      foreach(_d ${_decls})
        string(REGEX REPLACE "^[A-Z_]+\\(([A-Za-z0-9_]+),.*" "\\1" _suite "${_d}")
        list(APPEND _suites ${_suite})
      endforeach()
    endif()
  endforeach()
  list(REMOVE_DUPLICATES _suites)
  set(_driver FALSE)
  set(_filter)
  foreach(_suite ${_suites})
    set(_driver TRUE)
    # A parameterized suite is listed as Instance/Suite.Test/N.
    string(APPEND _filter "${_suite}.*:*/${_suite}.*:")
  endforeach()
  if(_driver AND TARGET zl_qt)
    target_link_libraries(${name} PRIVATE zl_qt)
    # Nothing calls into the screen by name: it registers itself when loaded.
    target_link_options(${name} PRIVATE -Wl,--no-as-needed)
    gtest_discover_tests(${name}
      TEST_PREFIX "qt:"
      TEST_FILTER "${_filter}"
      TEST_LIST ${name}_qt_TESTS
      WORKING_DIRECTORY ${CMAKE_CURRENT_BINARY_DIR}
      PROPERTIES LABELS qt TIMEOUT ${ZL_TEST_TIMEOUT}
      DISCOVERY_TIMEOUT 60)
    # The environment has three variables: gtest_discover_tests would split
    # the list into separate properties, so it is set once the tests are
    # known (this file is read by ctest after the discovered tests).
    set(_env "${CMAKE_CURRENT_BINARY_DIR}/${name}_qt_env.cmake")
    file(WRITE ${_env}
      "if(${name}_qt_TESTS)\n"
      "  set_tests_properties(\${${name}_qt_TESTS} PROPERTIES ENVIRONMENT\n"
      "    \"ZL_CONFIG_DIR=${CMAKE_BINARY_DIR}/test-config;ZL_TEST_DISPLAY=qt;QT_QPA_PLATFORM=offscreen\")\n"
      "endif()\n")
    set_property(DIRECTORY APPEND PROPERTY TEST_INCLUDE_FILES ${_env})
  endif()
endfunction()

# ---- installing for applications ------------------------------------------------
# An application links the translation library through libzlsmf.so and the
# platform libraries it stands on. Each folder says what of it is installed:
# zl_install_library(TARGET) for its shared library (a versioned soname, and
# $ORIGIN as its run path, so the installed libraries find one another
# wherever the prefix is), zl_install_headers() for its headers, which land
# under include/zl/ at the same relative path as in the source tree (every
# header includes the others from the root: "platform/core/text.h"), so the
# installed headers include each other by their installed paths.
# Each library goes into the export set zlTargets (cmake/install.cmake turns
# it into the package's zl:: targets). A library lies in the system's library
# folder beside everyone else's, so its file carries the project's name: the
# platform library rt_core is libzl_rt_core.so (zlsmf and zl_qt have it).
include(GNUInstallDirs)
set(ZL_SOVERSION 1)
function(zl_install_library target)
  set_target_properties(${target} PROPERTIES VERSION ${PROJECT_VERSION} SOVERSION ${ZL_SOVERSION}
                                             INSTALL_RPATH "$ORIGIN")
  if(NOT target MATCHES "^zl")
    set_target_properties(${target} PROPERTIES OUTPUT_NAME zl_${target})
  endif()
  target_include_directories(${target} INTERFACE $<INSTALL_INTERFACE:${CMAKE_INSTALL_INCLUDEDIR}/zl>)
  target_compile_features(${target} INTERFACE cxx_std_20)
  install(TARGETS ${target} EXPORT zlTargets LIBRARY DESTINATION ${CMAKE_INSTALL_LIBDIR})
endfunction()

# zl_install_headers([EXCLUDE header...] | [ONLY header...]): the folder's
# headers, less those that only its own sources use (EXCLUDE), or just the
# ones named (ONLY).
function(zl_install_headers)
  cmake_parse_arguments(ARG "" "" "EXCLUDE;ONLY" ${ARGN})
  if(ARG_ONLY)
    set(_headers ${ARG_ONLY})
  else()
    file(GLOB _headers RELATIVE ${CMAKE_CURRENT_SOURCE_DIR} CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.h)
    if(ARG_EXCLUDE)
      list(REMOVE_ITEM _headers ${ARG_EXCLUDE})
    endif()
  endif()
  file(RELATIVE_PATH _folder ${PROJECT_SOURCE_DIR} ${CMAKE_CURRENT_SOURCE_DIR})
  install(FILES ${_headers} DESTINATION ${CMAKE_INSTALL_INCLUDEDIR}/zl/${_folder})
endfunction()
