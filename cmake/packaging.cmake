# Installation of the programs with their Linux desktop integration (udev rule, AppStream
# metainfo, manual pages), and the Debian package qlix-setup built by CPack:
#   cpack -G DEB            (in the build directory; scripts/package-check.sh checks the result)
# qlixconfig, its desktop entry, icons and manuals are installed by app/app.cmake.
include(GNUInstallDirs)

set(QLIX_PACKAGING_DIR ${PROJECT_SOURCE_DIR}/packaging)
set(QLIX_PACKAGING_OUT ${PROJECT_BINARY_DIR}/packaging)
set(QLIX_UDEV_RULES_DIR "lib/udev/rules.d" CACHE STRING "udev rules folder, relative to the install prefix")

# ---------------------------------------------------------------------------------------------
# Programs.
foreach(program qlixctl qlix-sim)
  if(TARGET ${program})
    install(TARGETS ${program} RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
  endif()
endforeach()

# ---------------------------------------------------------------------------------------------
# USB ids as udev writes them (4 lower-case hex digits) and as modaliases do (upper case).
function(qlix_usb_id_digits value out_lower out_upper)
  if(NOT value MATCHES "^[0-9A-Fa-f]+$")
    message(FATAL_ERROR "USB id '${value}' is not hexadecimal (write it without 0x)")
  endif()
  string(LENGTH "${value}" length)
  if(length GREATER 4)
    message(FATAL_ERROR "USB id '${value}' has more than 4 hexadecimal digits")
  endif()
  string(SUBSTRING "0000" ${length} -1 padding)
  string(TOLOWER "${padding}${value}" lower)
  string(TOUPPER "${padding}${value}" upper)
  set(${out_lower} ${lower} PARENT_SCOPE)
  set(${out_upper} ${upper} PARENT_SCOPE)
endfunction()
qlix_usb_id_digits(${QLIX_USB_VENDOR_ID} QLIX_UDEV_VENDOR_ID QLIX_MODALIAS_VENDOR_ID)
qlix_usb_id_digits(${QLIX_USB_PRODUCT_ID} QLIX_UDEV_PRODUCT_ID QLIX_MODALIAS_PRODUCT_ID)

# udev rule: access for the logged-in user, ModemManager kept away, /dev/qlix-<serial>.
configure_file(${QLIX_PACKAGING_DIR}/udev/60-qlix-setup.rules.in ${QLIX_PACKAGING_OUT}/60-qlix-setup.rules @ONLY)
install(FILES ${QLIX_PACKAGING_OUT}/60-qlix-setup.rules DESTINATION ${QLIX_UDEV_RULES_DIR})

# AppStream metainfo: software centres offer the package when a module is plugged in.
string(TIMESTAMP QLIX_RELEASE_DATE "%Y-%m-%d" UTC) # honours SOURCE_DATE_EPOCH
set(QLIX_METAINFO com.ylo_video.qlixconfig.metainfo.xml)
configure_file(${QLIX_PACKAGING_DIR}/metainfo/${QLIX_METAINFO}.in ${QLIX_PACKAGING_OUT}/${QLIX_METAINFO} @ONLY)
install(FILES ${QLIX_PACKAGING_OUT}/${QLIX_METAINFO} DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)

# Manual pages, compressed as Debian keeps them.
set(QLIX_MAN_UDEV_RULE ${QLIX_PACKAGE_PREFIX}/${QLIX_UDEV_RULES_DIR}/60-qlix-setup.rules)
string(REPLACE "-" "\\-" QLIX_MAN_UDEV_RULE "${QLIX_MAN_UDEV_RULE}")
set(QLIX_MAN_DOC_DIR ${QLIX_PACKAGE_PREFIX}/${CMAKE_INSTALL_DOCDIR})
string(REPLACE "-" "\\-" QLIX_MAN_DOC_DIR "${QLIX_MAN_DOC_DIR}")
find_program(QLIX_GZIP gzip)
set(QLIX_MAN_FILES "")
foreach(page qlixconfig qlixctl qlix-sim)
  set(man ${QLIX_PACKAGING_OUT}/man/${page}.1)
  configure_file(${QLIX_PACKAGING_DIR}/man/${page}.1 ${man} @ONLY)
  if(QLIX_GZIP)
    add_custom_command(OUTPUT ${man}.gz
      COMMAND ${QLIX_GZIP} -9nc ${man} > ${man}.gz
      DEPENDS ${man} ${QLIX_PACKAGING_DIR}/man/${page}.1
      COMMENT "Compressing manual page ${page}.1")
    list(APPEND QLIX_MAN_FILES ${man}.gz)
  else()
    list(APPEND QLIX_MAN_FILES ${man})
  endif()
endforeach()
add_custom_target(qlix_man_pages ALL DEPENDS ${QLIX_MAN_FILES})
install(FILES ${QLIX_MAN_FILES} DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
install(FILES ${QLIX_PACKAGING_DIR}/debian/copyright DESTINATION ${CMAKE_INSTALL_DOCDIR})

# ---------------------------------------------------------------------------------------------
# The Debian package.
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME qlix-setup)
set(CPACK_PACKAGE_VENDOR YLO)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_CONTACT "YLO <support@ylo-video.com>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "set up and update YLO Qlix video modules over USB")
set(CPACK_PACKAGE_DESCRIPTION
    "YLO Qlix-Setup finds the Qlix video converter modules attached by USB, shows their identity,
versions and status, changes their name, network, UPnP and web-access settings, reverts them to
factory settings and updates their firmware. It holds the window qlixconfig, the command-line
tool qlixctl, the module simulator qlix-sim, the module manuals and a udev rule that gives the
logged-in user access to the modules' serial ports.")
set(CPACK_PACKAGING_INSTALL_PREFIX ${QLIX_PACKAGE_PREFIX})
set(CPACK_STRIP_FILES TRUE)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION electronics)
set(CPACK_DEBIAN_PACKAGE_HOMEPAGE https://ylo-video.com/)
# Shared-library dependencies come from dpkg-shlibdeps (package dpkg-dev); the platform plugins
# are loaded at run time, so the window needs them named.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS "qt6-qpa-plugins")
# Qt's own texts (standard buttons, file dialogs) in the user's language come from qt6-translations-l10n.
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "udev, xdg-utils, qt6-translations-l10n")
set(CPACK_DEBIAN_PACKAGE_CONTROL_EXTRA
    ${QLIX_PACKAGING_DIR}/debian/postinst ${QLIX_PACKAGING_DIR}/debian/postrm)
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION TRUE)
include(CPack)
