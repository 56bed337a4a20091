# Installing the programs (cmake --install) and the Debian packages (cpack, ./dev.sh package).
# Two components: "client" (the client, quenlow-db, the desktop entry and icons) and "server"
# (quenlow-server, its systemd unit and example configuration). The programs carry their
# resources compiled in, so nothing is installed under share/quenlow5.
include(GNUInstallDirs)

set(QUENLOW_CLIENT_PACKAGE quenlow5-client)
set(QUENLOW_SERVER_PACKAGE quenlow5-server)
set(QUENLOW_PACKAGING_DIR ${CMAKE_SOURCE_DIR}/packaging)

# Only the libraries a program calls become its dependencies.
foreach(program quenlow quenlow-db quenlow-server)
  target_link_options(${program} PRIVATE -Wl,--as-needed)
endforeach()

install(TARGETS quenlow quenlow-db RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR} COMPONENT client)
install(TARGETS quenlow-server RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR} COMPONENT server)

# Desktop entry and icon: the SVG and PNGs rendered from it at the usual sizes.
install(FILES ${QUENLOW_PACKAGING_DIR}/quenlow.desktop
  DESTINATION ${CMAKE_INSTALL_DATADIR}/applications COMPONENT client)
install(FILES ${QUENLOW_PACKAGING_DIR}/quenlow.svg
  DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps COMPONENT client)
find_program(RSVG_CONVERT rsvg-convert REQUIRED)
set(_icons)
foreach(size 16 22 24 32 48 64 128 256)
  set(_png ${CMAKE_BINARY_DIR}/icons/${size}x${size}/quenlow.png)
  add_custom_command(OUTPUT ${_png}
    COMMAND ${CMAKE_COMMAND} -E make_directory ${CMAKE_BINARY_DIR}/icons/${size}x${size}
    COMMAND ${RSVG_CONVERT} -w ${size} -h ${size} -o ${_png} ${QUENLOW_PACKAGING_DIR}/quenlow.svg
    DEPENDS ${QUENLOW_PACKAGING_DIR}/quenlow.svg VERBATIM)
  list(APPEND _icons ${_png})
  install(FILES ${_png}
    DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/${size}x${size}/apps COMPONENT client)
endforeach()
add_custom_target(quenlow_icons ALL DEPENDS ${_icons})

# Each package has its own documentation folder: the README, the documents it links (docs/) and
# the copyright notice.
foreach(component client server)
  string(TOUPPER ${component} _c)
  set(_docdir ${CMAKE_INSTALL_DATADIR}/doc/${QUENLOW_${_c}_PACKAGE})
  install(FILES ${CMAKE_SOURCE_DIR}/README.md DESTINATION ${_docdir} COMPONENT ${component})
  install(DIRECTORY ${CMAKE_SOURCE_DIR}/docs DESTINATION ${_docdir} COMPONENT ${component})
  install(FILES ${CMAKE_SOURCE_DIR}/LICENSE DESTINATION ${_docdir} RENAME copyright COMPONENT ${component})
endforeach()
install(FILES ${QUENLOW_PACKAGING_DIR}/server.ini.example
  DESTINATION ${CMAKE_INSTALL_DATADIR}/doc/${QUENLOW_SERVER_PACKAGE} COMPONENT server)

# The unit names the installed program, so it is written when the prefix is known: at install.
install(CODE "
  set(BINDIR \"\${CMAKE_INSTALL_PREFIX}/${CMAKE_INSTALL_BINDIR}\")
  set(DOCDIR \"\${CMAKE_INSTALL_PREFIX}/${CMAKE_INSTALL_DATADIR}/doc/${QUENLOW_SERVER_PACKAGE}\")
  set(_unit \"\$ENV{DESTDIR}\${CMAKE_INSTALL_PREFIX}/lib/systemd/system/quenlow-server.service\")
  message(STATUS \"Installing: \${_unit}\")
  configure_file(\"${QUENLOW_PACKAGING_DIR}/quenlow-server.service.in\" \"\${_unit}\" @ONLY)
  list(APPEND CMAKE_INSTALL_MANIFEST_FILES \"\${_unit}\")
  " COMPONENT server)

# Debian packages. The install runs with DESTDIR, so the prefix seen above is /usr.
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME quenlow5)
set(CPACK_PACKAGE_VENDOR "Ardmere IT")
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_SET_DESTDIR ON)
set(CPACK_INSTALL_PREFIX /usr)
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_COMPONENTS_ALL client server)
set(CPACK_DEB_COMPONENT_INSTALL ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_MAINTAINER "Ardmere IT")
set(CPACK_DEBIAN_PACKAGE_SECTION misc)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_CLIENT_PACKAGE_NAME ${QUENLOW_CLIENT_PACKAGE})
set(CPACK_DEBIAN_SERVER_PACKAGE_NAME ${QUENLOW_SERVER_PACKAGE})
# Beside the linked libraries: Qt's platform plugins, and the face printed pages measure with.
set(CPACK_DEBIAN_CLIENT_PACKAGE_DEPENDS "qt6-qpa-plugins, fonts-liberation2")
set(CPACK_DEBIAN_SERVER_PACKAGE_DEPENDS "adduser")
# The scanner library is opened at run time, so dpkg-shlibdeps cannot see it; the client runs
# without it (no scanning).
set(CPACK_DEBIAN_CLIENT_PACKAGE_RECOMMENDS "libsane1")
set(CPACK_DEBIAN_CLIENT_DESCRIPTION "Quenlow 5 desktop client and database tool
The desktop client (quenlow) of a system for organisations that take in donated goods, and
quenlow-db, which makes and queries its databases.")
set(CPACK_DEBIAN_SERVER_DESCRIPTION "Quenlow 5 application server
quenlow-server with its systemd unit (installed, neither enabled nor started) and an
example configuration.")
configure_file(${QUENLOW_PACKAGING_DIR}/server-postinst ${CMAKE_BINARY_DIR}/packaging/server/postinst COPYONLY)
set(CPACK_DEBIAN_SERVER_PACKAGE_CONTROL_EXTRA ${CMAKE_BINARY_DIR}/packaging/server/postinst)
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)
include(CPack)

if(QUENLOW_TESTS)
  add_test(NAME packaging.install
    COMMAND ${CMAKE_SOURCE_DIR}/tests/packaging/install_test.sh ${CMAKE_BINARY_DIR} ${CMAKE_SOURCE_DIR})
  add_test(NAME packaging.packages
    COMMAND ${CMAKE_SOURCE_DIR}/tests/packaging/packages_test.sh ${CMAKE_BINARY_DIR} ${CMAKE_SOURCE_DIR})
  set_tests_properties(packaging.install packaging.packages PROPERTIES TIMEOUT 120)
endif()
