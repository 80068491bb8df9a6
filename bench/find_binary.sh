# Sourced by the bench scripts, which set `repo` (the checkout) and `build_dir` (--build, or
# empty). find_binary RELATIVE prints the absolute path of RELATIVE in build_dir, or, where it
# is empty, in the first of build/ci, build/release and build-*/ that holds it; nothing where
# none does.
find_binary() {
    local relative=$1 dir
    local candidates=("$repo/build/ci" "$repo/build/release" "$repo"/build-*)
    [[ -n $build_dir ]] && candidates=("$build_dir")
    for dir in "${candidates[@]}"; do
        if [[ -x $dir/$relative && -f $dir/$relative ]]; then
            (cd "$dir" && echo "$PWD/$relative")
            return
        fi
    done
}
