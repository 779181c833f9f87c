# cmake --build build --target dist: what each judge takes, in build/dist/.
set(dist ${CMAKE_BINARY_DIR}/dist)
set(onefile ${CMAKE_SOURCE_DIR}/cmake/onefile.cmake)
set(core_files ${CMAKE_SOURCE_DIR}/src/core.h)
foreach(src IN LISTS core_sources)
  list(APPEND core_files ${CMAKE_SOURCE_DIR}/${src})
endforeach()

# Writes OUT from the core and FRONTEND; with CMS, the CMS front end too.
function(pancheck_onefile out frontend)
  cmake_parse_arguments(PARSE_ARGV 2 arg "" "CMS" "")
  set(files ${core_files} ${CMAKE_SOURCE_DIR}/${frontend})
  list(JOIN files "|" joined)
  set(cms)
  if(arg_CMS)
    set(cms -DCMSSOURCE=${CMAKE_SOURCE_DIR}/${arg_CMS})
  endif()
  add_custom_command(OUTPUT ${out}
    COMMAND ${CMAKE_COMMAND} -DOUT=${out} -DSOURCES=${joined} ${cms}
      -P ${onefile}
    DEPENDS ${files} ${onefile} ${arg_CMS}
    COMMENT "Writing ${out}" VERBATIM)
endfunction()

set(dist_files)
foreach(prog IN LISTS programs)
  pancheck_onefile(${dist}/${prog}.cpp ${${prog}_frontend})
  list(APPEND dist_files ${dist}/${prog}.cpp)
endforeach()

pancheck_onefile(${dist}/polygon/check.cpp src/testlib.cpp CMS src/cms.cpp)

set(validator ${dist}/kattis/output_validators/pancheck)
add_custom_command(OUTPUT ${validator}/build ${validator}/pancheck-kattis.cpp
  COMMAND ${CMAKE_COMMAND} -E make_directory ${validator}
  COMMAND ${CMAKE_COMMAND} -E copy ${dist}/pancheck-kattis.cpp
    ${CMAKE_SOURCE_DIR}/packaging/build ${validator}
  DEPENDS ${dist}/pancheck-kattis.cpp ${CMAKE_SOURCE_DIR}/packaging/build
  VERBATIM)

add_custom_command(OUTPUT ${dist}/domjudge/pancheck.zip
  COMMAND ${CMAKE_COMMAND} -E make_directory ${dist}/domjudge
  COMMAND ${CMAKE_COMMAND} -E tar cf ${dist}/domjudge/pancheck.zip
    --format=zip build pancheck-kattis.cpp
  WORKING_DIRECTORY ${validator}
  DEPENDS ${validator}/build ${validator}/pancheck-kattis.cpp
  VERBATIM)

# Built from the single source, as a judge would, and always static.
add_custom_command(OUTPUT ${dist}/cms/check/checker
  COMMAND ${CMAKE_COMMAND} -E make_directory ${dist}/cms/check
  COMMAND ${CMAKE_CXX_COMPILER} -O2 -static -o ${dist}/cms/check/checker
    ${dist}/pancheck-cms.cpp
  DEPENDS ${dist}/pancheck-cms.cpp
  VERBATIM)

set(dist_outputs ${dist_files} ${dist}/polygon/check.cpp ${validator}/build
  ${validator}/pancheck-kattis.cpp ${dist}/domjudge/pancheck.zip
  ${dist}/cms/check/checker)

set(dist_windows)
find_program(PANCHECK_MINGW_CXX
  NAMES x86_64-w64-mingw32-g++-posix x86_64-w64-mingw32-g++)
if(PANCHECK_MINGW_CXX)
  foreach(prog pancheck pancheck-testlib)
    add_custom_command(OUTPUT ${dist}/windows/${prog}.exe
      COMMAND ${CMAKE_COMMAND} -E make_directory ${dist}/windows
      COMMAND ${PANCHECK_MINGW_CXX} -O2 -static -o
        ${dist}/windows/${prog}.exe ${dist}/${prog}.cpp
      DEPENDS ${dist}/${prog}.cpp
      VERBATIM)
    list(APPEND dist_windows ${dist}/windows/${prog}.exe)
  endforeach()
endif()

add_custom_target(dist DEPENDS ${dist_outputs} ${dist_windows})
