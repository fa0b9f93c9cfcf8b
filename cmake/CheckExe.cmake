# Checks a built Windows program without running it: at most MAX_SIZE bytes
# (if given), and importing only DLLs that every Windows has, or only those
# DLLS names (as docs/DEVELOPING.md says of each program), "a|b".
#   cmake -DEXE=... -DOBJDUMP=... [-DMAX_SIZE=...] [-DDLLS=...] -P CheckExe.cmake
cmake_minimum_required(VERSION 3.25)
set(system_dlls kernel32.dll user32.dll comdlg32.dll shell32.dll msvcrt.dll)
if(DEFINED DLLS)
  string(REPLACE "|" ";" system_dlls "${DLLS}")
endif()

file(SIZE "${EXE}" size)
if(DEFINED MAX_SIZE AND size GREATER MAX_SIZE)
  message(FATAL_ERROR "${EXE} is ${size} bytes, more than ${MAX_SIZE}")
endif()

execute_process(COMMAND "${OBJDUMP}" -p "${EXE}" OUTPUT_VARIABLE dump RESULT_VARIABLE result)
if(NOT result EQUAL 0)
  message(FATAL_ERROR "${OBJDUMP} -p ${EXE} failed")
endif()
string(REGEX MATCHALL "DLL Name: [^\n]+" names "${dump}")
if(NOT names)
  message(FATAL_ERROR "no imports found in ${EXE}")
endif()
foreach(line IN LISTS names)
  string(REPLACE "DLL Name: " "" dll "${line}")
  string(STRIP "${dll}" dll)
  string(TOLOWER "${dll}" lower)
  if(NOT lower IN_LIST system_dlls)
    message(FATAL_ERROR "${EXE} imports ${dll}, which it may not")
  endif()
  list(APPEND imports ${dll})
endforeach()
message(STATUS "${EXE}: ${size} bytes; imports ${imports}")
