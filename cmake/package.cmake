# SPDX-License-Identifier: MIT
# cpack -G DEB in the build folder: the four programs, their pages, and
# the judges' files under share/pancheck. The packager names the
# maintainer: -DPANCHECK_MAINTAINER="Name <address>".
set(PANCHECK_MAINTAINER "pancheck maintainers <pancheck@localhost>" CACHE
  STRING "The Debian package's maintainer, as Name <address>")

set(docdir ${CMAKE_INSTALL_DATADIR}/doc/pancheck)
set(packaging ${CMAKE_BINARY_DIR}/packaging)
install(FILES packaging/copyright DESTINATION ${docdir})
configure_file(packaging/changelog.in ${packaging}/changelog @ONLY)
add_custom_command(OUTPUT ${packaging}/changelog.gz
  COMMAND gzip -9nkf ${packaging}/changelog
  DEPENDS ${packaging}/changelog VERBATIM)
add_custom_target(changelog ALL DEPENDS ${packaging}/changelog.gz)
install(FILES ${packaging}/changelog.gz DESTINATION ${docdir})

# CMS takes its checker as a binary, so one lives in share/ too.
set(checker usr/share/pancheck/cms/check/checker)
set(STATIC_OVERRIDES
  "pancheck: arch-dependent-file-in-usr-share [${checker}]")
set(static ${checker})
if(PANCHECK_STATIC)
  foreach(prog IN LISTS programs)
    list(APPEND static usr/bin/${prog})
  endforeach()
endif()
foreach(file IN LISTS static)
  string(APPEND STATIC_OVERRIDES
    "\npancheck: statically-linked-binary [${file}]")
endforeach()
configure_file(packaging/lintian-overrides.in
  ${packaging}/lintian/pancheck @ONLY)
install(FILES ${packaging}/lintian/pancheck
  DESTINATION ${CMAKE_INSTALL_DATADIR}/lintian/overrides)

set(CPACK_PACKAGE_NAME pancheck)
set(CPACK_PACKAGE_VENDOR pancheck)
set(CPACK_PACKAGE_CONTACT "${PANCHECK_MAINTAINER}")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY
  "output checker for the two-pan balance task, for every common judge")
set(CPACK_PACKAGE_DESCRIPTION
  "pancheck judges a test output of the two-pan balance task against the
correct answer and gives one verdict. pancheck speaks the classic protocol
(a verdict line, status 0 or 1); pancheck-testlib, pancheck-kattis and
pancheck-cms give the same judging in the protocols of testlib-style judges
(Polygon, Codeforces, ejudge, DMOJ), of Kattis and DOMjudge, and of CMS.
The files each judge takes are in /usr/share/pancheck.")
set(CPACK_PACKAGE_INSTALL_DIRECTORY pancheck)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION devel)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_STRIP_FILES ON)
# The dependencies of whatever was linked: none for the static default.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_GENERATOR DEB)
include(CPack)
