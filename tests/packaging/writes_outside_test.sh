# The package check's watch over where the installed game writes: it must name every write outside HOME,
# however the path was spelt, and stay quiet about writes inside it.
# writes_outside_test.sh WATCH_SCRIPT GAME_PROGRAM
watch=$1
game=$2
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
fail() { echo "FAIL: $*"; exit 1; }
mkdir "$scratch/home" "$scratch/work"
cd "$scratch/work" || fail "no scratch folder"
h=$scratch/home
w=$scratch/work

# expect CODE NAMED COMMAND: the watch exits CODE and prints exactly NAMED (the paths, space-separated).
expect() {
    want_code=$1 want=$2; shift 2
    sh "$watch" "$h" "$@" >"$scratch/said"
    code=$?
    got=$(tr '\n' ' ' <"$scratch/said" | sed 's/ $//')
    [ "$code" = "$want_code" ] || fail "exit $code, not $want_code, for: $* (said: $got)"
    # shellcheck disable=SC2254
    case $got in $want) ;; *) [ "$want_code" = 2 ] || fail "named '$got', not '$want', for: $*" ;; esac
    rm -rf "${w:?}"/* "${h:?}"/*
}

# Inside HOME, by absolute and relative paths, from a child, after moving into it: nothing to name.
expect 0 "" sh -c "echo a > '$h/a'; mkdir -p '$h/x/y'; mv '$h/a' '$h/x/b'; rm -r '$h/x'"
expect 0 "" sh -c "cd '$h' && mkdir -p d/e && echo a > d/e/f && (cd d && echo b > g)"
# Reading anywhere writes nothing.
expect 0 "" sh -c "cat /etc/hostname '$watch' >/dev/null; ls / >/dev/null"
# Outside it: the working folder, a climb out of HOME, a folder made by a child, a rename out, a removal.
expect 1 "$w/out.txt" sh -c "echo a > out.txt"
expect 1 "$w/esc" sh -c "cd '$h' && echo a > ../work/esc"
expect 1 "$w/m $w/m/n" sh -c "(mkdir -p m/n)"
expect 1 "$w/moved" sh -c "echo a > '$h/a'; mv '$h/a' moved"
touch "$w/old"
expect 1 "$w/old" rm "$w/old"
# A command that fails is no clean run.
expect 2 "" sh -c "exit 3"
# The game itself, run portable from a folder outside HOME, writes there: seen.
# (the map goes through its hidden temporary file first). A sanitizer build's leak check cannot run under the
# watch's ptrace; the other sanitizers still do.
export ASAN_OPTIONS="${ASAN_OPTIONS:+$ASAN_OPTIONS:}detect_leaks=0"
expect 1 "$w/.gen.map.tmp* $w/gen.map" sh -c '"$0" --seed 3 --generate gen.map 2>/dev/null' "$game"
echo "every write outside HOME named, none inside"
