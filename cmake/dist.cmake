# SPDX-License-Identifier: MIT
# cmake --build build --target dist: what each judge takes, in build/dist/.
set(dist ${CMAKE_BINARY_DIR}/dist)
set(onefile ${CMAKE_SOURCE_DIR}/cmake/onefile.cmake)
set(core_files)
foreach(src IN LISTS core_headers core_sources)
  list(APPEND core_files ${CMAKE_SOURCE_DIR}/${src})
endforeach()

# Writes OUT, PROGRAM's single source, from the core and FRONTEND; with
# CMS, the CMS front end too.
function(pancheck_onefile out program frontend)
  cmake_parse_arguments(PARSE_ARGV 3 arg "" "CMS" "")
  set(files ${core_files} ${CMAKE_SOURCE_DIR}/${frontend})
  list(JOIN files "|" joined)
  set(cms)
  if(arg_CMS)
    set(cms -DCMSSOURCE=${CMAKE_SOURCE_DIR}/${arg_CMS})
  endif()
  add_custom_command(OUTPUT ${out}
    COMMAND ${CMAKE_COMMAND} -DOUT=${out} -DPROGRAM=${program}
      -DVERSION=${PROJECT_VERSION} -DSOURCES=${joined} ${cms} -P ${onefile}
    DEPENDS ${files} ${onefile} ${arg_CMS}
    COMMENT "Writing ${out}" VERBATIM)
endfunction()

set(dist_files)
foreach(prog IN LISTS programs)
  pancheck_onefile(${dist}/${prog}.cpp ${prog} ${${prog}_frontend})
  list(APPEND dist_files ${dist}/${prog}.cpp)
endforeach()

pancheck_onefile(${dist}/polygon/check.cpp pancheck-testlib src/testlib.cpp
  CMS src/cms.cpp)

set(validator ${dist}/kattis/output_validators/pancheck)
add_custom_command(OUTPUT ${validator}/build ${validator}/pancheck-kattis.cpp
  COMMAND ${CMAKE_COMMAND} -E make_directory ${validator}
  COMMAND ${CMAKE_COMMAND} -E copy ${dist}/pancheck-kattis.cpp
    ${CMAKE_SOURCE_DIR}/packaging/build ${validator}
  DEPENDS ${dist}/pancheck-kattis.cpp ${CMAKE_SOURCE_DIR}/packaging/build
  VERBATIM)

# Kattis's 2023-07 package format keeps the same two files in
# output_validator/.
set(validator2023 ${dist}/kattis-2023-07/output_validator)
add_custom_command(OUTPUT ${validator2023}/build
  ${validator2023}/pancheck-kattis.cpp
  COMMAND ${CMAKE_COMMAND} -E make_directory ${validator2023}
  COMMAND ${CMAKE_COMMAND} -E copy ${dist}/pancheck-kattis.cpp
    ${CMAKE_SOURCE_DIR}/packaging/build ${validator2023}
  DEPENDS ${dist}/pancheck-kattis.cpp ${CMAKE_SOURCE_DIR}/packaging/build
  VERBATIM)

add_custom_command(OUTPUT ${dist}/domjudge/pancheck.zip
  COMMAND ${CMAKE_COMMAND} -E make_directory ${dist}/domjudge
  COMMAND ${CMAKE_COMMAND} -E tar cf ${dist}/domjudge/pancheck.zip
    --format=zip build pancheck-kattis.cpp
  WORKING_DIRECTORY ${validator}
  DEPENDS ${validator}/build ${validator}/pancheck-kattis.cpp
  VERBATIM)

# Built from the single source, as a judge would, and always static; at
# C++17, which clang 14 does not default to.
add_custom_command(OUTPUT ${dist}/cms/check/checker
  COMMAND ${CMAKE_COMMAND} -E make_directory ${dist}/cms/check
  COMMAND ${CMAKE_CXX_COMPILER} -std=c++17 -O2 -static -s -o ${dist}/cms/check/checker
    ${dist}/pancheck-cms.cpp
  DEPENDS ${dist}/pancheck-cms.cpp
  VERBATIM)

set(dist_outputs ${dist_files} ${dist}/polygon/check.cpp ${validator}/build
  ${validator}/pancheck-kattis.cpp ${validator2023}/build
  ${validator2023}/pancheck-kattis.cpp ${dist}/domjudge/pancheck.zip
  ${dist}/cms/check/checker)

set(dist_windows)
find_program(PANCHECK_MINGW_CXX
  NAMES x86_64-w64-mingw32-g++-posix x86_64-w64-mingw32-g++)
if(PANCHECK_MINGW_CXX)
  foreach(prog pancheck pancheck-testlib)
    add_custom_command(OUTPUT ${dist}/windows/${prog}.exe
      COMMAND ${CMAKE_COMMAND} -E make_directory ${dist}/windows
      COMMAND ${PANCHECK_MINGW_CXX} -std=c++17 -O2 -static -o
        ${dist}/windows/${prog}.exe ${dist}/${prog}.cpp
      DEPENDS ${dist}/${prog}.cpp
      VERBATIM)
    list(APPEND dist_windows ${dist}/windows/${prog}.exe)
  endforeach()
endif()

# Built by default: the Debian package carries the judges' files.
add_custom_target(dist ALL DEPENDS ${dist_outputs} ${dist_windows})

set(share ${CMAKE_INSTALL_DATADIR}/pancheck)
install(FILES ${dist_files} DESTINATION ${share})
install(FILES ${dist}/polygon/check.cpp DESTINATION ${share}/polygon)
install(FILES ${dist}/domjudge/pancheck.zip DESTINATION ${share}/domjudge)
install(PROGRAMS ${dist}/cms/check/checker DESTINATION ${share}/cms/check)
install(PROGRAMS ${validator}/build
  DESTINATION ${share}/kattis/output_validators/pancheck)
install(FILES ${validator}/pancheck-kattis.cpp
  DESTINATION ${share}/kattis/output_validators/pancheck)
install(PROGRAMS ${validator2023}/build
  DESTINATION ${share}/kattis-2023-07/output_validator)
install(FILES ${validator2023}/pancheck-kattis.cpp
  DESTINATION ${share}/kattis-2023-07/output_validator)
# The Windows programs, where a MinGW-w64 compiler made them.
if(dist_windows)
  install(PROGRAMS ${dist_windows} DESTINATION ${share}/windows)
endif()
