# Part of the install (see Install.cmake), run once before the files are put in place and once
# after: keeps in launcher_install_record what a real install, one without DESTDIR, put in place,
# for cmake_uninstall.cmake. Each line is an installed file, or a folder that the install made
# (ending in "/"). A later install adds to the record, so that reinstalling over an install
# forgets none of the folders that the first one made. Staged installs (into DESTDIR, or into
# CPack's staging folder for a package) are left out: they are removed with their stage.
if(NOT "$ENV{DESTDIR}" STREQUAL "" OR CMAKE_INSTALL_PREFIX MATCHES "/_CPack_Packages/")
    return()
endif()

if(NOT launcher_install_finished)
    # Before: the folders that do not exist yet, from the prefix down to each destination.
    set(launcher_made_folders)
    set(prefix "${CMAKE_INSTALL_PREFIX}")
    foreach(destination IN LISTS launcher_install_folders)
        if(NOT IS_ABSOLUTE "${destination}")
            set(destination "${prefix}/${destination}")
        endif()
        file(TO_CMAKE_PATH "${destination}" folder)
        while(NOT IS_DIRECTORY "${folder}")
            list(APPEND launcher_made_folders "${folder}/")
            get_filename_component(parent "${folder}" DIRECTORY)
            if(parent STREQUAL folder)
                break()
            endif()
            set(folder "${parent}")
        endwhile()
    endforeach()
    return()
endif()

# After: the files of this install and the folders it made, added to the record.
set(record)
if(EXISTS "${launcher_install_record}")
    file(STRINGS "${launcher_install_record}" record)
endif()
list(APPEND record ${CMAKE_INSTALL_MANIFEST_FILES} ${launcher_made_folders})
list(REMOVE_DUPLICATES record)
list(JOIN record "\n" record)
file(WRITE "${launcher_install_record}" "${record}\n")
