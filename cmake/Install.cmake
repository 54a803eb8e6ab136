# Install layout, the Debian games layout under any prefix:
#   <prefix>/games/talvane                            the game, the command players type
#   <prefix>/share/games/talvane/themes/...           the theme folders and their sounds
#   <prefix>/share/applications/talvane.desktop
#   <prefix>/share/metainfo/org.talvane.talvane.metainfo.xml
#   <prefix>/share/icons/hicolor/<size>/apps/talvane.png
#   <prefix>/share/man/man6/talvane.6
# The game finds its themes beside itself when there is a "themes" folder there (the build
# tree), else at the data folder's place relative to itself, so an installed tree still works
# when it is moved or staged with DESTDIR.

include(GNUInstallDirs)

set(TALVANE_INSTALL_GAMESDIR games CACHE STRING
  "Folder of the executable, relative to the prefix (bin for a folder on the PATH)")
set(TALVANE_INSTALL_DATADIR ${CMAKE_INSTALL_DATADIR}/games/talvane CACHE STRING
  "Folder of the game's themes, relative to the prefix")
foreach(_dir TALVANE_INSTALL_GAMESDIR TALVANE_INSTALL_DATADIR)
  if(IS_ABSOLUTE "${${_dir}}")
    message(FATAL_ERROR "${_dir} must be relative to the prefix, so the tree stays relocatable")
  endif()
endforeach()

file(RELATIVE_PATH _talvane_themes_from_executable
  /prefix/${TALVANE_INSTALL_GAMESDIR} /prefix/${TALVANE_INSTALL_DATADIR}/themes)
target_compile_definitions(talvane_core
  PUBLIC TALVANE_THEMES_FROM_EXECUTABLE="${_talvane_themes_from_executable}")

install(PROGRAMS $<TARGET_FILE:Talvane> DESTINATION ${TALVANE_INSTALL_GAMESDIR} RENAME talvane)
install(DIRECTORY ${CMAKE_SOURCE_DIR}/themes/ DESTINATION ${TALVANE_INSTALL_DATADIR}/themes)

# Under the name the windows give as their app id (the manifest's be:desktop_id).
install(FILES ${CMAKE_SOURCE_DIR}/resources/${TALVANE_DESKTOP_ID}.desktop
  DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
# Software centres describe the game from this; it gives the release's version.
configure_file(${CMAKE_SOURCE_DIR}/resources/org.talvane.talvane.metainfo.xml.in
  ${CMAKE_BINARY_DIR}/org.talvane.talvane.metainfo.xml @ONLY)
install(FILES ${CMAKE_BINARY_DIR}/org.talvane.talvane.metainfo.xml
  DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)
install(FILES ${CMAKE_SOURCE_DIR}/docs/talvane.6 DESTINATION ${CMAKE_INSTALL_MANDIR}/man6)

foreach(_size 48 128 256)
  set(_icon ${CMAKE_SOURCE_DIR}/resources/icons/${TALVANE_DESKTOP_ID}-${_size}.png)
  if(EXISTS ${_icon})
    install(FILES ${_icon}
      DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/${_size}x${_size}/apps
      RENAME ${TALVANE_DESKTOP_ID}.png)
  endif()
endforeach()
