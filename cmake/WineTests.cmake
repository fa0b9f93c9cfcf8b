# add_program_test(NAME TARGET [DISPLAY] [ARGS ...])
# One ctest entry per test program: on Windows builds a Wine start costs
# seconds, so the program runs all its cases in one go. DISPLAY gives the
# program an X server of its own under Wine.
function(add_program_test name target)
  cmake_parse_arguments(T "DISPLAY" "" "ARGS" ${ARGN})
  if(CMAKE_CROSSCOMPILING)
    set(wine_args)
    if(T_DISPLAY)
      set(wine_args --xvfb)
    endif()
    add_test(NAME ${name}
             COMMAND ${PROJECT_SOURCE_DIR}/scripts/wine-run.sh ${wine_args} $<TARGET_FILE:${target}> ${T_ARGS})
    set_tests_properties(${name} PROPERTIES
      ENVIRONMENT "WINEPREFIX=${CMAKE_BINARY_DIR}/wineprefix"
      RUN_SERIAL TRUE)
  else()
    add_test(NAME ${name} COMMAND ${target} ${T_ARGS})
  endif()
endfunction()
