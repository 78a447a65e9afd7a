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
# The editors' plug-ins find the module's folder relative to their own,
# wherever MLT's folder is.
if(TARGET strobane_mlt)
  file(RELATIVE_PATH mlt_to_module ${STROBANE_MLT_MODULE_DIR} ${CMAKE_INSTALL_FULL_LIBDIR}/strobane)
  set_target_properties(strobane_mlt PROPERTIES INSTALL_RPATH "$ORIGIN/${mlt_to_module}")
endif()
if(TARGET strobane_frei0r)
  file(RELATIVE_PATH frei0r_to_module ${CMAKE_INSTALL_PREFIX}/lib/frei0r-1 ${CMAKE_INSTALL_FULL_LIBDIR}/strobane)
  set_target_properties(strobane_frei0r PROPERTIES INSTALL_RPATH "$ORIGIN/${frei0r_to_module}")
endif()
if(TARGET strobane_cli)
  set_target_properties(strobane_cli PROPERTIES INSTALL_RPATH "$ORIGIN/${STROBANE_MODULE_DIR_FROM_BIN}")
  install(TARGETS strobane_cli RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR} COMPONENT strobane)
  install(FILES ${CMAKE_SOURCE_DIR}/hosts/cli/USAGE.md ${CMAKE_SOURCE_DIR}/README.md
    DESTINATION ${CMAKE_INSTALL_DOCDIR} COMPONENT strobane)
  install(FILES ${CMAKE_SOURCE_DIR}/share/bash-completion/completions/strobane
    DESTINATION ${CMAKE_INSTALL_DATADIR}/bash-completion/completions COMPONENT strobane)
endif()

# What Debian expects of each package: the man page and the changelog
# compressed as it compresses them (gzip -9n), and a copyright file in each
# package's own documentation folder.
set(package_docs ${CMAKE_BINARY_DIR}/package-docs)
file(MAKE_DIRECTORY ${package_docs})
foreach(source hosts/cli/strobane.1 cmake/debian/changelog)
  get_filename_component(name ${source} NAME)
  execute_process(COMMAND gzip -9nc ${CMAKE_SOURCE_DIR}/${source} OUTPUT_FILE ${package_docs}/${name}.gz)
endforeach()
if(TARGET strobane_cli)
  install(FILES ${package_docs}/strobane.1.gz DESTINATION ${CMAKE_INSTALL_MANDIR}/man1 COMPONENT strobane)
endif()
foreach(pair "strobane;strobane" "mlt;strobane-mlt" "frei0r;frei0r-plugins-strobane")
  list(GET pair 0 component)
  list(GET pair 1 package)
  install(FILES ${CMAKE_SOURCE_DIR}/cmake/debian/copyright ${package_docs}/changelog.gz
    DESTINATION ${CMAKE_INSTALL_DATADIR}/doc/${package} COMPONENT ${component})
endforeach()


set(CPACK_GENERATOR DEB)
# One package a component, as Debian splits such a project: the command
# with its module, the MLT module with its metadata and Kdenlive's
# generator, and the frei0r source.
set(CPACK_DEB_COMPONENT_INSTALL ON)
set(CPACK_COMPONENTS_ALL strobane mlt frei0r)
set(CPACK_PACKAGE_NAME strobane)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_CONTACT "Strobane maintainers <maintainers@strobane.invalid>")
set(CPACK_PACKAGING_INSTALL_PREFIX ${CMAKE_INSTALL_PREFIX})
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION video)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_STROBANE_PACKAGE_NAME strobane)
# The head's slate sets its text in DejaVu Sans, found through fontconfig,
# which no library's dependencies bring; dpkg-shlibdeps adds the rest.
set(CPACK_DEBIAN_STROBANE_PACKAGE_DEPENDS "fonts-dejavu-core")
set(CPACK_DEBIAN_STROBANE_DESCRIPTION "countdown film leader renderer: the strobane command and its module
Renders an 11-second countdown film leader with its cue-blip sound to
ProRes .mov, H.264 .mp4, FFV1 .mkv, .wav, Y4M and PNG sequences, and writes
it as MLT XML clips, through a synthetic-clip module driven as an editing
host drives it.")
set(CPACK_DEBIAN_MLT_PACKAGE_NAME strobane-mlt)
set(CPACK_DEBIAN_MLT_PACKAGE_DEPENDS "strobane (= ${PROJECT_VERSION})")
set(CPACK_DEBIAN_MLT_DESCRIPTION "countdown film leader for MLT editors (Kdenlive, Shotcut, melt)
The MLT producer strobane, drawing the Strobane countdown leader and its
cue-blip sound at the project's profile, with its metadata and a Kdenlive
generator that puts it under Project > Generators.")
set(CPACK_DEBIAN_FREI0R_PACKAGE_NAME frei0r-plugins-strobane)
set(CPACK_DEBIAN_FREI0R_PACKAGE_DEPENDS "strobane (= ${PROJECT_VERSION})")
set(CPACK_DEBIAN_FREI0R_DESCRIPTION "countdown film leader as a frei0r source (FFmpeg, GStreamer, MLT)
The frei0r source strobane, drawing the Strobane countdown leader's
pictures for any frei0r host.")
# Each package's dependencies read from its own binaries by dpkg-shlibdeps;
# the platform library is the strobane package's own.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS_PRIVATE_DIRS ${CMAKE_BINARY_DIR}/bin)
include(CPack)
