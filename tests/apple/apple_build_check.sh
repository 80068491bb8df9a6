#!/bin/sh
# Generates the Mac build here, with clang aimed at macOS and CMake told the target is Darwin,
# and checks that the tool's own link line embeds the Info.plist: the section that makes CFBundle
# give applications' names in the user's languages. Nothing is compiled or linked; a Mac's
# SDK and linker are not needed to see what the build would ask of them.
#
#   apple_build_check.sh CMAKE CLANGXX SOURCE_DIR
set -eu
cmake=$1
clangxx=$(readlink -f "$2")
source_dir=$3
work=$(mktemp -d "${TMPDIR:-/tmp}/orvane-darwin-build.XXXXXX")
trap 'rm -rf "$work"' EXIT
target=x86_64-apple-macos12.0
# The compilers cannot link a test program without Apple's SDK, and there is no
# install_name_tool here: both are taken as they are.
"$cmake" -S "$source_dir" -B "$work" -G Ninja -DCMAKE_SYSTEM_NAME=Darwin \
    -DCMAKE_CXX_COMPILER="$clangxx" -DCMAKE_OBJCXX_COMPILER="$clangxx" \
    -DCMAKE_CXX_COMPILER_TARGET=$target -DCMAKE_OBJCXX_COMPILER_TARGET=$target \
    -DCMAKE_CXX_COMPILER_WORKS=1 -DCMAKE_OBJCXX_COMPILER_WORKS=1 \
    -DCMAKE_INSTALL_NAME_TOOL=/bin/true -DORVANE_TESTS=OFF >"$work.log" 2>&1 || {
    cat "$work.log" >&2
    rm -f "$work.log"
    exit 1
}
rm -f "$work.log"
# The tool's link statement and the variables under it, up to the next statement.
link=$(awk '/^build orvane:/ { on = 1; print; next } on && /^build / { exit } on { print }' \
    "$work/build.ninja")
if [ -z "$link" ]; then
    echo "the generated Mac build links no tool" >&2
    exit 1
fi
if ! printf '%s\n' "$link" |
    grep -q -- '-sectcreate -Xlinker __TEXT -Xlinker __info_plist -Xlinker [^ ]*orvane-Info.plist'; then
    echo "the tool's link line does not embed the Info.plist:" >&2
    printf '%s\n' "$link" >&2
    exit 1
fi
if ! printf '%s\n' "$link" | grep -q -- '-framework AppKit'; then
    echo "the tool does not link AppKit:" >&2
    printf '%s\n' "$link" >&2
    exit 1
fi
echo "the Mac build's tool embeds its Info.plist and links AppKit"
