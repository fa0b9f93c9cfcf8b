# Sourced by the scripts that start Windows programs under Wine.
#   wine_prepare PREFIX   sets up the environment and makes PREFIX on first use.
# Wine shows Russian texts only with a Russian locale (ANSI code page 1251).
# The Mono and Gecko installers are switched off: they would ask questions.

wine_prepare() {
  export WINEPREFIX="$1" WINEDEBUG=-all LC_ALL=ru_RU.UTF-8 WINEDLLOVERRIDES="mscoree,mshtml="
  mkdir -p "$WINEPREFIX"
  if [ ! -f "$WINEPREFIX/system.reg" ]; then
    (
      flock 9
      if [ ! -f "$WINEPREFIX/system.reg" ]; then
        env -u DISPLAY wineboot -i >/dev/null 2>&1
        wineserver -w
      fi
    ) 9>"$WINEPREFIX.lock"
  fi
}

# The size of the virtual screen the scripts' own X servers get.
XVFB_ARGS=(-a -s "-screen 0 1280x1024x24 -nolisten tcp")
