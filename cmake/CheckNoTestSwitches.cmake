# The programs users get obey no test switch: none of them holds a name of
# the tests' switches (tests/cli/test_switches.cpp), which the tests' own
# build of the program does hold, so that a check that cannot see them
# fails too.
#   cmake -DPROGRAMS="a|b" -DTEST_PROGRAM=c -P CheckNoTestSwitches.cmake
string(REPLACE "|" ";" programs "${PROGRAMS}")
set(switch "MPEG4SWITCH_TEST_")
file(STRINGS "${TEST_PROGRAM}" found REGEX "${switch}")
if(NOT found)
  message(FATAL_ERROR "${TEST_PROGRAM}: the tests' build names no switch, so this check sees nothing")
endif()
foreach(program ${programs})
  file(STRINGS "${program}" found REGEX "${switch}")
  if(found)
    message(FATAL_ERROR "${program} takes the tests' switches: ${found}")
  endif()
endforeach()
