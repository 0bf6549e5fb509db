# Sourced by ./test.sh, ./run.sh and the scripts they run.

# `configure DIR ARGS...`: cmake -S . -B DIR ARGS... with Ninja, unity builds and ccache when it is
# there. A tree configured with another generator starts afresh, since CMake would refuse it.
configure() {
    local dir=$1
    shift
    if [[ -f $dir/CMakeCache.txt ]] && ! grep -qx 'CMAKE_GENERATOR:INTERNAL=Ninja' "$dir/CMakeCache.txt"; then
        rm -rf "$dir/CMakeCache.txt" "$dir/CMakeFiles"
    fi
    local launcher=()
    if command -v ccache >/dev/null; then
        # What ccache must allow before it caches files compiled with a precompiled header.
        launcher=(-DCMAKE_CXX_COMPILER_LAUNCHER="env;CCACHE_SLOPPINESS=pch_defines,time_macros;ccache")
    fi
    cmake -S . -B "$dir" -G Ninja -DCMAKE_UNITY_BUILD=ON "${launcher[@]}" "$@"
}

# Processor seconds this shell's finished children have used so far.
ChildCpuSeconds() {
    local fields
    read -ra fields </proc/$$/stat
    echo $(((fields[15] + fields[16]) / $(getconf CLK_TCK)))
}

# `stage NAME COMMAND...` runs COMMAND and, when TALVERK_STAGE_TIMES names a file, adds NAME, its
# wall seconds and the processor seconds it used to it for ./test.sh's closing table. On a busy
# machine the processor time over the cores says what a quiet one would take.
stage() {
    local name=$1 start=$SECONDS cpu
    cpu=$(ChildCpuSeconds)
    shift
    "$@"
    if [[ -n ${TALVERK_STAGE_TIMES:-} ]]; then
        cpu=$(($(ChildCpuSeconds) - cpu))
        printf '%s\t%d\t%d\n' "$name" $((SECONDS - start)) "$cpu" >>"$TALVERK_STAGE_TIMES"
    fi
}
