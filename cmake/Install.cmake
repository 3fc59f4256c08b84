# The libraries, their headers, the host, and a package: find_package(rynuid) gives rynuid::rynuid.
include(CMakePackageConfigHelpers)
include(GNUInstallDirs)

set(headers ${CMAKE_INSTALL_INCLUDEDIR}/rynuid)
set(package ${CMAKE_INSTALL_LIBDIR}/cmake/rynuid)

file(RELATIVE_PATH bin_to_lib ${CMAKE_INSTALL_FULL_BINDIR} ${CMAKE_INSTALL_FULL_LIBDIR})
set_target_properties(rynuid PROPERTIES INSTALL_RPATH $ORIGIN)
set_target_properties(rynuid-host PROPERTIES INSTALL_RPATH $ORIGIN/${bin_to_lib})

install(TARGETS rynuid rynuid-platform EXPORT rynuid INCLUDES DESTINATION ${headers})
install(TARGETS rynuid-host)
install(DIRECTORY platform containers pages notebooks DESTINATION ${headers}
        FILES_MATCHING PATTERN *.h)

install(EXPORT rynuid NAMESPACE rynuid:: FILE rynuidConfig.cmake DESTINATION ${package})
write_basic_package_version_file(rynuidConfigVersion.cmake COMPATIBILITY SameMinorVersion)
install(FILES ${PROJECT_BINARY_DIR}/rynuidConfigVersion.cmake DESTINATION ${package})
