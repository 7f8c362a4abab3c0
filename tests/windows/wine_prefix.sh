# The Wine set-up every Windows run here shares (the Qt-free tests, the widget and
# window tests, the end-to-end run, the start-up benchmark). Source it, then:
#   wine_use_prefix FOLDER   a throwaway prefix in FOLDER: exports WINEPREFIX, with no
#                            Mono or Gecko installers, no menu entries written into
#                            $HOME and Wine's own noise off (WINEDEBUG=-all)
#   wine_boot                makes the prefix (about 20 s) and waits until it is written
#   wine_stop                ends the prefix's wineserver and what runs in it, and waits
#   wine_unmanaged_windows   Wine places, shows and hides every window itself, not
#                            waiting for a window manager (for displays that have none)
# $wine and $wineserver are Debian's wine64 (package wine64) and its server.
# shellcheck shell=bash

wine=/usr/lib/wine/wine64
wineserver=/usr/lib/wine/wineserver64

wine_use_prefix() {
    export WINEPREFIX=$1 WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml=;winemenubuilder.exe=d"
}

wine_boot() {
    "$wine" wineboot -i >/dev/null 2>&1 || true
    "$wineserver" -w 2>/dev/null || true
}

wine_stop() {
    "$wineserver" -k 2>/dev/null || true
    "$wineserver" -w 2>/dev/null || true
}

# Wine treats top-level windows as managed, and with no window manager on the display
# waits up to 2 s for one on every window hidden or closed.
wine_unmanaged_windows() {
    "$wine" reg add 'HKCU\Software\Wine\X11 Driver' /v Managed /d N /f >/dev/null 2>&1
    "$wineserver" -w 2>/dev/null || true
}
