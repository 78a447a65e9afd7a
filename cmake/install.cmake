# Installing the command with the module and the platform library, and the
# Debian package made of the same files (scripts/package). The two
# libraries are private to Strobane: they go to LIBDIR/strobane, where the
# command finds them relative to itself.
include(GNUInstallDirs)
set(STROBANE_INSTALL_MODULE_DIR ${CMAKE_INSTALL_LIBDIR}/strobane)
file(RELATIVE_PATH STROBANE_MODULE_DIR_FROM_BIN
  ${CMAKE_INSTALL_PREFIX}/${CMAKE_INSTALL_BINDIR} ${CMAKE_INSTALL_PREFIX}/${STROBANE_INSTALL_MODULE_DIR})

if(TARGET strobane_host_common)
  target_compile_definitions(strobane_host_common PRIVATE
    STROBANE_MODULE_DIR_FROM_BIN="${STROBANE_MODULE_DIR_FROM_BIN}"
    STROBANE_INSTALLED_MODULE_DIR="${CMAKE_INSTALL_FULL_LIBDIR}/strobane")
endif()

set_target_properties(strobane strobane_platform PROPERTIES INSTALL_RPATH "$ORIGIN")
install(TARGETS strobane strobane_platform
  LIBRARY DESTINATION ${STROBANE_INSTALL_MODULE_DIR} COMPONENT strobane)
# The window backend for the setup dialog, loaded by the command only when
# it opens the dialog.
if(TARGET strobane_toolkit_gtk)
  set_target_properties(strobane_toolkit_gtk PROPERTIES INSTALL_RPATH "$ORIGIN")
  install(TARGETS strobane_toolkit_gtk LIBRARY DESTINATION ${STROBANE_INSTALL_MODULE_DIR} COMPONENT strobane)
endif()
if(TARGET strobane_cli)
  set_target_properties(strobane_cli PROPERTIES INSTALL_RPATH "$ORIGIN/${STROBANE_MODULE_DIR_FROM_BIN}")
  install(TARGETS strobane_cli RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR} COMPONENT strobane)
  install(FILES ${CMAKE_SOURCE_DIR}/hosts/cli/USAGE.md ${CMAKE_SOURCE_DIR}/README.md
    DESTINATION ${CMAKE_INSTALL_DOCDIR} COMPONENT strobane)
endif()

set(CPACK_GENERATOR DEB)
# The package holds the command and its libraries; the editor adapters
# (component editors) are installed from a build with cmake --install.
set(CPACK_INSTALL_CMAKE_PROJECTS "${CMAKE_BINARY_DIR};${PROJECT_NAME};strobane;/")
set(CPACK_PACKAGE_NAME strobane)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_CONTACT "Strobane maintainers <maintainers@strobane.invalid>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "countdown film leader renderer: the strobane command and its module")
set(CPACK_PACKAGE_DESCRIPTION
  "Renders an 11-second countdown film leader with its cue-blip sound to\n\
ProRes .mov, H.264 .mp4, FFV1 .mkv, .wav, Y4M and PNG sequences, through a\n\
synthetic-clip module driven as an editing host drives it.")
set(CPACK_PACKAGING_INSTALL_PREFIX ${CMAKE_INSTALL_PREFIX})
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION video)
# The shared libraries it links (Cairo, FFmpeg, the C++ runtime) as the
# package's dependencies, read from the binaries.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS_PRIVATE_DIRS ${CMAKE_BINARY_DIR}/bin)
include(CPack)
