# The package an application finds once zl is installed
# (`cmake --install build --prefix P`):
#   find_package(zl CONFIG REQUIRED) ... target_link_libraries(app PRIVATE zl::zlsmf)
#   pkg-config --cflags --libs zl
# Both name the same libraries and the same include folder (P/include/zl).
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
list(TRANSFORM ZL_PACKAGE_LIBRARIES PREPEND "-l" OUTPUT_VARIABLE ZL_PKGCONFIG_LIBS)
list(JOIN ZL_PKGCONFIG_LIBS " " ZL_PKGCONFIG_LIBS)

configure_file(${PROJECT_SOURCE_DIR}/cmake/zlConfig.cmake.in ${PROJECT_BINARY_DIR}/package/zlConfig.cmake @ONLY)
write_basic_package_version_file(${PROJECT_BINARY_DIR}/package/zlConfigVersion.cmake
                                 VERSION ${PROJECT_VERSION} COMPATIBILITY SameMajorVersion)
configure_file(${PROJECT_SOURCE_DIR}/cmake/zl.pc.in ${PROJECT_BINARY_DIR}/package/zl.pc @ONLY)
install(FILES ${PROJECT_BINARY_DIR}/package/zlConfig.cmake ${PROJECT_BINARY_DIR}/package/zlConfigVersion.cmake
        DESTINATION ${ZL_CMAKE_DIR})
install(FILES ${PROJECT_BINARY_DIR}/package/zl.pc DESTINATION ${ZL_PKGCONFIG_DIR})
