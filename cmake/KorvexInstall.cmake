# What `cmake --install` puts where: the three programs in bin/, the desktop entry, the icon, the
# AppStream metainfo and man pages generated from each program's --help (help2man).
include(GNUInstallDirs)

set(KORVEX_APP_ID org.korvexlink.KorvexLink)
set(KORVEX_DATA ${PROJECT_SOURCE_DIR}/data)

foreach(program KorvexLink korvexlink-cli korvexlink-sim)
  if(TARGET ${program})
    install(TARGETS ${program} RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
  endif()
endforeach()

if(TARGET KorvexLink)
  install(FILES ${KORVEX_DATA}/${KORVEX_APP_ID}.desktop
          DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
  install(FILES ${KORVEX_DATA}/${KORVEX_APP_ID}.metainfo.xml
          DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)
  install(FILES ${KORVEX_DATA}/icons/${KORVEX_APP_ID}.svg
          DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps)
  install(FILES ${KORVEX_DATA}/icons/${KORVEX_APP_ID}.png
          DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/256x256/apps)
endif()

# Man pages: help2man runs each program's --help (none of them needs a display for that).
find_program(HELP2MAN help2man)
find_program(GZIP gzip)
set(KORVEX_MAN_NAMES
    "KorvexLink=editor and remote control for Korvex loudspeaker processors"
    "korvexlink-cli=read, write and back up loudspeaker processor programs"
    "korvexlink-sim=virtual loudspeaker processor for KorvexLink")
if(HELP2MAN AND GZIP)
  set(pages)
  foreach(entry ${KORVEX_MAN_NAMES})
    string(REPLACE "=" ";" parts "${entry}")
    list(GET parts 0 program)
    list(GET parts 1 summary)
    if(NOT TARGET ${program})
      continue()
    endif()
    set(page ${PROJECT_BINARY_DIR}/man/${program}.1)
    add_custom_command(
      OUTPUT ${page}.gz
      COMMAND ${CMAKE_COMMAND} -E make_directory ${PROJECT_BINARY_DIR}/man
      COMMAND ${CMAKE_COMMAND} -E env QT_QPA_PLATFORM=offscreen ${HELP2MAN} --no-info
              --no-discard-stderr --section=1 --name=${summary}
              --version-string=${PROJECT_VERSION} --output=${page} $<TARGET_FILE:${program}>
      COMMAND ${GZIP} -9nf ${page}
      DEPENDS ${program}
      COMMENT "Man page of ${program}"
      VERBATIM)
    list(APPEND pages ${page}.gz)
  endforeach()
  add_custom_target(man_pages ALL DEPENDS ${pages})
  install(FILES ${pages} DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
else()
  message(STATUS "help2man or gzip not found: no man pages (apt install help2man)")
endif()
