# Installation. Everywhere: the executable and the documentation. On Linux besides: the wrapper
# that the desktop entry starts, the desktop entry, the application icon in the hicolor theme, the
# software-centre metadata (these three named after the application id), the manual page and the
# copyright file and change log that Debian expects. On macOS: the application bundle with its
# icon. A real install (no DESTDIR) also keeps a record of what it put in place, for
# cmake_uninstall.cmake in the build folder.
include(GNUInstallDirs)

# The documentation folder carries the package's name, as distributions expect, unless the
# builder chose another one.
if("$CACHE{CMAKE_INSTALL_DOCDIR}" STREQUAL "")
    set(CMAKE_INSTALL_DOCDIR "${CMAKE_INSTALL_DATAROOTDIR}/doc/tallowick-launcher")
    # On Windows the program is a folder of its own, with its documents beside it.
    if(WIN32)
        set(CMAKE_INSTALL_DOCDIR .)
    endif()
endif()

# The programs go where the system keeps games: games/ on Linux (on the PATH of every user on
# Debian and Ubuntu), bin/ elsewhere.
if(UNIX AND NOT APPLE)
    set(launcher_default_bindir games)
elseif(WIN32)
    set(launcher_default_bindir .)
else()
    set(launcher_default_bindir ${CMAKE_INSTALL_BINDIR})
endif()
set(LAUNCHER_INSTALL_BINDIR ${launcher_default_bindir} CACHE STRING
    "Folder under the prefix for the launcher and its wrapper (games or bin)")

set(LAUNCHER_ICON_SIZES 16 32 48 128 256)

# Every folder that the install puts files in, for the record of the folders it made.
set(launcher_install_folders ${CMAKE_INSTALL_DOCDIR})
if(NOT APPLE)
    list(APPEND launcher_install_folders ${LAUNCHER_INSTALL_BINDIR})
endif()
if(UNIX AND NOT APPLE)
    set(launcher_icon_folders)
    foreach(size IN LISTS LAUNCHER_ICON_SIZES)
        list(APPEND launcher_icon_folders ${CMAKE_INSTALL_DATADIR}/icons/hicolor/${size}x${size}/apps)
    endforeach()
    list(APPEND launcher_icon_folders ${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps)
    list(APPEND launcher_install_folders ${launcher_icon_folders}
        ${CMAKE_INSTALL_DATADIR}/applications ${CMAKE_INSTALL_DATADIR}/metainfo
        ${CMAKE_INSTALL_MANDIR}/man6)
endif()
install(CODE "set(launcher_install_folders \"${launcher_install_folders}\")
    set(launcher_install_record \"${PROJECT_BINARY_DIR}/install_record.txt\")")
install(SCRIPT ${CMAKE_CURRENT_LIST_DIR}/InstallRecord.cmake)

install(TARGETS tallowick-launcher
    RUNTIME DESTINATION ${LAUNCHER_INSTALL_BINDIR}
    BUNDLE DESTINATION .)
install(FILES ${PROJECT_SOURCE_DIR}/LICENSE ${PROJECT_SOURCE_DIR}/README.md
    DESTINATION ${CMAKE_INSTALL_DOCDIR})

if(UNIX AND NOT APPLE)
    set(linux ${PROJECT_SOURCE_DIR}/resources/linux)
    install(PROGRAMS ${linux}/tallowick-launcher-desktop DESTINATION ${LAUNCHER_INSTALL_BINDIR})

    # The desktop entry starts the wrapper by its installed path, so the menu finds it whatever
    # the prefix and the PATH; the path is known only when installing.
    install(CODE "set(launcher_desktop_template \"${linux}/${LAUNCHER_APP_ID}.desktop.in\")
        set(launcher_desktop_entry \"${CMAKE_CURRENT_BINARY_DIR}/${LAUNCHER_APP_ID}.desktop\")
        set(launcher_bindir \"${LAUNCHER_INSTALL_BINDIR}\")
        set(launcher_applications_dir \"${CMAKE_INSTALL_DATADIR}/applications\")")
    install(SCRIPT ${CMAKE_CURRENT_LIST_DIR}/InstallDesktopEntry.cmake)
    install(FILES ${linux}/${LAUNCHER_APP_ID}.metainfo.xml
        DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)
    foreach(size IN LISTS LAUNCHER_ICON_SIZES)
        install(FILES ${PROJECT_SOURCE_DIR}/resources/icons/tallowick-launcher-${size}.png
            DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/${size}x${size}/apps
            RENAME ${LAUNCHER_APP_ID}.png)
    endforeach()
    install(FILES ${PROJECT_SOURCE_DIR}/resources/icons/tallowick-launcher.svg
        DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps
        RENAME ${LAUNCHER_APP_ID}.svg)

    # The manual page carries the date of the newest release in the metadata.
    file(READ ${linux}/${LAUNCHER_APP_ID}.metainfo.xml metainfo)
    if(NOT metainfo MATCHES "<release version=\"${PROJECT_VERSION}\" date=\"([0-9-]+)\"")
        message(FATAL_ERROR "${LAUNCHER_APP_ID}.metainfo.xml has no release ${PROJECT_VERSION}")
    endif()
    set(LAUNCHER_RELEASE_DATE ${CMAKE_MATCH_1})
    # The version is the project's; the change log's newest entry must be that release too.
    file(STRINGS ${linux}/changelog changelog_top LIMIT_COUNT 1)
    if(NOT changelog_top MATCHES "^tallowick-launcher \\(${PROJECT_VERSION}\\) ")
        message(FATAL_ERROR "The newest entry of resources/linux/changelog is not ${PROJECT_VERSION}")
    endif()
    configure_file(${linux}/tallowick-launcher.6.in tallowick-launcher.6 @ONLY)

    # The manual page and the change log go compressed as Debian wants them: gzip at its best,
    # without the time stamp and name, so that the same sources give the same package.
    find_program(LAUNCHER_GZIP gzip REQUIRED)
    mark_as_advanced(LAUNCHER_GZIP)
    set(launcher_man ${CMAKE_CURRENT_BINARY_DIR}/tallowick-launcher.6.gz)
    set(launcher_changelog ${CMAKE_CURRENT_BINARY_DIR}/changelog.gz)
    add_custom_command(OUTPUT ${launcher_man}
        COMMAND ${LAUNCHER_GZIP} -9nc ${CMAKE_CURRENT_BINARY_DIR}/tallowick-launcher.6 > ${launcher_man}
        DEPENDS ${CMAKE_CURRENT_BINARY_DIR}/tallowick-launcher.6
        COMMENT "Compressing the manual page")
    add_custom_command(OUTPUT ${launcher_changelog}
        COMMAND ${LAUNCHER_GZIP} -9nc ${linux}/changelog > ${launcher_changelog}
        DEPENDS ${linux}/changelog
        COMMENT "Compressing the change log")
    add_custom_target(launcher_compressed_docs ALL DEPENDS ${launcher_man} ${launcher_changelog})
    # The wrapper shares the launcher's page.
    file(CREATE_LINK tallowick-launcher.6.gz
        ${CMAKE_CURRENT_BINARY_DIR}/tallowick-launcher-desktop.6.gz SYMBOLIC)
    install(FILES ${launcher_man} ${CMAKE_CURRENT_BINARY_DIR}/tallowick-launcher-desktop.6.gz
        DESTINATION ${CMAKE_INSTALL_MANDIR}/man6)
    install(FILES ${linux}/copyright ${launcher_changelog} DESTINATION ${CMAKE_INSTALL_DOCDIR})
endif()

if(APPLE)
    # The bundle's icon is packed from the same PNG images at build time. 48 x 48 has no place
    # in an .icns file and is left out.
    find_package(Python3 REQUIRED COMPONENTS Interpreter)
    set(launcher_icns ${CMAKE_CURRENT_BINARY_DIR}/tallowick-launcher.icns)
    set(launcher_icns_images)
    foreach(size 16 32 128 256)
        list(APPEND launcher_icns_images
            ${PROJECT_SOURCE_DIR}/resources/icons/tallowick-launcher-${size}.png)
    endforeach()
    add_custom_command(OUTPUT ${launcher_icns}
        COMMAND ${Python3_EXECUTABLE} ${PROJECT_SOURCE_DIR}/resources/macos/make_icns.py
                ${launcher_icns} ${launcher_icns_images}
        DEPENDS ${PROJECT_SOURCE_DIR}/resources/macos/make_icns.py ${launcher_icns_images}
        COMMENT "Packing the application icon for the macOS bundle"
        VERBATIM)
    add_custom_target(launcher_icns DEPENDS ${launcher_icns})
    add_dependencies(tallowick-launcher launcher_icns)
    target_sources(tallowick-launcher PRIVATE ${launcher_icns})
    set_source_files_properties(${launcher_icns} TARGET_DIRECTORY tallowick-launcher
        PROPERTIES GENERATED TRUE MACOSX_PACKAGE_LOCATION Resources)
    set_target_properties(tallowick-launcher PROPERTIES
        MACOSX_BUNDLE_ICON_FILE tallowick-launcher.icns
        MACOSX_BUNDLE_GUI_IDENTIFIER ${LAUNCHER_APP_ID}
        MACOSX_BUNDLE_BUNDLE_NAME "Tallowick Launcher"
        MACOSX_BUNDLE_BUNDLE_VERSION ${PROJECT_VERSION}
        MACOSX_BUNDLE_SHORT_VERSION_STRING ${PROJECT_VERSION}
        MACOSX_BUNDLE_COPYRIGHT "Copyright (c) 2026 The Tallowick developers")
endif()

if(WIN32)
    include(${CMAKE_CURRENT_LIST_DIR}/WindowsDeploy.cmake)
endif()

include(${CMAKE_CURRENT_LIST_DIR}/Packaging.cmake)

# Last of all: the record of this install, for cmake_uninstall.cmake.
install(CODE "set(launcher_install_finished TRUE)")
install(SCRIPT ${CMAKE_CURRENT_LIST_DIR}/InstallRecord.cmake)
configure_file(${CMAKE_CURRENT_LIST_DIR}/Uninstall.cmake.in cmake_uninstall.cmake @ONLY)
