# add_program_test(NAME TARGET [ARGS ...])
# One ctest entry per test program: on Windows builds a Wine start costs
# seconds, so the program runs all its cases in one go. Under Wine each test
# program gets an X server of its own, for its windows and consoles.
function(add_program_test name target)
  if(CMAKE_CROSSCOMPILING)
    add_test(NAME ${name}
             COMMAND ${PROJECT_SOURCE_DIR}/scripts/wine-run.sh --xvfb $<TARGET_FILE:${target}> ${ARGN})
    # Russian, as the tests expect, whatever the locale ctest runs in.
    set_tests_properties(${name} PROPERTIES
      ENVIRONMENT "WINEPREFIX=${CMAKE_BINARY_DIR}/wineprefix;MPEG4SWITCH_WINE_LOCALE=ru_RU.UTF-8"
      RUN_SERIAL TRUE
      TIMEOUT 900)
  else()
    add_test(NAME ${name} COMMAND ${target} ${ARGN})
  endif()
endfunction()
