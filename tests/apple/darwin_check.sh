#!/bin/sh
# darwin_check.sh CLANGXX MACOS_VERSION SOURCE PROJECT_ROOT
#
# Checks SOURCE as code for macOS MACOS_VERSION (the deployment target) without an Apple SDK:
# it is preprocessed here, against the project's declarations in sdk/ and libc++'s own headers
# with Apple's availability annotations turned on, then compiled for syntax for the Apple
# target. Compiled for that target, clang enforces the availability attributes ("introduced
# in macOS 13") of the declarations as it does with Apple's own headers, the C++ library's
# among them: a call that Apple's C++ runtime lacks at the deployment target fails here, not
# on a Mac.
#
# Exits 77 (skipped) where CLANGXX finds no libc++ headers (Debian: libc++-dev).
set -eu
clangxx=$1
version=$2
source=$3
root=$4
sdk=$(dirname "$0")/sdk

case $source in
*.mm) language=objective-c++ objc="-fobjc-arc -fobjc-runtime=macosx-$version" ;;
*) language=c++ objc= ;;
esac

work=$(mktemp -d "${TMPDIR:-/tmp}/orvane-darwin-check-XXXXXX")
trap 'rm -rf "$work"' EXIT

# Where this clang's libc++ keeps its headers and its build's configuration.
header() {
    printf '#include <%s>\n' "$1" |
        "$clangxx" -stdlib=libc++ -x c++ -std=c++20 -E -M -MT headers - 2>/dev/null |
        tr ' ' '\n' | grep "/$1\$" | head -n 1
}
config=$(header __config)
site=$(header __config_site)
if [ -z "$config" ] || [ -z "$site" ]; then
    echo "skipped: $clangxx finds no libc++ headers (Debian: libc++-dev)"
    exit 77
fi
# The configuration of Apple's build of libc++ as far as availability goes: Debian's turns
# the vendor's annotations off (newer releases spell it as a 0).
mkdir "$work/site"
sed -e '/^#define _LIBCPP_HAS_NO_VENDOR_AVAILABILITY_ANNOTATIONS$/d' \
    -e 's/^\(#define _LIBCPP_HAS_VENDOR_AVAILABILITY_ANNOTATIONS\) 0$/\1 1/' \
    "$site" >"$work/site/__config_site"
# libc++ picks its annotations by the deployment target clang would define for an Apple
# target: 12.0 is 120000.
minimum=$(echo "$version" | awk -F. '{ printf "%d", $1 * 10000 + $2 * 100 + $3 }')

# shellcheck disable=SC2086 # $objc is a list of flags
"$clangxx" -E -x "$language" -std=c++20 $objc -nostdinc++ -isystem "$work/site" \
    -isystem "$(dirname "$config")" -isystem "$sdk" -I"$root" -D__APPLE__ \
    -D__ENVIRONMENT_MAC_OS_X_VERSION_MIN_REQUIRED__="$minimum" "$source" -o "$work/preprocessed"
# -stdlib=libc++ here too: for Objective-C++ with ARC, clang otherwise predefines what
# libstdc++ needs, which clashes with libc++'s type traits.
# shellcheck disable=SC2086
"$clangxx" -target "x86_64-apple-macos$version" -stdlib=libc++ -x "$language-cpp-output" \
    -std=c++20 $objc -fsyntax-only -Wall -Wextra -Wpedantic -Wconversion -Wno-sign-conversion \
    -Wshadow -Werror "$work/preprocessed"
