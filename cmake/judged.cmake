# The single-file sources built with each judge's own command, with
# -Wall -Wextra as errors, for the tests to run again: judged_builds names
# one folder of the four programs for each way of building them.
set(judged ${CMAKE_BINARY_DIR}/judged)
set(warn -Wall -Wextra -Werror)
set(cmd_gplusplus g++ -O2 -static)
set(cmd_domjudge g++ -Wall -O2 -std=gnu++20)
set(cmd_problemtools g++ -g -O2 -std=gnu++23 -static)
set(libs_problemtools -lrt -Wl,--whole-archive -lpthread
  -Wl,--no-whole-archive)
set(cmd_clang clang++ -std=c++17)
# As for a machine without SSE2, so that the plain scan runs every test too.
set(cmd_plain g++ -O2 -static -U__SSE2__)
set(judges gplusplus domjudge problemtools plain)
find_program(PANCHECK_CLANGXX clang++)
if(PANCHECK_CLANGXX)
  list(APPEND judges clang)
endif()

set(judged_outputs)
# Builds OUT from SRC with judge's command and any further flags.
function(pancheck_judged judge out src)
  get_filename_component(outdir ${out} DIRECTORY)
  add_custom_command(OUTPUT ${out}
    COMMAND ${CMAKE_COMMAND} -E make_directory ${outdir}
    COMMAND ${cmd_${judge}} ${warn} ${ARGN} -o ${out} ${src}
      ${libs_${judge}}
    DEPENDS ${src} VERBATIM)
  set(judged_outputs ${judged_outputs} ${out} PARENT_SCOPE)
endfunction()

foreach(judge IN LISTS judges)
  foreach(prog IN LISTS programs)
    pancheck_judged(${judge} ${judged}/${judge}/${prog} ${dist}/${prog}.cpp)
  endforeach()
endforeach()

# Polygon's check.cpp as Polygon builds it and as CMS's Polygon importer
# does, and the Kattis validator made by its own build script.
set(polygon ${judged}/polygon)
pancheck_judged(gplusplus ${polygon}/pancheck ${dist}/pancheck.cpp)
pancheck_judged(gplusplus ${polygon}/pancheck-testlib
  ${dist}/polygon/check.cpp)
pancheck_judged(gplusplus ${polygon}/pancheck-cms ${dist}/polygon/check.cpp
  -x c++ -DCMS)
add_custom_command(OUTPUT ${polygon}/pancheck-kattis
  COMMAND ${CMAKE_COMMAND} -E rm -rf ${polygon}/validator
  COMMAND ${CMAKE_COMMAND} -E copy_directory ${validator} ${polygon}/validator
  COMMAND ${polygon}/validator/build
  COMMAND ${CMAKE_COMMAND} -E copy ${polygon}/validator/run
    ${polygon}/pancheck-kattis
  DEPENDS ${validator}/build ${validator}/pancheck-kattis.cpp VERBATIM)
list(APPEND judged_outputs ${polygon}/pancheck-kattis)

# The Windows programs from their single sources too, where they are made.
add_custom_target(judged ALL DEPENDS ${judged_outputs} ${dist_windows})
# The single sources are dist's: made once, before the judges build them.
add_dependencies(judged dist)
set(judged_builds ${judges} polygon)
