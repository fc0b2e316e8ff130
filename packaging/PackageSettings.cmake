# Debian packages with CPack (scripts/package.sh): one package per install
# component, dependencies on system libraries computed by dpkg-shlibdeps,
# those between our own packages pinned to the same version.
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME qlx)
set(CPACK_PACKAGE_VENDOR Brenlow)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_CONTACT "${QLX_MAINTAINER}")
set(CPACK_PACKAGE_DIRECTORY ${PROJECT_SOURCE_DIR}/build/packages)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEB_COMPONENT_INSTALL ON)
set(CPACK_COMPONENTS_ALL Workbench Library Development Tools)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_RELEASE ${QLX_PACKAGE_RELEASE})
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# qlx-measure links our own library: dpkg-shlibdeps finds it in the build and,
# told to ignore its missing shlibs, leaves that dependency to the pin below.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS_PRIVATE_DIRS ${PROJECT_BINARY_DIR}/driver/api)
set(CPACK_DEBIAN_PACKAGE_HOMEPAGE https://www.brenlow.example/qlx)
set(CPACK_DEBIAN_PACKAGE_SOURCE qlx)

set(same_library "${QLX_PACKAGE_NAME_Library} (= ${QLX_PACKAGE_VERSION})")
foreach(component Workbench Library Development Tools)
  string(TOUPPER ${component} COMPONENT)
  set(CPACK_DEBIAN_${COMPONENT}_PACKAGE_NAME ${QLX_PACKAGE_NAME_${component}})
endforeach()

set(CPACK_DEBIAN_WORKBENCH_PACKAGE_SECTION science)
# The workbench loads the library at run time, and Qt's display plugins are
# loaded the same way: dpkg-shlibdeps sees neither.
set(CPACK_DEBIAN_WORKBENCH_PACKAGE_DEPENDS "${same_library}, qt6-qpa-plugins")
set(CPACK_COMPONENT_WORKBENCH_DESCRIPTION "laboratory workbench of the QLX fruit firmness tester
QLXStudio measures the firmness of fruit with the QLX tester: one fruit
or a series, with named measurement configurations and their evaluations
(maximum force and the deflection to it, slopes). It charts every curve
and the series, keeps experiment logs, exports summaries and PDF reports
and exchanges parameters and results with the application Lumora.")

set(CPACK_DEBIAN_LIBRARY_PACKAGE_SECTION libs)
# shlibs for the library (the one component with a shared object); ldconfig
# runs through dpkg's trigger, and the maintainer scripts only tell udev of
# its rule (given scripts keep CPack from writing its ldconfig calls).
set(CPACK_DEBIAN_PACKAGE_GENERATE_SHLIBS ON)
set(CPACK_DEBIAN_PACKAGE_GENERATE_SHLIBS_POLICY ">=")
set(CPACK_DEBIAN_LIBRARY_PACKAGE_CONTROL_EXTRA
  ${CMAKE_CURRENT_SOURCE_DIR}/library-control/triggers
  ${CMAKE_CURRENT_SOURCE_DIR}/library-control/postinst
  ${CMAKE_CURRENT_SOURCE_DIR}/library-control/postrm)
set(CPACK_DEBIAN_LIBRARY_PACKAGE_CONTROL_STRICT_PERMISSION ON)
set(CPACK_COMPONENT_LIBRARY_DESCRIPTION "driver library of the QLX fruit firmness tester
The driver of the QLX firmness tester with a flat C API: the link over a
serial port or USB HID, the instrument's protocol, the force-deflection
curve, and the instrument's setup, calibration and graph windows.
A udev rule lets the user logged in at the desk open the instrument on USB;
a serial port needs the user in the group dialout.")

set(CPACK_DEBIAN_DEVELOPMENT_PACKAGE_SECTION libdevel)
set(CPACK_DEBIAN_DEVELOPMENT_PACKAGE_DEPENDS "${same_library}")
set(CPACK_COMPONENT_DEVELOPMENT_DESCRIPTION "development files of the QLX firmness tester driver
The header qlx_dll.h, the link to the library, a pkg-config file (qlx_dll)
and a CMake package: find_package(qlx_dll) gives the target qlx_dll::qlx_dll.")

set(CPACK_DEBIAN_TOOLS_PACKAGE_SECTION science)
set(CPACK_DEBIAN_TOOLS_PACKAGE_DEPENDS "${same_library}")
set(CPACK_COMPONENT_TOOLS_DESCRIPTION "tools for the QLX fruit firmness tester
qlx-sim plays the QLX firmness tester on a pseudo-terminal, for tests,
demonstrations and training without the instrument. lumora-sim stands in
for the fruit-quality application Lumora on the workbench's data exchange.
qlx-measure measures one fruit through the driver library and prints the
curve as CSV; it is the integrator's example in C.")

include(CPack)
