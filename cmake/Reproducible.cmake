# The same sources give the same bytes, wherever and by whomever they are built.
#
# The optimised builds, the ones that get packaged, name their sources relative to the source and
# build folders: __FILE__ in the toolkit's macros and the file names in any debug information
# carry no path of the building machine, so that the programs (and their build ids, which the
# linker computes from their contents, debug information included) do not depend on where the
# build ran. Debug builds keep the full paths for the debugger.
if(CMAKE_CXX_COMPILER_ID MATCHES "GNU|Clang")
    set(launcher_optimised $<CONFIG:Release,RelWithDebInfo,MinSizeRel>)
    add_compile_options(
        $<${launcher_optimised}:-ffile-prefix-map=${PROJECT_SOURCE_DIR}/=>
        $<${launcher_optimised}:-ffile-prefix-map=${PROJECT_BINARY_DIR}/=>)
endif()

# The folders that an install (and so every package) makes are rwxr-xr-x whatever the umask of
# the one who builds, as the files' modes already are.
if(NOT DEFINED CMAKE_INSTALL_DEFAULT_DIRECTORY_PERMISSIONS)
    set(CMAKE_INSTALL_DEFAULT_DIRECTORY_PERMISSIONS
        OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)
endif()
