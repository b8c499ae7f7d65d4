# The wine prefix that gaugebench runs in, the launcher's and the tests'
# alike: sourced by ./gaugebench and tests/support/*.sh, POSIX sh. The one
# who sources it sets wine_recipe_dir to this folder first.

# wine_environment PREFIX: what every wine call of the project runs with: the
# prefix, no debug output, and no Mono or Gecko install prompt at a boot.
wine_environment() {
    export WINEPREFIX="$1" WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml="
}

# wine_prefix_settings: writes wine_prefix_settings.reg (the readouts' font,
# the crash dialog off) into $WINEPREFIX's registry. No standard streams, and
# a lock's descriptor 9 closed, for the wine processes it may start.
wine_prefix_settings() {
    wine reg import "Z:$(cd "$wine_recipe_dir" && pwd)/wine_prefix_settings.reg" \
        </dev/null >/dev/null 2>&1 9>&-
}

# make_wine_prefix: boots $WINEPREFIX (about ten seconds) and sets it up.
make_wine_prefix() {
    wineboot -i </dev/null >/dev/null 2>&1 9>&-
    wine_prefix_settings
}
