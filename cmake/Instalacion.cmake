# Install rules: the program in bin/, read-only files in share/ruvanto, the menu entry, its
# AppStream data, the icon by size, the man page, the service unit and its user; and the
# Debian package made of them (cpack -G DEB).
set(_share ${PROJECT_SOURCE_DIR}/share)

install(TARGETS ruvanto RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
install(FILES ${PROJECT_SOURCE_DIR}/outside/reportes/QUVA_01.rpt ${_share}/ruvanto/vigilar.env
        DESTINATION ${CMAKE_INSTALL_DATADIR}/ruvanto)
install(FILES ${_share}/applications/ruvanto.desktop DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
configure_file(${_share}/metainfo/com.ruvanto.Ruvanto.metainfo.xml
               ${PROJECT_BINARY_DIR}/share/com.ruvanto.Ruvanto.metainfo.xml @ONLY)
install(FILES ${PROJECT_BINARY_DIR}/share/com.ruvanto.Ruvanto.metainfo.xml DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)
install(DIRECTORY ${_share}/icons/hicolor DESTINATION ${CMAKE_INSTALL_DATADIR}/icons)

# The man page is the program's own --help, made when the program is.
find_program(HELP2MAN help2man)
if(NOT HELP2MAN)
  message(FATAL_ERROR "help2man is needed for the man page (Debian package help2man)")
endif()
add_custom_command(
  OUTPUT ${PROJECT_BINARY_DIR}/share/ruvanto.1
  COMMAND ${HELP2MAN} --locale=C.UTF-8 --no-info --no-discard-stderr --section=1
          "--name=${PROJECT_DESCRIPTION}" --output=${PROJECT_BINARY_DIR}/share/ruvanto.1 $<TARGET_FILE:ruvanto>
  DEPENDS ruvanto
  COMMENT "Man page ruvanto.1 (help2man)")
add_custom_target(ruvanto_man ALL DEPENDS ${PROJECT_BINARY_DIR}/share/ruvanto.1)
install(FILES ${PROJECT_BINARY_DIR}/share/ruvanto.1 DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)

# The unit names the installed program and settings folder, known only once the prefix is:
# cmake --install --prefix and the package choose it after configuring.
set(_unidad ${PROJECT_BINARY_DIR}/share/ruvanto-vigilar.service)
install(CODE "
  set(_prefijo \"\${CMAKE_INSTALL_PREFIX}\")
  set(RUVANTO_BINDIR \"\${_prefijo}/${CMAKE_INSTALL_BINDIR}\")
  if(_prefijo STREQUAL \"/usr\")
    set(RUVANTO_SYSCONFDIR /etc/ruvanto)
  else()
    set(RUVANTO_SYSCONFDIR \"\${_prefijo}/${CMAKE_INSTALL_SYSCONFDIR}/ruvanto\")
  endif()
  configure_file(\"${_share}/systemd/ruvanto-vigilar.service.in\" \"${_unidad}\" @ONLY)
")
install(FILES ${_unidad} DESTINATION lib/systemd/system)
install(FILES ${_share}/sysusers/ruvanto.conf DESTINATION lib/sysusers.d)

# The Debian package: libraries found by dpkg-shlibdeps, plus what Qt loads at run time.
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME ruvanto)
set(CPACK_PACKAGE_VENDOR Ruvanto)
set(CPACK_PACKAGE_CONTACT "Ruvanto <ruvanto@localhost>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "${PROJECT_DESCRIPTION}")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION misc)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS "libqt6sql6-sqlite, qt6-qpa-plugins")
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "qt6-translations-l10n, libqt6sql6-odbc, unixodbc, odbc-postgresql, tdsodbc")
set(CPACK_DEBIAN_PACKAGE_CONTROL_EXTRA ${_share}/debian/postinst)
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)
include(CPack)
