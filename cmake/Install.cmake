# Installation. Everywhere: the executable and the documentation. On Linux besides: the desktop
# entry, the application icon in the hicolor theme and the software-centre metadata, all named
# after the application id. On macOS: the application bundle with its icon.
include(GNUInstallDirs)

set(LAUNCHER_APP_ID org.tallowick.Launcher)

# The documentation folder carries the package's name, as distributions expect, unless the
# builder chose another one.
if("$CACHE{CMAKE_INSTALL_DOCDIR}" STREQUAL "")
    set(CMAKE_INSTALL_DOCDIR "${CMAKE_INSTALL_DATAROOTDIR}/doc/tallowick-launcher")
endif()

install(TARGETS tallowick-launcher
    RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR}
    BUNDLE DESTINATION .)
install(FILES ${PROJECT_SOURCE_DIR}/LICENSE ${PROJECT_SOURCE_DIR}/README.md
    DESTINATION ${CMAKE_INSTALL_DOCDIR})

set(LAUNCHER_ICON_SIZES 16 32 48 128 256)

if(UNIX AND NOT APPLE)
    install(FILES ${PROJECT_SOURCE_DIR}/resources/linux/${LAUNCHER_APP_ID}.desktop
        DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
    install(FILES ${PROJECT_SOURCE_DIR}/resources/linux/${LAUNCHER_APP_ID}.metainfo.xml
        DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)
    foreach(size IN LISTS LAUNCHER_ICON_SIZES)
        install(FILES ${PROJECT_SOURCE_DIR}/resources/icons/tallowick-launcher-${size}.png
            DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/${size}x${size}/apps
            RENAME ${LAUNCHER_APP_ID}.png)
    endforeach()
    install(FILES ${PROJECT_SOURCE_DIR}/resources/icons/tallowick-launcher.svg
        DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps
        RENAME ${LAUNCHER_APP_ID}.svg)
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

include(${CMAKE_CURRENT_LIST_DIR}/Packaging.cmake)
