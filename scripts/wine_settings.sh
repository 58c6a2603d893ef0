# Wine's settings for every program the project runs, read by the scripts
# (scripts/common.sh) and by the build tree's wine-run alike. The reader sets
# wine_prefix first: the scripts the build tree's own, wine-run the build's
# WINE_PREFIX.
export WINEPREFIX="$wine_prefix"
export WINEDEBUG=-all
export WINEDLLOVERRIDES="mscoree,mshtml="
export WINEARCH=win32
