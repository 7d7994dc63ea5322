# Packages made by CPack from the install rules: a binary tarball everywhere, a Debian package on
# Linux (cpack -G DEB) and a source tarball (cpack --config CPackSourceConfig.cmake).
set(CPACK_VERBATIM_VARIABLES ON)

set(CPACK_PACKAGE_NAME tallowick-launcher)
set(CPACK_PACKAGE_VENDOR "The Tallowick developers")
set(CPACK_PACKAGE_CONTACT "The Tallowick developers <launcher@tallowick.org>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "${PROJECT_DESCRIPTION}")
# The long description, wrapped for the package managers that show it as it is written.
set(CPACK_PACKAGE_DESCRIPTION
    "In one small window you choose how the game Tallowick starts: the game"
    "folder, a level, the numbers of cats, random walls and lives, the level"
    "editor's options, a few global switches and an ordered list of mods. Then"
    "one click starts the game or its level editor. Every choice is kept for the"
    "next time, and the window speaks English or French.")
string(JOIN "\n" CPACK_PACKAGE_DESCRIPTION ${CPACK_PACKAGE_DESCRIPTION})
set(CPACK_RESOURCE_FILE_LICENSE ${PROJECT_SOURCE_DIR}/LICENSE)
set(CPACK_RESOURCE_FILE_README ${PROJECT_SOURCE_DIR}/README.md)
set(CPACK_STRIP_FILES ON)

set(CPACK_GENERATOR TGZ)
if(WIN32)
    # A zip holding one folder that runs from wherever it is unpacked.
    set(CPACK_GENERATOR ZIP)
    set(CPACK_PACKAGE_FILE_NAME "${CPACK_PACKAGE_NAME}-${PROJECT_VERSION}-windows-x86_64")
    if(CMAKE_SYSTEM_PROCESSOR MATCHES "^(ARM64|aarch64)$")
        set(CPACK_PACKAGE_FILE_NAME "${CPACK_PACKAGE_NAME}-${PROJECT_VERSION}-windows-arm64")
    endif()
elseif(CMAKE_SYSTEM_NAME STREQUAL "Linux")
    list(APPEND CPACK_GENERATOR DEB)
endif()

# Debian: installed under /usr, named tallowick-launcher_<version>_<architecture>.deb, in the
# section games with its programs in /usr/games.
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION games)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
# The toolkit's own French texts (file dialogs, standard buttons); the launcher works without them.
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS qt6-translations-l10n)
# The game is a Windows program: without a handler registered for such programs, the launcher
# starts it through wine.
set(CPACK_DEBIAN_PACKAGE_SUGGESTS wine)
# The run-time libraries are read off the executable where dpkg-shlibdeps is there to do it.
find_program(LAUNCHER_DPKG_SHLIBDEPS dpkg-shlibdeps)
mark_as_advanced(LAUNCHER_DPKG_SHLIBDEPS)
if(LAUNCHER_DPKG_SHLIBDEPS)
    set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
else()
    set(CPACK_DEBIAN_PACKAGE_DEPENDS "libqt6widgets6 (>= 6.4)")
endif()

# The source tarball: the work tree without version control, build folders and editor files.
set(CPACK_SOURCE_GENERATOR TGZ)
set(CPACK_SOURCE_PACKAGE_FILE_NAME "${CPACK_PACKAGE_NAME}-${PROJECT_VERSION}")
string(REGEX REPLACE "([][+.*()^$?|\\\\])" "\\\\\\1" launcher_source_dir_regex
    "${PROJECT_SOURCE_DIR}")
set(CPACK_SOURCE_IGNORE_FILES
    "/\\.git/"
    "/\\.git$"
    "^${launcher_source_dir_regex}/build[^/]*/"
    "/__pycache__/"
    "\\.user$"
    "~$")
file(RELATIVE_PATH launcher_binary_dir_in_source "${PROJECT_SOURCE_DIR}" "${PROJECT_BINARY_DIR}")
if(NOT launcher_binary_dir_in_source MATCHES "^\\.\\./" AND NOT launcher_binary_dir_in_source STREQUAL "")
    string(REGEX REPLACE "([][+.*()^$?|\\\\])" "\\\\\\1" launcher_binary_dir_regex
        "${PROJECT_BINARY_DIR}")
    list(APPEND CPACK_SOURCE_IGNORE_FILES "^${launcher_binary_dir_regex}/")
endif()

# The source tarball carries the time of the commit it was made from, for a release built from it.
find_package(Git QUIET)
set(CPACK_LAUNCHER_GIT "${GIT_EXECUTABLE}")
set(CPACK_LAUNCHER_SOURCE_DIR "${PROJECT_SOURCE_DIR}")
set(CPACK_PRE_BUILD_SCRIPTS ${CMAKE_CURRENT_LIST_DIR}/SourcePackageDate.cmake)

include(CPack)
