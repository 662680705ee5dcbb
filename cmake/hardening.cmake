# Debian's hardening flags (dpkg-buildflags' hardening=+all, and newer dpkg's stack clash and
# control flow protection) for desktop builds on Linux.
option(TORNELLE_HARDENING "Build with the distribution's hardening flags" ON)

# The sanitizer and fuzz builds go without: fortified calls hide memory errors from ASan.
if(TORNELLE_HARDENING AND CMAKE_SYSTEM_NAME STREQUAL "Linux" AND NOT TORNELLE_SANITIZE AND NOT TORNELLE_FUZZ)
  include(CheckCXXCompilerFlag)
  include(CheckPIESupported)

  check_pie_supported(LANGUAGES CXX)
  set(CMAKE_POSITION_INDEPENDENT_CODE ON)

  add_compile_options(-fstack-protector-strong -Wformat -Werror=format-security)
  # Fortified libc calls need the optimiser (a Debug build would only warn that they are off); the
  # level is set afresh, as some compilers predefine their own.
  add_compile_options($<$<NOT:$<CONFIG:Debug>>:-U_FORTIFY_SOURCE> $<$<NOT:$<CONFIG:Debug>>:-D_FORTIFY_SOURCE=2>)
  # Both depend on the target: control flow protection is x86's, stack clash protection is newer
  # than some compilers.
  foreach(flag -fstack-clash-protection -fcf-protection)
    string(MAKE_C_IDENTIFIER "TORNELLE_HAS${flag}" supported)
    check_cxx_compiler_flag(${flag} ${supported})
    if(${supported})
      add_compile_options(${flag})
    endif()
  endforeach()
  add_link_options(-Wl,-z,relro -Wl,-z,now)
endif()
