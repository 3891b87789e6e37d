# The window program qlixconfig: a static library with everything but main(), the Designer forms,
# the image resources rendered from their SVG sources, the manuals as PDF files, and the program.

set(QLIX_APP_DIR ${CMAKE_CURRENT_LIST_DIR})
find_program(QLIX_RSVG_CONVERT rsvg-convert REQUIRED)

# ---------------------------------------------------------------------------------------------
# Images: every picture is drawn as SVG in resources/svg and rendered to PNG at build time.
# Entries are "svg-name:width:height:resource-path" (width/height 0 = the SVG's own size).
set(QLIX_IMAGES
  "icon:256:256:media/images/icon.png"
  "yloSplash:0:0:images/yloSplash.png"
  "ZorLink:0:0:media/images/ZorLink.png"
  "vark_render_toolkit_v3:0:0:media/images/vark_render_toolkit_v3.png"
  "zarn-hdmi-graphic:0:0:media/images/zarn-hdmi-graphic.png"
  "zarn-sdi-graphic:0:0:media/images/zarn-sdi-graphic.png"
  "Unknowna:0:0:media/images/Unknowna.png"
  "ledgreen:0:0:media/images/ledgreen.png"
  "ledgreendown:0:0:media/images/ledgreendown.png")

set(QLIX_IMAGE_ROOT ${CMAKE_CURRENT_BINARY_DIR}/qlix_images)
set(QLIX_IMAGE_FILES "")
foreach(entry IN LISTS QLIX_IMAGES)
  string(REPLACE ":" ";" fields "${entry}")
  list(GET fields 0 svg_name)
  list(GET fields 1 width)
  list(GET fields 2 height)
  list(GET fields 3 resource_path)
  set(svg ${QLIX_APP_DIR}/resources/svg/${svg_name}.svg)
  set(png ${QLIX_IMAGE_ROOT}/${resource_path})
  set(size_args "")
  if(NOT width EQUAL 0)
    set(size_args -w ${width} -h ${height})
  endif()
  get_filename_component(png_dir ${png} DIRECTORY)
  add_custom_command(OUTPUT ${png}
    COMMAND ${CMAKE_COMMAND} -E make_directory ${png_dir}
    COMMAND ${QLIX_RSVG_CONVERT} ${size_args} -o ${png} ${svg}
    DEPENDS ${svg}
    COMMENT "Rendering ${resource_path}"
    VERBATIM)
  list(APPEND QLIX_IMAGE_FILES ${png})
endforeach()

# Desktop icon sizes for the hicolor theme.
set(QLIX_ICON_SIZES 16 24 32 48 64 128 256)
set(QLIX_ICON_FILES "")
foreach(size IN LISTS QLIX_ICON_SIZES)
  set(png ${CMAKE_CURRENT_BINARY_DIR}/hicolor/${size}x${size}/apps/qlixconfig.png)
  add_custom_command(OUTPUT ${png}
    COMMAND ${CMAKE_COMMAND} -E make_directory ${CMAKE_CURRENT_BINARY_DIR}/hicolor/${size}x${size}/apps
    COMMAND ${QLIX_RSVG_CONVERT} -w ${size} -h ${size} -o ${png} ${QLIX_APP_DIR}/resources/svg/icon.svg
    DEPENDS ${QLIX_APP_DIR}/resources/svg/icon.svg
    VERBATIM)
  list(APPEND QLIX_ICON_FILES ${png})
endforeach()
add_custom_target(qlix_desktop_icons ALL DEPENDS ${QLIX_ICON_FILES})

# ---------------------------------------------------------------------------------------------
# qlix_app_forms: the combo box class the forms use and the compiled-in images. Kept apart from
# the window logic so the form and resource test builds on its own.
set(QLIX_APP_FORMS
  ${QLIX_APP_DIR}/forms/main_window_ui.ui
  ${QLIX_APP_DIR}/forms/plan_dialog_ui.ui
  ${QLIX_APP_DIR}/forms/qlix_about_ui.ui
  ${QLIX_APP_DIR}/forms/unknown_ui.ui
  ${QLIX_APP_DIR}/forms/update_history_dialog_ui.ui
  ${QLIX_APP_DIR}/forms/vark_ui.ui
  ${QLIX_APP_DIR}/forms/zarn_hdmi_ui.ui
  ${QLIX_APP_DIR}/forms/zarn_sdi_ui.ui
  ${QLIX_APP_DIR}/forms/zor_link_ui.ui)
add_library(qlix_app_forms STATIC ${QLIX_APP_DIR}/ylo_combo_box.cpp ${QLIX_APP_DIR}/ylo_combo_box.h)
set_target_properties(qlix_app_forms PROPERTIES AUTOMOC ON POSITION_INDEPENDENT_CODE ON)
target_include_directories(qlix_app_forms PUBLIC ${QLIX_APP_DIR})
target_link_libraries(qlix_app_forms PUBLIC Qt6::Widgets)
qlix_warnings(qlix_app_forms)

# Resources attached to the target: Qt builds them as object files that every program linking
# the library receives, so a static library does not lose them at link time.
qt_add_resources(qlix_app_forms qlix_images
  PREFIX "/"
  BASE ${QLIX_IMAGE_ROOT}
  FILES ${QLIX_IMAGE_FILES})

# ---------------------------------------------------------------------------------------------
# qlix_window_handoff: the window's thread plumbing for ThreadSanitizer (queued calls into the
# window's thread), apart so that the sanitizer canary uses the same code.
add_library(qlix_window_handoff STATIC ${QLIX_APP_DIR}/queued_call_handoff.cpp ${QLIX_APP_DIR}/queued_call_handoff.h)
set_target_properties(qlix_window_handoff PROPERTIES AUTOMOC ON POSITION_INDEPENDENT_CODE ON)
target_include_directories(qlix_window_handoff PUBLIC ${QLIX_APP_DIR})
target_link_libraries(qlix_window_handoff PUBLIC qlix_core Qt6::Core)
qlix_warnings(qlix_window_handoff)

# ---------------------------------------------------------------------------------------------
# The application library: everything of the window but main.cpp; the forms are found by AUTOUIC
# in app/forms.
add_library(qlix_app_lib STATIC
  ${QLIX_APP_DIR}/command_line.cpp ${QLIX_APP_DIR}/command_line.h
  ${QLIX_APP_DIR}/confirm_box.cpp ${QLIX_APP_DIR}/confirm_box.h
  ${QLIX_APP_DIR}/device_page.cpp ${QLIX_APP_DIR}/device_page.h
  ${QLIX_APP_DIR}/dhcp_run.cpp ${QLIX_APP_DIR}/dhcp_run.h
  ${QLIX_APP_DIR}/discover_run.cpp ${QLIX_APP_DIR}/discover_run.h
  ${QLIX_APP_DIR}/firmware_update.cpp
  ${QLIX_APP_DIR}/help_menu.cpp
  ${QLIX_APP_DIR}/main_window.cpp ${QLIX_APP_DIR}/main_window.h
  ${QLIX_APP_DIR}/module_admin.cpp
  ${QLIX_APP_DIR}/module_selection.cpp
  ${QLIX_APP_DIR}/network_config.cpp
  ${QLIX_APP_DIR}/network_status.cpp
  ${QLIX_APP_DIR}/page_refresh.cpp
  ${QLIX_APP_DIR}/page_slots.cpp
  ${QLIX_APP_DIR}/plan_dialog.cpp ${QLIX_APP_DIR}/plan_dialog.h
  ${QLIX_APP_DIR}/qint_list.h
  ${QLIX_APP_DIR}/qlix_about.cpp ${QLIX_APP_DIR}/qlix_about.h
  ${QLIX_APP_DIR}/reconnect_thread.cpp ${QLIX_APP_DIR}/reconnect_thread.h
  ${QLIX_APP_DIR}/settings_file.cpp
  ${QLIX_APP_DIR}/single_application.cpp ${QLIX_APP_DIR}/single_application.h
  ${QLIX_APP_DIR}/status_poll_backoff.cpp ${QLIX_APP_DIR}/status_poll_backoff.h
  ${QLIX_APP_DIR}/link_owner.cpp ${QLIX_APP_DIR}/link_owner.h
  ${QLIX_APP_DIR}/status_poller.cpp ${QLIX_APP_DIR}/status_poller.h
  ${QLIX_APP_DIR}/update_cleanup_thread.cpp ${QLIX_APP_DIR}/update_cleanup_thread.h
  ${QLIX_APP_DIR}/update_firmware_thread.cpp ${QLIX_APP_DIR}/update_firmware_thread.h
  ${QLIX_APP_DIR}/update_history_dialog.cpp ${QLIX_APP_DIR}/update_history_dialog.h
  ${QLIX_APP_DIR}/update_listener.cpp ${QLIX_APP_DIR}/update_listener.h
  ${QLIX_APP_DIR}/update_worker_thread.cpp ${QLIX_APP_DIR}/update_worker_thread.h
  ${QLIX_APP_DIR}/window_language.cpp ${QLIX_APP_DIR}/window_language.h
  ${QLIX_APP_FORMS})
set_target_properties(qlix_app_lib PROPERTIES
  AUTOMOC ON
  AUTOUIC ON
  AUTOUIC_SEARCH_PATHS ${QLIX_APP_DIR}/forms
  POSITION_INDEPENDENT_CODE ON)
# The generated ui_*.h headers stay inside the library: its headers only forward-declare the forms.
target_include_directories(qlix_app_lib PUBLIC ${QLIX_APP_DIR})
target_link_libraries(qlix_app_lib PUBLIC qlix_app_forms Qt6::Widgets Qt6::Network qlix_core qlix_platform qlix_window_handoff)
qlix_warnings(qlix_app_lib)
# The Help menu falls back on the manuals the package installs.
target_compile_definitions(qlix_app_lib PRIVATE
  QLIX_INSTALLED_MANUAL_DIR="${QLIX_PACKAGE_PREFIX}/${CMAKE_INSTALL_DOCDIR}/documentation")

# ---------------------------------------------------------------------------------------------
# Translations: app/translations/qlixconfig_<language>.ts compiled by lrelease and compiled into
# the resources under ":/i18n". English is the source language and has no file. The .ts files are
# refreshed from the sources by app/translations/update_ts.sh.
set(QLIX_TS_FILES ${QLIX_APP_DIR}/translations/qlixconfig_de.ts ${QLIX_APP_DIR}/translations/qlixconfig_fr.ts)
set_source_files_properties(${QLIX_TS_FILES} PROPERTIES OUTPUT_LOCATION ${CMAKE_CURRENT_BINARY_DIR}/i18n)
qt_add_lrelease(qlix_app_lib TS_FILES ${QLIX_TS_FILES} QM_FILES_OUTPUT_VARIABLE QLIX_QM_FILES
  OPTIONS -silent)
qt_add_resources(qlix_app_lib qlix_translations
  PREFIX "/i18n"
  BASE ${CMAKE_CURRENT_BINARY_DIR}/i18n
  FILES ${QLIX_QM_FILES})

# ---------------------------------------------------------------------------------------------
# Manuals: markdown sources turned into PDF files by a small Qt tool, written to
# <build>/documentation where the Help menu looks for them (relative to the working directory).
add_executable(qlix_manual_pdf ${QLIX_APP_DIR}/manual_pdf/manual_pdf.cpp)
target_link_libraries(qlix_manual_pdf PRIVATE Qt6::Gui)
qlix_warnings(qlix_manual_pdf)
# A build step, not a shipped program: keep it free of sanitizers so it runs on every build.
set_property(TARGET qlix_manual_pdf PROPERTY COMPILE_OPTIONS "")
set_property(TARGET qlix_manual_pdf PROPERTY LINK_OPTIONS "")
target_compile_options(qlix_manual_pdf PRIVATE -Wall -Wextra -Wpedantic -Werror)

set(QLIX_MANUALS
  "zor_link.md:YLO_Zor-Link_manual_v1.0.pdf"
  "vark.md:YLO_VARK_manual_v1.0.pdf"
  "zarn_hdmi_and_sdi.md:YLO_ZARN-HDMI_and_SDI_Manual_v1.0.pdf")
set(QLIX_DOC_DIR ${CMAKE_BINARY_DIR}/documentation)
set(QLIX_MANUAL_FILES "")
foreach(entry IN LISTS QLIX_MANUALS)
  string(REPLACE ":" ";" fields "${entry}")
  list(GET fields 0 source)
  list(GET fields 1 pdf)
  add_custom_command(OUTPUT ${QLIX_DOC_DIR}/${pdf}
    COMMAND ${CMAKE_COMMAND} -E make_directory ${QLIX_DOC_DIR}
    COMMAND ${CMAKE_COMMAND} -E env QT_QPA_PLATFORM=offscreen
            $<TARGET_FILE:qlix_manual_pdf> ${QLIX_APP_DIR}/manuals/${source} ${QLIX_DOC_DIR}/${pdf}
            ${QLIX_IMAGE_ROOT}/media/images
    DEPENDS qlix_manual_pdf ${QLIX_APP_DIR}/manuals/${source} ${QLIX_APP_DIR}/manuals/using_qlix_setup.md
            ${QLIX_IMAGE_FILES}
    COMMENT "Writing manual ${pdf}"
    VERBATIM)
  list(APPEND QLIX_MANUAL_FILES ${QLIX_DOC_DIR}/${pdf})
endforeach()
add_custom_target(qlix_manuals ALL DEPENDS ${QLIX_MANUAL_FILES})

# ---------------------------------------------------------------------------------------------
# The program.
add_executable(qlixconfig ${QLIX_APP_DIR}/main.cpp)
set_target_properties(qlixconfig PROPERTIES AUTOMOC ON)
target_link_libraries(qlixconfig PRIVATE qlix_app_lib)
add_dependencies(qlixconfig qlix_manuals)
qlix_warnings(qlixconfig)

include(GNUInstallDirs)
install(TARGETS qlixconfig RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
install(FILES ${QLIX_APP_DIR}/resources/qlixconfig.desktop DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
foreach(size IN LISTS QLIX_ICON_SIZES)
  install(FILES ${CMAKE_CURRENT_BINARY_DIR}/hicolor/${size}x${size}/apps/qlixconfig.png
          DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/${size}x${size}/apps)
endforeach()
install(FILES ${QLIX_APP_DIR}/resources/svg/icon.svg
        DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps RENAME qlixconfig.svg)
install(FILES ${QLIX_MANUAL_FILES} DESTINATION ${CMAKE_INSTALL_DOCDIR}/documentation)
