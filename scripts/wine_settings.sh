# Wine's settings for every program the project runs, read by the scripts
# (scripts/common.sh) and by the build tree's wine-run alike. The reader sets
# build to the build tree first: each build tree has a prefix of its own.
export WINEPREFIX="$build/wineprefix"
export WINEDEBUG=-all
export WINEDLLOVERRIDES="mscoree,mshtml="
export WINEARCH=win32
