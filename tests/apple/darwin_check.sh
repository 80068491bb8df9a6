#!/bin/sh
# darwin_check.sh CLANGXX MACOS_VERSION SOURCE PROJECT_ROOT
#
# Checks SOURCE as code for macOS MACOS_VERSION (the deployment target) without an Apple SDK:
# it is preprocessed here, against the project's declarations in sdk/ and this machine's C++
# library headers, then compiled for syntax for the Apple target. Compiled for that target,
# clang enforces the availability attributes ("introduced in macOS 13") of the declarations as
# it does with Apple's own headers.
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

preprocessed=$(mktemp "${TMPDIR:-/tmp}/orvane-darwin-check-XXXXXX")
trap 'rm -f "$preprocessed"' EXIT

# shellcheck disable=SC2086 # $objc is a list of flags
"$clangxx" -E -x "$language" -std=c++20 $objc -isystem "$sdk" -I"$root" \
    -include "$sdk/availability/cxx_runtime.h" "$source" -o "$preprocessed"
# shellcheck disable=SC2086
"$clangxx" -target "x86_64-apple-macos$version" -x "$language-cpp-output" -std=c++20 $objc \
    -fsyntax-only -Wall -Wextra -Wpedantic -Wconversion -Wno-sign-conversion -Wshadow -Werror \
    "$preprocessed"
