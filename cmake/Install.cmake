# Install layout: the game and its theme folders live together in a private folder, since
# the game finds its themes beside its own executable; a launcher link in bin/ starts it.
#   <prefix>/<libdir>/talvane/Talvane
#   <prefix>/<libdir>/talvane/themes/...
#   <prefix>/bin/talvane -> ../<libdir>/talvane/Talvane
#   <prefix>/share/applications/talvane.desktop
#   <prefix>/share/metainfo/org.talvane.talvane.metainfo.xml
#   <prefix>/share/icons/hicolor/<size>/apps/talvane.png
#   <prefix>/share/man/man6/talvane.6

include(GNUInstallDirs)

set(TALVANE_INSTALL_GAMEDIR ${CMAKE_INSTALL_LIBDIR}/talvane)

install(TARGETS Talvane RUNTIME DESTINATION ${TALVANE_INSTALL_GAMEDIR})

# The theme rules may have put the themes elsewhere; the game only looks beside itself.
if(NOT DEFINED TALVANE_INSTALL_BINDIR OR NOT TALVANE_INSTALL_BINDIR STREQUAL TALVANE_INSTALL_GAMEDIR)
  install(DIRECTORY ${CMAKE_SOURCE_DIR}/themes/ DESTINATION ${TALVANE_INSTALL_GAMEDIR}/themes)
endif()

# A relative link, so the installed tree can be moved or staged with DESTDIR. The prefix
# is read when installing, since --prefix may differ from the configured one.
file(RELATIVE_PATH _talvane_link_target
  /prefix/${CMAKE_INSTALL_BINDIR} /prefix/${TALVANE_INSTALL_GAMEDIR}/Talvane)
install(CODE "
  set(_bindir \"\$ENV{DESTDIR}\${CMAKE_INSTALL_PREFIX}/${CMAKE_INSTALL_BINDIR}\")
  file(MAKE_DIRECTORY \"\${_bindir}\")
  file(REMOVE \"\${_bindir}/talvane\")
  file(CREATE_LINK \"${_talvane_link_target}\" \"\${_bindir}/talvane\" SYMBOLIC)
  message(STATUS \"Installing: \${_bindir}/talvane -> ${_talvane_link_target}\")
")

install(FILES ${CMAKE_SOURCE_DIR}/resources/talvane.desktop
  DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
# Software centres describe the game from this.
install(FILES ${CMAKE_SOURCE_DIR}/resources/org.talvane.talvane.metainfo.xml
  DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)

install(FILES ${CMAKE_SOURCE_DIR}/docs/talvane.6 DESTINATION ${CMAKE_INSTALL_MANDIR}/man6)

foreach(_size 48 128 256)
  set(_icon ${CMAKE_SOURCE_DIR}/resources/icons/talvane-${_size}.png)
  if(EXISTS ${_icon})
    install(FILES ${_icon}
      DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/${_size}x${_size}/apps
      RENAME talvane.png)
  endif()
endforeach()
