# Sourced by the scripts that build for or start Windows programs under Wine.
#   WINE_MODE             how the 32-bit Windows programs run on this machine:
#                           native  the kernel runs Wine's 32-bit loader
#                           qemu    it does not; the loader runs under qemu's
#                                   user-mode emulator (scripts/with-qemu32.sh)
#                           win64   neither: the Windows tests run as a 64-bit
#                                   build of the same sources, under 64-bit Wine
#   wine_launch           what to start a command through so that the 32-bit
#                         programs run (with-qemu32.sh in qemu mode)
#   wine_prepare PREFIX   sets up the environment and makes PREFIX on first use
# Wine takes the user's display language and ANSI code page from the locale:
# Russian (1251) unless MPEG4SWITCH_WINE_LOCALE names another. With
# MPEG4SWITCH_WINE_MESSAGES too, the two part: Wine takes the display
# language from LC_MESSAGES (that one) and the code page from LANG (the
# other), as on a Windows whose user reads another language than its own.
# The Mono and Gecko installers are switched off: they would ask questions.

loader32_runs() { /usr/lib/wine/wine --version >/dev/null 2>&1; }

if loader32_runs; then
  # Natively, or inside with-qemu32.sh.
  WINE_MODE=native
  [ -n "${MPEG4SWITCH_QEMU32:-}" ] && WINE_MODE=qemu
elif command -v qemu-i386-static >/dev/null 2>&1 &&
  "$(dirname "${BASH_SOURCE[0]}")/with-qemu32.sh" /usr/lib/wine/wine --version >/dev/null 2>&1; then
  WINE_MODE=qemu
else
  WINE_MODE=win64
fi

# WIN_BUILD is the build tree whose tests run here, WIN_TRIPLET the mingw-w64
# target it is built for (cmake/mingw.cmake). WINE runs a program, WINEBOOT
# makes a prefix, WINESERVER_BIN is the server.
case $WINE_MODE in
  native)
    WINE=wine
    WINEBOOT=wine
    WINESERVER_BIN=wineserver
    WIN_BUILD=build/win
    WIN_TRIPLET=i686-w64-mingw32
    ;;
  qemu)
    # Only the programs are emulated: the 64-bit server serves them, and the
    # prefix is made by 64-bit Wine (a WoW64 prefix, whose own services run
    # natively). A 64-bit program the tests start gets wine64 by WINELOADER.
    WINE=/usr/lib/wine/wine
    WINEBOOT=/usr/lib/wine/wine64
    WINESERVER_BIN=/usr/lib/wine/wineserver64
    export WINESERVER=/usr/lib/wine/wineserver64 WINELOADER=/usr/lib/wine/wine
    WIN_BUILD=build/win
    WIN_TRIPLET=i686-w64-mingw32
    ;;
  win64)
    WINE=/usr/lib/wine/wine64
    WINEBOOT=/usr/lib/wine/wine64
    WINESERVER_BIN=/usr/lib/wine/wineserver64
    export WINELOADER=/usr/lib/wine/wine64 WINESERVER=/usr/lib/wine/wineserver64
    WIN_BUILD=build/win64
    WIN_TRIPLET=x86_64-w64-mingw32
    ;;
esac
export WINE WINESERVER_BIN

# What a command that runs 32-bit programs is started through: nothing, or
# with-qemu32.sh where they run under qemu and this is not already inside it.
wine_launch=()
if [ "$WINE_MODE" = qemu ] && [ -z "${MPEG4SWITCH_QEMU32:-}" ]; then
  wine_launch=("$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)/with-qemu32.sh")
fi

wine_prepare() {
  export WINEPREFIX="$1" WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml=;winealsa.drv=d"
  if [ -n "${MPEG4SWITCH_WINE_MESSAGES:-}" ]; then
    unset LC_ALL
    export LANG="${MPEG4SWITCH_WINE_LOCALE:-ru_RU.UTF-8}" LC_MESSAGES="$MPEG4SWITCH_WINE_MESSAGES"
  else
    export LC_ALL="${MPEG4SWITCH_WINE_LOCALE:-ru_RU.UTF-8}"
  fi
  mkdir -p "$WINEPREFIX"
  if [ ! -f "$WINEPREFIX/system.reg" ]; then
    (
      flock 9
      if [ ! -f "$WINEPREFIX/system.reg" ]; then
        # Made where the 32-bit programs run, so that 64-bit Wine sees it
        # can make a WoW64 prefix, with the 32-bit part.
        "${wine_launch[@]}" env -u DISPLAY "$WINEBOOT" wineboot -i >/dev/null 2>&1
        "${wine_launch[@]}" "$WINESERVER_BIN" -w
      fi
    ) 9>"$WINEPREFIX.lock"
  fi
}

# The size of the virtual screen the scripts' own X servers get.
XVFB_ARGS=(-a -s "-screen 0 1280x1024x24 -nolisten tcp")
