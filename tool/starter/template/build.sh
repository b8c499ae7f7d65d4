#!/bin/sh
# Builds @NAME@.gau from @NAME@.cpp with the 32-bit mingw-w64 cross compiler:
# no C run-time, the DLL entry of its own, the exports of @NAME@.def, and only
# wsprintfA imported (from USER32). Designated initialisers leave every field
# they do not name zero, as the records want: no warning for those.
set -eu
cd "$(dirname "$0")"
for tool in i686-w64-mingw32-g++ i686-w64-mingw32-windres; do
    if ! command -v "$tool" >/dev/null 2>&1; then
        echo "build.sh: $tool is missing; on Debian or Ubuntu install it with" >&2
        echo "  sudo apt-get install g++-mingw-w64-i686 binutils-mingw-w64-i686" >&2
        echo "and on Windows run this script in the MINGW32 shell of MSYS2" >&2
        echo "  (pacman -S mingw-w64-i686-gcc)" >&2
        exit 1
    fi
done
i686-w64-mingw32-windres --input-format=rc --output-format=coff -i @NAME@.rc -o @NAME@.res.o
i686-w64-mingw32-g++ -std=c++20 -O2 -Wall -Wextra -Werror \
    -Wno-missing-field-initializers -fno-exceptions -fno-rtti -fno-asynchronous-unwind-tables -fno-threadsafe-statics \
    -shared -nostdlib -Wl,--entry,_gauge_entry@12 -s \
    -o @NAME@.gau @NAME@.cpp @NAME@.def @NAME@.res.o -luser32
rm -f @NAME@.res.o
echo "build.sh: built @NAME@.gau"
