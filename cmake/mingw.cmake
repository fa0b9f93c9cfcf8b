# Cross build for Windows with Debian's mingw-w64 (posix threads flavour):
#   -DCMAKE_TOOLCHAIN_FILE=cmake/mingw.cmake [-DMINGW_TRIPLET=...]
# The triplet is i686-w64-mingw32 for the 32-bit programs users get, or
# x86_64-w64-mingw32 for a 64-bit build of the same sources, which lets the
# Windows tests run under 64-bit Wine on machines whose kernel cannot run
# 32-bit Wine.
set(MINGW_TRIPLET i686-w64-mingw32 CACHE STRING "The mingw-w64 target triplet")
# The checks CMake compiles on its own see the triplet too.
list(APPEND CMAKE_TRY_COMPILE_PLATFORM_VARIABLES MINGW_TRIPLET)

set(CMAKE_SYSTEM_NAME Windows)
if(MINGW_TRIPLET MATCHES "^x86_64")
  set(CMAKE_SYSTEM_PROCESSOR AMD64)
else()
  set(CMAKE_SYSTEM_PROCESSOR x86)
endif()

set(CMAKE_C_COMPILER ${MINGW_TRIPLET}-gcc-posix)
set(CMAKE_CXX_COMPILER ${MINGW_TRIPLET}-g++-posix)
set(CMAKE_RC_COMPILER ${MINGW_TRIPLET}-windres)

set(CMAKE_FIND_ROOT_PATH /usr/${MINGW_TRIPLET})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)

# ctest runs the Windows test programs through this.
set(CMAKE_CROSSCOMPILING_EMULATOR ${CMAKE_CURRENT_LIST_DIR}/../scripts/wine-run.sh)
