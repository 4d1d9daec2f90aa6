# Small helpers so that each folder owns its own build description and a new
# source file needs no edit outside its folder.

# zl_library(NAME [STATIC] DEPS ...): a library from every .cpp of the current
# folder. A folder without sources yet gives an INTERFACE library, so that
# targets above it can already name it.
#
# Libraries are shared by default: the runtime keeps process-wide state (the
# thread baton, the dialog hooks, the display, the runtime environment, file
# share locks), and zlsmf, zlsmb and zlsmp are shared libraries loaded into one
# host. Linked statically into each of them, every one would get its own copy
# of that state.
function(zl_library name)
  cmake_parse_arguments(ARG "STATIC" "" "DEPS" ${ARGN})
  file(GLOB _src CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
  if(_src)
    if(ARG_STATIC)
      add_library(${name} STATIC ${_src})
    else()
      add_library(${name} SHARED ${_src})
    endif()
    target_link_libraries(${name} PUBLIC ${ARG_DEPS})
  else()
    add_library(${name} INTERFACE)
    target_link_libraries(${name} INTERFACE ${ARG_DEPS})
  endif()
endfunction()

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
  target_link_libraries(${name} PRIVATE ${ARG_DEPS} GTest::gtest GTest::gtest_main GTest::gmock Threads::Threads)
  target_compile_definitions(${name} PRIVATE ZL_FIXTURES="${PROJECT_SOURCE_DIR}/tests/fixtures")
  gtest_discover_tests(${name}
    WORKING_DIRECTORY ${CMAKE_CURRENT_BINARY_DIR}
    PROPERTIES ENVIRONMENT "ZL_CONFIG_DIR=${CMAKE_BINARY_DIR}/test-config"
    DISCOVERY_TIMEOUT 60)
  # Programs whose tests play the user through the test driver run a second
  # time on the real screen (Qt offscreen): same tests, prefix "qt:".
  set(_driver FALSE)
  foreach(_f ${_src})
    file(STRINGS ${_f} _hits REGEX "TestDriver")
    if(_hits)
      set(_driver TRUE)
    endif()
  endforeach()
  if(_driver AND TARGET zl_qt)
    target_link_libraries(${name} PRIVATE zl_qt)
    # Nothing calls into the screen by name: it registers itself when loaded.
    target_link_options(${name} PRIVATE -Wl,--no-as-needed)
    gtest_discover_tests(${name}
      TEST_PREFIX "qt:"
      WORKING_DIRECTORY ${CMAKE_CURRENT_BINARY_DIR}
      PROPERTIES ENVIRONMENT "ZL_CONFIG_DIR=${CMAKE_BINARY_DIR}/test-config;ZL_TEST_DISPLAY=qt;QT_QPA_PLATFORM=offscreen"
                 LABELS qt
      DISCOVERY_TIMEOUT 60)
  endif()
endfunction()
