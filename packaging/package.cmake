# The Debian package: `cmake --build build --target package` (or scripts/package.sh) writes
# brelandix_VERSION_ARCH.deb into the build folder. The programs and their data go to
# /usr/lib/brelandix with links in /usr/bin, as `cmake --install` lays them out. debian/control
# describes the same package for dpkg-buildpackage; tests/package/check-debian-build.sh holds
# the two to the same files and fields.
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME brelandix)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_PACKAGE_CONTACT "El equipo de Brelandix <equipo@brelandix.org>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "sistema para escribir aventuras de texto en español")
set(CPACK_DEBIAN_PACKAGE_DESCRIPTION
    "Brelandix convierte una aventura escrita como un solo fuente por secciones
(vocabulario, mensajes, localidades, conexiones, objetos y procesos de
condactos) en un juego Glulx que cualquier intérprete Glulx puede jugar.

El paquete trae el editor BrelandixED, la orden brx, el compilador brxc, el
ensamblador brxasm, el preprocesador prexol, el empaquetador Blorb blc, el
revisor brxrevisa, el lanzador brxplay, el comprobador de paseos brxtest, el
publicador brxweb, la biblioteca de plantillas, la biblioteca inicial init.lib
y Brelandix Estudio, todo el camino en una página web.")
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION devel)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_HOMEPAGE https://brelandix.org/)
# Libraries (Qt 6, QScintilla, ...) come from dpkg-shlibdeps; an interpreter is needed to play.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# Data the editor reads at run time is no library dpkg-shlibdeps could see: its icon theme, the
# Spanish texts of Qt's and QScintilla's dialogs, the dictionary.
set(CPACK_DEBIAN_PACKAGE_DEPENDS "glulxe | gargoyle-free")
if(TARGET BrelandixED)
  string(APPEND CPACK_DEBIAN_PACKAGE_DEPENDS ", adwaita-icon-theme, qt6-translations-l10n, libqscintilla2-qt6-l10n")
endif()
if(TARGET brx_spelling)
  string(APPEND CPACK_DEBIAN_PACKAGE_DEPENDS ", hunspell-es")
endif()
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "gargoyle-free, x-terminal-emulator")
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)
set(CPACK_STRIP_FILES ON)
include(CPack)
