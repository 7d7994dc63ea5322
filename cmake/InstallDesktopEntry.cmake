# Part of the install (see Install.cmake): writes the desktop entry with the wrapper's installed
# path on its Exec line and installs it. A path with characters that an Exec line treats
# specially is quoted and escaped as desktop entries require.
foreach(folder launcher_bindir launcher_applications_dir)
    if(NOT IS_ABSOLUTE "${${folder}}")
        set(${folder} "${CMAKE_INSTALL_PREFIX}/${${folder}}")
    endif()
endforeach()
set(exec "${launcher_bindir}/tallowick-launcher-desktop")
if(CMAKE_INSTALL_PREFIX MATCHES "/_CPack_Packages/" AND "$ENV{DESTDIR}" STREQUAL "")
    # CPack's stage of an archive, which may be unpacked anywhere: the wrapper by its name,
    # found on the PATH.
    set(exec tallowick-launcher-desktop)
elseif(exec MATCHES "[^A-Za-z0-9/._+-]")
    foreach(special "\\" "\"" "`" "$")
        string(REPLACE "${special}" "\\${special}" exec "${exec}")
    endforeach()
    # Inside quotes, then escaped once more as any string value of the entry.
    string(REPLACE "\\" "\\\\" exec "\"${exec}\"")
    string(REPLACE "%" "%%" exec "${exec}")
endif()
set(LAUNCHER_DESKTOP_EXEC "${exec}")
configure_file("${launcher_desktop_template}" "${launcher_desktop_entry}" @ONLY)
file(INSTALL DESTINATION "${launcher_applications_dir}" TYPE FILE FILES "${launcher_desktop_entry}"
    FILE_PERMISSIONS OWNER_READ OWNER_WRITE GROUP_READ WORLD_READ)
