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

# copy_wine_prefix MADE COPY: makes COPY a prefix of its own with what MADE
# holds, in a second instead of a boot. Everything but the file that names
# the directory of MADE's server: the copy's server makes its own. The
# programs, libraries, fonts and tables of the system folders, nearly all of
# the prefix's 600 MB, which wine only reads (a new wine version's boot
# rewrites them alike in both), are hard links to MADE's; every other file,
# the registry first, is a copy of its own. The temporary folders change
# while programs run in MADE (the tool's private copies of modules come and
# go there), so they are left out, made empty in the copy.
copy_wine_prefix() {
    rm -rf "$2"
    mkdir -p "$2"
    (cd "$1" && find . -path './drive_c/users/*/Temp' -prune -o -type d -print0) |
        (cd "$2" && xargs -0 mkdir -p)
    (cd "$1" && find . -path './drive_c/users/*/Temp' -type d -print0) | (cd "$2" && xargs -0 mkdir -p)
    (cd "$1" && find . -path './drive_c/users/*/Temp' -prune -o ! -type d -print0 |
        xargs -0 cp -al --parents -t "$2")
    rm -f "$2/wineserver"
    find "$2" -type f ! \( -iname '*.dll' -o -iname '*.exe' -o -iname '*.drv' -o -iname '*.sys' \
        -o -iname '*.nls' -o -iname '*.vxd' -o -iname '*.ocx' -o -iname '*.cpl' -o -iname '*.acm' \
        -o -iname '*.tlb' -o -iname '*.ds' -o -iname '*.ttf' -o -iname '*.ttc' -o -iname '*.fon' \) \
        -exec sh -c 'for file; do cp -p "$file" "$file.copy" && mv -f "$file.copy" "$file"; done' sh {} +
}
