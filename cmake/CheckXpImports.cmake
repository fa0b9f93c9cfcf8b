# Checks that a built Windows program imports nothing that Windows XP lacks,
# so that it loads there:
#   cmake -DEXE=... -DOBJDUMP=... -DNM=... -DCC=... -P CheckXpImports.cmake
# Each function it takes from a system DLL must be declared by the
# platform's headers for Windows XP (_WIN32_WINNT 0x0501, under which they
# leave out what came later): a reference to every one is compiled. The C
# runtime's headers say nothing of versions, so each function taken from
# msvcrt.dll must be one the runtime of Windows XP's day exports (msvcr70).
cmake_minimum_required(VERSION 3.25)

execute_process(COMMAND "${OBJDUMP}" -p "${EXE}" OUTPUT_VARIABLE dump RESULT_VARIABLE result)
if(NOT result EQUAL 0)
  message(FATAL_ERROR "${OBJDUMP} -p ${EXE} failed")
endif()

# The import table: "DLL Name: X", then a line "vma hint name" per function.
string(REPLACE "\n" ";" lines "${dump}")
set(dll "")
set(system_functions "")
set(runtime_functions "")
foreach(line IN LISTS lines)
  if(line MATCHES "DLL Name: (.+)$")
    string(TOLOWER "${CMAKE_MATCH_1}" dll)
    string(STRIP "${dll}" dll)
  elseif(dll AND line MATCHES "^[ \t]+[0-9a-f]+[ \t]+[0-9]+[ \t]+([A-Za-z_][A-Za-z0-9_@]*)[ \t]*$")
    if(dll STREQUAL "msvcrt.dll")
      list(APPEND runtime_functions "${CMAKE_MATCH_1}")
    else()
      list(APPEND system_functions "${CMAKE_MATCH_1}")
    endif()
  elseif(line MATCHES "^[ \t]*$")
    set(dll "")
  endif()
endforeach()
if(NOT system_functions)
  message(FATAL_ERROR "no imports found in ${EXE}")
endif()

set(source "${EXE}.xp-imports.c")
string(CONCAT code "#define _WIN32_WINNT 0x0501\n#define WINVER 0x0501\n#include <windows.h>\n"
       "#include <commdlg.h>\n#include <shellapi.h>\n#include <shlobj.h>\n#include <objbase.h>\n"
       "#include <vfw.h>\n\nvoid* const Imported[] = {\n")
foreach(f IN LISTS system_functions)
  string(APPEND code "  (void*)&${f},\n")
endforeach()
string(APPEND code "};\n")
file(WRITE "${source}" "${code}")
execute_process(COMMAND "${CC}" -fsyntax-only "${source}" RESULT_VARIABLE result ERROR_VARIABLE errors)
if(NOT result EQUAL 0)
  message(FATAL_ERROR "${EXE} imports what Windows XP lacks (each name undeclared below):\n${errors}")
endif()

execute_process(COMMAND "${CC}" -print-file-name=libmsvcr70.a OUTPUT_VARIABLE runtime OUTPUT_STRIP_TRAILING_WHITESPACE)
execute_process(COMMAND "${NM}" "${runtime}" OUTPUT_VARIABLE exports RESULT_VARIABLE result)
if(NOT result EQUAL 0)
  message(FATAL_ERROR "${NM} ${runtime} failed")
endif()
foreach(f IN LISTS runtime_functions)
  # Exported as _NAME (the import stub) with __imp__NAME beside it.
  if(NOT exports MATCHES " I __imp__${f}\n")
    list(APPEND missing_runtime "${f}")
  endif()
endforeach()
if(missing_runtime)
  message(FATAL_ERROR "${EXE} imports from msvcrt.dll what Windows XP's lacks: ${missing_runtime}")
endif()
list(LENGTH system_functions system_count)
list(LENGTH runtime_functions runtime_count)
message(STATUS "${EXE}: ${system_count} system functions and ${runtime_count} C runtime functions, all in Windows XP")
