# Installation and packages: a .deb on Linux, a .zip on Windows. Everything a
# package holds is made here, so that anyone's cpack gives the same package.
include(GNUInstallDirs)

set(POSTAVY_MAINTAINER "postavy authors <postavy@example.org>" CACHE STRING
  "Maintainer of the Debian package, as \"Name <address>\"")

if(WIN32)
  # Notepad before Windows 10 1809 shows line breaks only where a line ends
  # with CR LF: the licence and this README get them.
  configure_file(LICENSE LICENSE.txt @ONLY NEWLINE_STYLE CRLF)
  # The players' own text, in Czech: UTF-8 with a BOM, by which Notepad
  # knows it, and CR LF.
  configure_file(doc/ctimne.txt ctimne.txt @ONLY)
  file(READ ${CMAKE_CURRENT_BINARY_DIR}/ctimne.txt ctimne)
  string(REPLACE "\n" "\r\n" ctimne "${ctimne}")
  string(ASCII 239 187 191 bom)
  file(WRITE ${CMAKE_CURRENT_BINARY_DIR}/ČTIMNE.txt "${bom}${ctimne}")
  set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS README.md)
  file(READ README.md readme)
  string(REPLACE "\n" "\r\n" readme "${readme}")
  file(WRITE ${CMAKE_CURRENT_BINARY_DIR}/README.md "${readme}")
  install(TARGETS postavy RUNTIME DESTINATION .)
  install(FILES ${CMAKE_CURRENT_BINARY_DIR}/README.md
          ${CMAKE_CURRENT_BINARY_DIR}/LICENSE.txt
          ${CMAKE_CURRENT_BINARY_DIR}/ČTIMNE.txt DESTINATION .)
  set(CPACK_GENERATOR ZIP)
  set(CPACK_SYSTEM_NAME windows-x86_64)
else()
  # Debian's policy puts games in /usr/games and their manuals in section 6;
  # the manual pages, the changelog and documentation over 4 kB go
  # compressed, without a time stamp.
  find_program(POSTAVY_GZIP gzip REQUIRED)
  set(dokumenty ${CMAKE_CURRENT_BINARY_DIR}/dokumenty)
  configure_file(doc/postavy.6.in ${dokumenty}/en/postavy.6 @ONLY)
  configure_file(doc/postavy.cs.6.in ${dokumenty}/cs/postavy.6 @ONLY)
  configure_file(README.md ${dokumenty}/README.md COPYONLY)
  set(POSTAVY_MANUALY ${dokumenty}/en/postavy.6 ${dokumenty}/cs/postavy.6)
  include(cmake/changelog.cmake)
  postavy_debian_changelog(CHANGELOG.md ${dokumenty}/changelog postavy
    "${POSTAVY_MAINTAINER}")

  # The licence's text, as a paragraph of Debian's machine-readable copyright
  # file: every line indented by one space, a blank line as " .".
  set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS LICENSE)
  file(READ LICENSE licence)
  string(FIND "${licence}" "Permission is hereby granted" zacatek)
  string(SUBSTRING "${licence}" ${zacatek} -1 licence)
  string(STRIP "${licence}" licence)
  string(REPLACE "\n\n" "\n.\n" licence "${licence}")
  string(REPLACE "\n" "\n " POSTAVY_LICENCE_TEXT "${licence}")
  configure_file(cmake/copyright.in ${dokumenty}/copyright @ONLY)

  set(zabalene)
  foreach(soubor en/postavy.6 cs/postavy.6 changelog README.md)
    add_custom_command(OUTPUT ${dokumenty}/${soubor}.gz
      COMMAND ${POSTAVY_GZIP} -9nkf ${soubor}
      DEPENDS ${dokumenty}/${soubor}
      WORKING_DIRECTORY ${dokumenty}
      VERBATIM)
    list(APPEND zabalene ${dokumenty}/${soubor}.gz)
  endforeach()
  add_custom_target(postavy_dokumenty ALL DEPENDS ${zabalene})

  install(TARGETS postavy RUNTIME DESTINATION games)
  # The compilers' notes in .comment say nothing a user needs; Debian's own
  # packages drop them when they strip.
  if(CMAKE_OBJCOPY)
    install(CODE "execute_process(COMMAND ${CMAKE_OBJCOPY}
        --remove-section=.comment
        \"\$ENV{DESTDIR}\${CMAKE_INSTALL_PREFIX}/games/postavy\"
      COMMAND_ERROR_IS_FATAL ANY)")
  endif()
  install(FILES ${dokumenty}/en/postavy.6.gz
          DESTINATION ${CMAKE_INSTALL_MANDIR}/man6)
  install(FILES ${dokumenty}/cs/postavy.6.gz
          DESTINATION ${CMAKE_INSTALL_MANDIR}/cs/man6)
  install(FILES ${dokumenty}/README.md.gz ${dokumenty}/copyright
          ${dokumenty}/changelog.gz DESTINATION ${CMAKE_INSTALL_DOCDIR})

  set(CPACK_GENERATOR DEB)
  set(CPACK_DEBIAN_PACKAGE_SECTION games)
  set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
  find_program(POSTAVY_DPKG_SHLIBDEPS dpkg-shlibdeps)
  if(POSTAVY_DPKG_SHLIBDEPS)
    set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
  else()
    set(CPACK_DEBIAN_PACKAGE_DEPENDS "libc6")
    if(NOT POSTAVY_STATIC_RUNTIME)
      set(CPACK_DEBIAN_PACKAGE_DEPENDS "libc6, libstdc++6, libgcc-s1")
    endif()
  endif()
endif()

set(CPACK_PACKAGE_NAME postavy)
set(CPACK_PACKAGE_CONTACT "${POSTAVY_MAINTAINER}")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY
  "character generator for a Czech tabletop role-playing game")
set(CPACK_PACKAGE_DESCRIPTION
"postavy asks for a character's name and rolls ten-sided dice for everything
else: six attributes, a maximum age, talents and flaws from a fixed catalogue
and background points. It prints the character sheet in Czech and goes on
with another character for as long as the answer is ano (yes).

A sheet can be saved as a UTF-8 text file. Saving never overwrites anything,
and a saved file is synced to the disk and never left incomplete.")
set(CPACK_STRIP_FILES ON)
set(CPACK_INCLUDE_TOPLEVEL_DIRECTORY OFF)
include(CPack)
