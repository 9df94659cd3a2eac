# The Debian package for classroom machines: `cmake --build build --target package` makes
# robik3d_VERSION_ARCH.deb from the install rules, with the program folder under /usr/lib/robik3d,
# the commands in /usr/bin, and the desktop entries, document types, icons and AppStream data
# under /usr/share. Its dependencies come from the libraries the programs link (dpkg-shlibdeps),
# Qt's SVG plug-ins among them, since the programs link Qt SVG.
# A build folder configured with the earlier placeholder takes the project's address instead.
if(ROBIK_PACKAGE_MAINTAINER STREQUAL "Robik 3D maintainers <robik3d@users.noreply.github.com>")
  unset(ROBIK_PACKAGE_MAINTAINER CACHE)
endif()
set(ROBIK_PACKAGE_MAINTAINER "Robik 3D developers <robik3d@tivok.hu>"
  CACHE STRING "The Maintainer field of the Debian package")
set(ROBIK_PACKAGE_PREFIX /usr)
set(ROBIK_PACKAGE_FOLDER ${ROBIK_PACKAGE_PREFIX}/${ROBIK_INSTALL_DIR})
set(ROBIK_PACKAGING_DIR ${PROJECT_SOURCE_DIR}/packaging)
set(ROBIK_PACKAGE_BUILD_DIR ${CMAKE_BINARY_DIR}/packaging)

# Lower-case commands, as Debian names them, beside the program folder's own names.
install(CODE "
  set(root \"\$ENV{DESTDIR}\${CMAKE_INSTALL_PREFIX}\")
  foreach(program Robik3D RobikRun LangPick)
    string(TOLOWER \${program} command)
    if(EXISTS \"\${root}/${ROBIK_INSTALL_DIR}/\${program}\")
      file(CREATE_LINK \"../${ROBIK_INSTALL_DIR}/\${program}\" \"\${root}/${CMAKE_INSTALL_BINDIR}/\${command}\" SYMBOLIC)
    endif()
  endforeach()
  # A packaging run ships the programs without their debugging information.
  if(NOT \"\$ENV{DESTDIR}\" STREQUAL \"\")
    foreach(program Robik3D RobikRun LangPick robik-pictures.so)
      if(EXISTS \"\${root}/${ROBIK_INSTALL_DIR}/\${program}\")
        execute_process(COMMAND \"${CMAKE_STRIP}\" --strip-unneeded --remove-section=.comment
          --remove-section=.note \"\${root}/${ROBIK_INSTALL_DIR}/\${program}\" RESULT_VARIABLE stripped)
        if(NOT stripped EQUAL 0)
          message(FATAL_ERROR \"\${program} could not be stripped\")
        endif()
      endif()
    endforeach()
  endif()
")
install(FILES ${ROBIK_PACKAGING_DIR}/hu.tivok.robik3d.metainfo.xml
  DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)

# Debian's own documents of the package: the copyright and the changelog, compressed without a
# time stamp so that the package is the same from build to build.
file(MAKE_DIRECTORY ${ROBIK_PACKAGE_BUILD_DIR})
execute_process(COMMAND gzip -9nc ${ROBIK_PACKAGING_DIR}/changelog
  OUTPUT_FILE ${ROBIK_PACKAGE_BUILD_DIR}/changelog.gz RESULT_VARIABLE gzipped)
if(NOT gzipped EQUAL 0)
  message(FATAL_ERROR "gzip could not compress packaging/changelog")
endif()
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${ROBIK_PACKAGING_DIR}/changelog)
install(FILES ${ROBIK_PACKAGING_DIR}/copyright ${ROBIK_PACKAGE_BUILD_DIR}/changelog.gz
  DESTINATION ${CMAKE_INSTALL_DATADIR}/doc/robik3d)

# A manual page for each command, found under the program folder's names as well.
foreach(program Robik3D RobikRun LangPick)
  string(TOLOWER ${program} command)
  execute_process(COMMAND gzip -9nc ${ROBIK_PACKAGING_DIR}/${command}.1
    OUTPUT_FILE ${ROBIK_PACKAGE_BUILD_DIR}/${command}.1.gz RESULT_VARIABLE gzipped)
  if(NOT gzipped EQUAL 0)
    message(FATAL_ERROR "gzip could not compress packaging/${command}.1")
  endif()
  set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${ROBIK_PACKAGING_DIR}/${command}.1)
  install(FILES ${ROBIK_PACKAGE_BUILD_DIR}/${command}.1.gz DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
  install(CODE "file(CREATE_LINK ${command}.1.gz
    \"\$ENV{DESTDIR}\${CMAKE_INSTALL_PREFIX}/${CMAKE_INSTALL_MANDIR}/man1/${program}.1.gz\" SYMBOLIC)")
endforeach()
configure_file(${ROBIK_PACKAGING_DIR}/postrm.in ${ROBIK_PACKAGE_BUILD_DIR}/postrm @ONLY
  FILE_PERMISSIONS OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE WORLD_READ
  WORLD_EXECUTE)

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME robik3d)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_VENDOR tivok)
set(CPACK_PACKAGE_CONTACT ${ROBIK_PACKAGE_MAINTAINER})
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "learning environment: program a robot in a 3D room")
# CPack puts the summary first and indents every line of the rest.
set(CPACK_DEBIAN_PACKAGE_DESCRIPTION "A learner drives the robot Robik around a room of cells drawn in an
isometric picture: with the keyboard, with one-line commands, or with a
program of their own commands and conditions, and watches every step.

RobikRun checks a whole class's programs against the rooms of a task and
writes a table, CSV and JUnit reports; LangPick chooses the language of
the interface.")
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION education)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_CONTROL_EXTRA ${ROBIK_PACKAGE_BUILD_DIR}/postrm)
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)
# The install rules write the desktop entries with the final prefix in them, so the package is
# installed as to /usr under a staging DESTDIR.
set(CPACK_SET_DESTDIR ON)
set(CPACK_INSTALL_PREFIX ${ROBIK_PACKAGE_PREFIX})
set(CPACK_PACKAGING_INSTALL_PREFIX ${ROBIK_PACKAGE_PREFIX})
set(CPACK_STRIP_FILES OFF)
include(CPack)
