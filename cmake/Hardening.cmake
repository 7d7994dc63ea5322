# The toolchain's hardening for the optimised builds, the ones that get installed and packaged:
# a strong stack protector, _FORTIFY_SOURCE (which needs optimisation), full RELRO with BIND_NOW
# and position-independent executables. Sanitizer builds go without: their run-time library
# replaces the checked functions. Windows and MSVC keep their own defaults.
option(LAUNCHER_HARDENING "Harden the optimised builds (stack protector, _FORTIFY_SOURCE, RELRO, BIND_NOW, PIE)" ON)

# Position-independent code everywhere (Qt's libraries ask for it anyway), linked as PIE.
set(CMAKE_POSITION_INDEPENDENT_CODE ON)
include(CheckPIESupported)
check_pie_supported()

if(LAUNCHER_HARDENING AND NOT LAUNCHER_SANITIZE AND NOT WIN32
   AND CMAKE_CXX_COMPILER_ID MATCHES "GNU|Clang")
    set(launcher_optimised $<CONFIG:Release,RelWithDebInfo,MinSizeRel>)
    # Undefined first: some compilers define _FORTIFY_SOURCE themselves, and a second definition
    # would be a warning.
    add_compile_options(
        $<${launcher_optimised}:-fstack-protector-strong>
        $<${launcher_optimised}:-U_FORTIFY_SOURCE>
        $<${launcher_optimised}:-D_FORTIFY_SOURCE=2>)
    if(CMAKE_EXECUTABLE_FORMAT STREQUAL "ELF")
        add_link_options($<${launcher_optimised}:LINKER:-z,relro,-z,now>)
    endif()
endif()
