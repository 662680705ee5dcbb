# CMake toolchain for 64-bit Windows with Debian's MinGW-w64 (POSIX thread model, so that
# std::thread and std::mutex exist). TORNELLE_WINDOWS_PREFIX, the libraries that
# tools/windows/build-deps.sh built, is searched before the compiler's own folder.
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86_64)
set(TORNELLE_MINGW x86_64-w64-mingw32)
set(CMAKE_C_COMPILER ${TORNELLE_MINGW}-gcc-posix)
set(CMAKE_CXX_COMPILER ${TORNELLE_MINGW}-g++-posix)
set(CMAKE_RC_COMPILER ${TORNELLE_MINGW}-windres)
set(CMAKE_AR ${TORNELLE_MINGW}-gcc-ar-posix CACHE FILEPATH "")
set(CMAKE_RANLIB ${TORNELLE_MINGW}-gcc-ranlib-posix CACHE FILEPATH "")

# Kept for the projects that try_compile() configures (they see only what is listed here).
list(APPEND CMAKE_TRY_COMPILE_PLATFORM_VARIABLES TORNELLE_WINDOWS_PREFIX)
set(CMAKE_FIND_ROOT_PATH ${TORNELLE_WINDOWS_PREFIX} /usr/${TORNELLE_MINGW})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)

# Programs built here run under Wine (tests, generators).
set(CMAKE_CROSSCOMPILING_EMULATOR wine)

# pkg-config looks only in the libraries' prefix and the compiler's folder, never at the
# machine's own Linux libraries.
set(ENV{PKG_CONFIG_LIBDIR} "${TORNELLE_WINDOWS_PREFIX}/lib/pkgconfig:/usr/${TORNELLE_MINGW}/lib/pkgconfig")
set(ENV{PKG_CONFIG_PATH} "")
