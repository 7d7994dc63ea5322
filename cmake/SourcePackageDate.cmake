# Run by CPack once it has copied a package's files into its staging folder. In the source
# tarball it writes the file SOURCE_DATE_EPOCH at the top: the time, in seconds since 1970, of the
# commit the tarball was made from (or the one the environment names as SOURCE_DATE_EPOCH). A
# release built from the unpacked tarball, which has no version control, takes its one time from
# that file, as a release from a clone takes it from the last commit (tools/build-release).

# Binary packages install the project; the source tarball copies the source folder instead.
if(CPACK_INSTALL_CMAKE_PROJECTS OR NOT CPACK_INSTALLED_DIRECTORIES)
    return()
endif()

set(launcher_source_date "$ENV{SOURCE_DATE_EPOCH}")
if(launcher_source_date STREQUAL "" AND CPACK_LAUNCHER_GIT)
    # Only when the source folder is a clone of its own, not a folder inside some other one.
    execute_process(COMMAND ${CPACK_LAUNCHER_GIT} rev-parse --show-toplevel
        WORKING_DIRECTORY ${CPACK_LAUNCHER_SOURCE_DIR}
        OUTPUT_VARIABLE launcher_git_top OUTPUT_STRIP_TRAILING_WHITESPACE
        RESULT_VARIABLE launcher_git_status ERROR_QUIET)
    if(launcher_git_status EQUAL 0)
        file(REAL_PATH "${launcher_git_top}" launcher_git_top)
        file(REAL_PATH "${CPACK_LAUNCHER_SOURCE_DIR}" launcher_source_top)
    endif()
    if(launcher_git_status EQUAL 0 AND launcher_git_top STREQUAL launcher_source_top)
        execute_process(COMMAND ${CPACK_LAUNCHER_GIT} log -1 --format=%ct
            WORKING_DIRECTORY ${CPACK_LAUNCHER_SOURCE_DIR}
            OUTPUT_VARIABLE launcher_source_date OUTPUT_STRIP_TRAILING_WHITESPACE ERROR_QUIET)
    endif()
endif()

if(launcher_source_date MATCHES "^[0-9]+$")
    file(WRITE "${CPACK_TEMPORARY_INSTALL_DIRECTORY}/SOURCE_DATE_EPOCH" "${launcher_source_date}\n")
elseif(NOT EXISTS "${CPACK_TEMPORARY_INSTALL_DIRECTORY}/SOURCE_DATE_EPOCH")
    message(WARNING "The source tarball carries no SOURCE_DATE_EPOCH: the source folder is not a "
                    "clone with a commit and the environment names no SOURCE_DATE_EPOCH.")
endif()
