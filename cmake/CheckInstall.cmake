# Installs the build tree BUILD_DIR into a scratch PREFIX and checks that the
# command line, its manual page and its bash completion land where PATH,
# man and bash look:
#   cmake -DBUILD_DIR=... -DPREFIX=... -P CheckInstall.cmake
file(REMOVE_RECURSE "${PREFIX}")
execute_process(COMMAND ${CMAKE_COMMAND} --install "${BUILD_DIR}" --prefix "${PREFIX}"
                RESULT_VARIABLE result OUTPUT_QUIET)
if(NOT result EQUAL 0)
  message(FATAL_ERROR "cmake --install failed: ${result}")
endif()

set(program "${PREFIX}/bin/mpeg4switch-cli")
set(manual "${PREFIX}/share/man/man1/mpeg4switch-cli.1")
execute_process(COMMAND "${program}" --version RESULT_VARIABLE result OUTPUT_VARIABLE version)
if(NOT result EQUAL 0 OR NOT version MATCHES "^mpeg4switch-cli [0-9]")
  message(FATAL_ERROR "${program} --version: ${result} ${version}")
endif()
if(NOT EXISTS "${manual}")
  message(FATAL_ERROR "no manual page at ${manual}")
endif()
file(READ "${manual}" page LIMIT 64)
if(NOT page MATCHES "^\\.TH MPEG4SWITCH-CLI 1")
  message(FATAL_ERROR "${manual} is not the manual page")
endif()
set(completion "${PREFIX}/share/bash-completion/completions/mpeg4switch-cli")
if(NOT EXISTS "${completion}")
  message(FATAL_ERROR "no bash completion at ${completion}")
endif()
file(REMOVE_RECURSE "${PREFIX}")
message(STATUS "installed: bin/mpeg4switch-cli (${version}) share/man/man1/mpeg4switch-cli.1 and the bash completion")
