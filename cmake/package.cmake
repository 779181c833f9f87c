# cpack -G DEB in the build folder: the four programs and their pages.
set(CPACK_PACKAGE_NAME pancheck)
set(CPACK_PACKAGE_VENDOR pancheck)
set(CPACK_PACKAGE_CONTACT "pancheck maintainers <pancheck@localhost>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY
  "output checker for the two-pan balance task, for every common judge")
set(CPACK_PACKAGE_DESCRIPTION
  "pancheck judges a test output of the two-pan balance task against the
correct answer and gives one verdict. pancheck speaks the classic protocol
(a verdict line, status 0 or 1); pancheck-testlib, pancheck-kattis and
pancheck-cms give the same judging in the protocols of testlib-style judges
(Polygon, Codeforces, ejudge, DMOJ), of Kattis and DOMjudge, and of CMS.")
set(CPACK_PACKAGE_INSTALL_DIRECTORY pancheck)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION devel)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
# The dependencies of whatever was linked: none for the static default.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_GENERATOR DEB)
include(CPack)
