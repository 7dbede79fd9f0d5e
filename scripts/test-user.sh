#!/usr/bin/env bash
# Makes the account that the Wayland tests run Debian's sway as, since sway refuses to run as
# root: a system account without a home or a login. Run as root; elsewhere the tests run sway
# as the person running them and need no account.
set -euo pipefail
account=kiv-test
[ "$(id -u)" -eq 0 ] || exit 0
getent passwd "$account" >/dev/null && exit 0
useradd --system --no-create-home --home-dir /nonexistent --shell /usr/sbin/nologin "$account"
echo "Made the account $account for the Wayland tests" >&2
