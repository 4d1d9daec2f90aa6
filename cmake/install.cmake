# The package an application finds once zl is installed
# (`cmake --install build --prefix P`):
#   find_package(zl CONFIG REQUIRED) ... target_link_libraries(app PRIVATE zl::zlsmf zl::zl_qt)
#   pkg-config --cflags --libs zl
# Both name the same libraries and the same include folder (P/include/zl).
# The CMake package is CMake's own: the exported targets (zlTargets.cmake,
# the zl:: namespace, each library with its include folder and the ones it
# stands on), a version file, and zlConfig.cmake that checks and loads them.
# The files are relocatable: they find the prefix from where they lie.
include(CMakePackageConfigHelpers)

# What an application links, the library first, then what it stands on.
set(ZL_PACKAGE_LIBRARIES zlsmf zl_qt rt_classlib rt_files rt_ui rt_os rt_core)
set(ZL_CMAKE_DIR ${CMAKE_INSTALL_LIBDIR}/cmake/zl)
set(ZL_PKGCONFIG_DIR ${CMAKE_INSTALL_LIBDIR}/pkgconfig)
# From each of the two folders back to the prefix.
file(RELATIVE_PATH ZL_CMAKE_TO_PREFIX /zl-prefix/${ZL_CMAKE_DIR} /zl-prefix)
file(RELATIVE_PATH ZL_PKGCONFIG_TO_PREFIX /zl-prefix/${ZL_PKGCONFIG_DIR} /zl-prefix)
string(REGEX REPLACE "/$" "" ZL_CMAKE_TO_PREFIX "${ZL_CMAKE_TO_PREFIX}")
string(REGEX REPLACE "/$" "" ZL_PKGCONFIG_TO_PREFIX "${ZL_PKGCONFIG_TO_PREFIX}")
# The libraries' files, by their installed names (zl_install_library).
set(ZL_PACKAGE_FILES)
set(ZL_PKGCONFIG_LIBS)
foreach(_lib IN LISTS ZL_PACKAGE_LIBRARIES)
  get_target_property(_out ${_lib} OUTPUT_NAME)
  if(NOT _out)
    set(_out ${_lib})
  endif()
  list(APPEND ZL_PACKAGE_FILES lib${_out}.so.${ZL_SOVERSION})
  list(APPEND ZL_PKGCONFIG_LIBS -l${_out})
endforeach()
list(JOIN ZL_PKGCONFIG_LIBS " " ZL_PKGCONFIG_LIBS)

install(EXPORT zlTargets NAMESPACE zl:: FILE zlTargets.cmake DESTINATION ${ZL_CMAKE_DIR})

configure_file(${PROJECT_SOURCE_DIR}/cmake/zlConfig.cmake.in ${PROJECT_BINARY_DIR}/package/zlConfig.cmake @ONLY)
write_basic_package_version_file(${PROJECT_BINARY_DIR}/package/zlConfigVersion.cmake
                                 VERSION ${PROJECT_VERSION} COMPATIBILITY SameMajorVersion)
configure_file(${PROJECT_SOURCE_DIR}/cmake/zl.pc.in ${PROJECT_BINARY_DIR}/package/zl.pc @ONLY)
install(FILES ${PROJECT_BINARY_DIR}/package/zlConfig.cmake ${PROJECT_BINARY_DIR}/package/zlConfigVersion.cmake
        DESTINATION ${ZL_CMAKE_DIR})
install(FILES ${PROJECT_BINARY_DIR}/package/zl.pc DESTINATION ${ZL_PKGCONFIG_DIR})
