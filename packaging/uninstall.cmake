# Removes what the last install from a build folder put in place (make uninstall): the files of
# CMake's install manifest, under $DESTDIR as the install put them, then the game's own folders.
# Usage: [DESTDIR=DIR] cmake -DMANIFEST=BUILD/install_manifest.txt -DPREFIX=PREFIX -P uninstall.cmake
if(NOT EXISTS "${MANIFEST}")
  message(FATAL_ERROR "${MANIFEST} does not exist: nothing was installed from that build folder")
endif()
string(REGEX REPLACE "/+$" "" prefix "${PREFIX}")
set(destdir "$ENV{DESTDIR}")

# The manifest holds only the last install from the build folder, which may have gone elsewhere
# (make package stages one of its own): one that lists files outside the prefix removes nothing.
file(STRINGS "${MANIFEST}" installed)
set(outside)
foreach(path IN LISTS installed)
  string(FIND "${path}" "${prefix}/" at)
  if(NOT at EQUAL 0)
    list(APPEND outside "${path}")
  endif()
endforeach()
if(outside)
  list(LENGTH outside count)
  list(GET outside 0 first)
  message(FATAL_ERROR "${MANIFEST} lists ${count} files outside ${PREFIX} (${first} ...), so nothing "
          "was removed: the last install from that build folder went elsewhere (another PREFIX, or "
          "make package's own). Give make uninstall that install's PREFIX, or repeat "
          "make install PREFIX=${PREFIX} first.")
endif()

# The files, and the folders named tornelle (with those inside them) that they leave empty: the
# game's own. Shared folders such as the icon theme's stay.
set(ownFolders)
foreach(path IN LISTS installed)
  set(file "${destdir}${path}")
  if(EXISTS "${file}" OR IS_SYMLINK "${file}")
    message(STATUS "Removing: ${file}")
    file(REMOVE "${file}")
  else()
    message(STATUS "Already gone: ${file}")
  endif()
  get_filename_component(folder "${path}" DIRECTORY)
  while(folder MATCHES "/tornelle(/|$)" AND NOT folder STREQUAL prefix)
    list(APPEND ownFolders "${folder}")
    get_filename_component(folder "${folder}" DIRECTORY)
  endwhile()
endforeach()
# Deepest first, so that a folder's own subfolders are gone before it is looked at.
list(REMOVE_DUPLICATES ownFolders)
list(SORT ownFolders)
list(REVERSE ownFolders)
foreach(folder IN LISTS ownFolders)
  set(dir "${destdir}${folder}")
  file(GLOB left LIST_DIRECTORIES true "${dir}/*")
  if(IS_DIRECTORY "${dir}" AND NOT left)
    message(STATUS "Removing: ${dir}/")
    file(REMOVE_RECURSE "${dir}")
  endif()
endforeach()
