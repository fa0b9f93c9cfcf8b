# Sourced by the scripts that build for or start Windows programs under Wine.
#   wine_bits             prints 32 where this machine runs Wine's 32-bit
#                         loader, else 64
#   wine_prepare PREFIX   sets up the environment and makes PREFIX on first use
# Wine shows Russian texts only with a Russian locale (ANSI code page 1251).
# The Mono and Gecko installers are switched off: they would ask questions.
#
# The program is a 32-bit Windows program, and 32-bit Wine needs a kernel
# that runs 32-bit Linux code. Some virtual machines have that switched off
# (execve of an i386 binary fails with ENOEXEC); there the same sources are
# built for 64-bit Windows and run under 64-bit Wine instead. WINE is the
# loader to use, WINESERVER_BIN its server.

wine_bits() {
  if /usr/lib/wine/wine --version >/dev/null 2>&1; then echo 32; else echo 64; fi
}

# WIN_BUILD is the build tree whose programs run here, WIN_TRIPLET the
# mingw-w64 target it is built for (cmake/mingw.cmake).
if [ "$(wine_bits)" = 32 ]; then
  WINE=wine
  WINESERVER_BIN=wineserver
  WIN_BUILD=build/win
  WIN_TRIPLET=i686-w64-mingw32
else
  WIN_BUILD=build/win64
  WIN_TRIPLET=x86_64-w64-mingw32
  WINE=/usr/lib/wine/wine64
  WINESERVER_BIN=/usr/lib/wine/wineserver64
  export WINELOADER=/usr/lib/wine/wine64 WINESERVER=/usr/lib/wine/wineserver64
fi
export WINE WINESERVER_BIN

wine_prepare() {
  export WINEPREFIX="$1" WINEDEBUG=-all LC_ALL=ru_RU.UTF-8 WINEDLLOVERRIDES="mscoree,mshtml="
  mkdir -p "$WINEPREFIX"
  if [ ! -f "$WINEPREFIX/system.reg" ]; then
    (
      flock 9
      if [ ! -f "$WINEPREFIX/system.reg" ]; then
        env -u DISPLAY "$WINE" wineboot -i >/dev/null 2>&1
        "$WINESERVER_BIN" -w
      fi
    ) 9>"$WINEPREFIX.lock"
  fi
}

# The size of the virtual screen the scripts' own X servers get.
XVFB_ARGS=(-a -s "-screen 0 1280x1024x24 -nolisten tcp")
