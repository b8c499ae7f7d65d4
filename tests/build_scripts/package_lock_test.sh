#!/usr/bin/env bash
# scripts/ensure_packages.sh on a machine where another install holds the
# package manager's lock: it says that it waits, tries again and succeeds,
# instead of failing at once. apt-get and dpkg-query are stand-ins on PATH:
# the package is missing, and the first apt-get call finds the lock taken.
#   package_lock_test.sh SCRIPTS_DIR SCRATCH
set -uo pipefail
scripts="$1" scratch="$2"
if [ "$(id -u)" -ne 0 ] && ! sudo -n true 2>/dev/null; then
    echo "skipped: installing needs root or sudo here"
    exit 77
fi
rm -rf "$scratch" && mkdir -p "$scratch/bin"
cat > "$scratch/bin/dpkg-query" <<'STUB'
#!/bin/sh
exit 1
STUB
cat > "$scratch/bin/apt-get" <<STUB
#!/bin/sh
echo "\$*" >> "$scratch/calls"
if [ ! -f "$scratch/locked-once" ]; then
    touch "$scratch/locked-once"
    echo "E: Could not get lock /var/lib/apt/lists/lock. It is held by process 4242 (apt-get)" >&2
    exit 100
fi
exit 0
STUB
chmod +x "$scratch/bin/"*
out=$(PATH="$scratch/bin:$PATH" "$scripts/ensure_packages.sh" no-such-package 2>&1)
status=$?
failed=0
if [ "$status" -ne 0 ]; then
    echo "check failed: exit code $status: $out"; failed=1
fi
if ! grep -q "Waiting for another package install to finish" <<<"$out"; then
    echo "check failed: it did not say that it waits: $out"; failed=1
fi
calls=$(tr '\n' '|' < "$scratch/calls")
if [ "$calls" != "update -q|update -q|install -y -q no-such-package|" ]; then
    echo "check failed: apt-get was called as: $calls"; failed=1
fi
exit "$failed"
