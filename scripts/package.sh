#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Builds the Debian package into build-deb/ from a copy of the source, checks it with lintian
# (any error or warning fails), and runs its autopkgtest on this machine with the null runner
# unless --no-autopkgtest is given. Needs root or sudo for the build dependencies and the test.
set -euo pipefail
cd "$(dirname "$0")/.."

run_autopkgtest=1
[ "${1:-}" = "--no-autopkgtest" ] && run_autopkgtest=0

sudo=""
[ "$(id -u)" -ne 0 ] && sudo="sudo"

# The tools, then the build dependencies as debian/control names them.
scripts/install-deps.sh dpkg-dev debhelper fakeroot lintian autopkgtest
missing=$(dpkg-checkbuilddeps 2>&1 | sed -n 's/^dpkg-checkbuilddeps: error: Unmet build dependencies: //p' || true)
if [ -n "$missing" ]; then
    # mk-build-deps would need devscripts; apt-get build-dep reads debian/control itself.
    DEBIAN_FRONTEND=noninteractive $sudo apt-get build-dep -y -qq --no-install-recommends ./
fi

out=build-deb
rm -rf "$out"
mkdir -p "$out/burrowix"
# The source without the build trees, so that dpkg-buildpackage's results land in build-deb/.
tar --exclude-vcs --exclude='./build*' --exclude='__pycache__' -cf - . | tar -xf - -C "$out/burrowix"
(cd "$out/burrowix" && dpkg-buildpackage -us -uc -b -j"$(nproc)")

changes=$(ls "$out"/burrowix_*.changes)
echo "== lintian"
# Errors and warnings fail; the pedantic and informational tags are shown for the record.
lintian --display-info --pedantic --fail-on error,warning "$changes"

if [ "$run_autopkgtest" -eq 1 ]; then
    echo "== autopkgtest"
    # The null runner cannot revert the machine, so it skips tests that break it unless told: the
    # purge test leaves the machine as it found it but for its player's account and the purge.
    $sudo autopkgtest --ignore-restrictions=breaks-testbed "$out"/burrowix_*.deb "$out/burrowix" -- null
fi
