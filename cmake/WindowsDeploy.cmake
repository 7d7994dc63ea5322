# Windows: the program installed as a folder that runs wherever it is unpacked, with nothing else
# installed. Beside the program go the toolkit's DLLs that it loads and, from MinGW-w64, the
# compiler's run-time DLLs; below it the platform plugin and the native style, the toolkit's French
# catalogues (qt_fr.qm loads qtbase_fr.qm and qtmultimedia_fr.qm, so all three) and a qt.conf that
# points the toolkit at them. CPack packs the folder as a zip.
install(FILES $<TARGET_FILE:Qt6::Core> $<TARGET_FILE:Qt6::Gui> $<TARGET_FILE:Qt6::Widgets>
    DESTINATION ${LAUNCHER_INSTALL_BINDIR})
if(MINGW)
    foreach(dll libgcc_s_seh-1.dll libstdc++-6.dll libwinpthread-1.dll)
        execute_process(COMMAND ${CMAKE_CXX_COMPILER} -print-file-name=${dll}
            OUTPUT_VARIABLE dll_path OUTPUT_STRIP_TRAILING_WHITESPACE)
        # A compiler that links its run time statically has none to ship.
        if(IS_ABSOLUTE "${dll_path}" AND EXISTS "${dll_path}")
            get_filename_component(dll_path "${dll_path}" REALPATH)
            # Shipped without their symbols (libstdc++ comes with 20 MB of them).
            if(CMAKE_STRIP)
                set(stripped ${CMAKE_CURRENT_BINARY_DIR}/windows/${dll})
                file(MAKE_DIRECTORY ${CMAKE_CURRENT_BINARY_DIR}/windows)
                execute_process(COMMAND ${CMAKE_STRIP} --strip-unneeded -o ${stripped} ${dll_path}
                    RESULT_VARIABLE strip_status)
                if(strip_status EQUAL 0)
                    set(dll_path ${stripped})
                endif()
            endif()
            install(FILES ${dll_path} DESTINATION ${LAUNCHER_INSTALL_BINDIR})
        endif()
    endforeach()
endif()

set(launcher_windows_plugins ${LAUNCHER_INSTALL_BINDIR}/plugins)
install(FILES $<TARGET_FILE:Qt6::QWindowsIntegrationPlugin>
    DESTINATION ${launcher_windows_plugins}/platforms)
if(TARGET Qt6::QWindowsVistaStylePlugin)
    install(FILES $<TARGET_FILE:Qt6::QWindowsVistaStylePlugin>
        DESTINATION ${launcher_windows_plugins}/styles)
endif()

set(launcher_qt_translations "${QT6_INSTALL_PREFIX}/${QT6_INSTALL_TRANSLATIONS}")
foreach(catalogue qt_fr.qm qtbase_fr.qm qtmultimedia_fr.qm)
    if(EXISTS "${launcher_qt_translations}/${catalogue}")
        install(FILES "${launcher_qt_translations}/${catalogue}"
            DESTINATION ${LAUNCHER_INSTALL_BINDIR}/translations)
    else()
        message(WARNING "${catalogue} is not in ${launcher_qt_translations}: the toolkit's own "
                        "texts (standard buttons, file dialogs) stay English in French.")
    endif()
endforeach()

file(WRITE ${CMAKE_CURRENT_BINARY_DIR}/windows/qt.conf "[Paths]\nPrefix=.\n")
install(FILES ${CMAKE_CURRENT_BINARY_DIR}/windows/qt.conf DESTINATION ${LAUNCHER_INSTALL_BINDIR})
