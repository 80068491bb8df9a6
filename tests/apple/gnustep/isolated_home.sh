#!/bin/sh
# isolated_home.sh COMMAND [ARGUMENT...]
#
# Runs the command with HOME in a new temporary folder, removed afterwards. GNUstep keeps its
# user defaults and caches under HOME and creates them at will: a test must neither write into
# the real one nor share one with a test that runs beside it.
set -eu
home=$(mktemp -d "${TMPDIR:-/tmp}/orvane-gnustep-home-XXXXXX")
trap 'rm -rf "$home"' EXIT
status=0
HOME=$home GNUSTEP_USER_ROOT=$home/GNUstep "$@" || status=$?
exit "$status"
