#!/bin/sh
# writes_outside.sh HOME COMMAND...: runs COMMAND under strace and lists every file or folder it made, wrote,
# renamed, changed or removed outside HOME, one per line. Exit 0 when there was none, 1 when there was, and 2
# when COMMAND itself failed (its exit code is named). Relative paths count from the folder they were given in.
set -u
home=$(cd "$1" && pwd -P) || { echo "no folder $1"; exit 2; }
shift
log=$(mktemp)
trap 'rm -f "$log"' EXIT
strace -f -qq -y -s 4096 -o "$log" -e trace=open,openat,creat,mkdir,mkdirat,rename,renameat,renameat2,unlink,unlinkat,rmdir,link,linkat,symlink,symlinkat,truncate,chmod,fchmodat,chdir,fchdir,clone,clone3,fork,vfork \
    "$@"
code=$?
[ "$code" = 0 ] || { echo "the command exited $code: $*"; exit 2; }
# Every call that changes the file system and succeeded (an open only for reading changes nothing); each path
# it names, joined to the folder it is relative to: a descriptor's folder (strace -y shows N</its/path>) or
# the process's working folder, followed through chdir and inherited by children.
outside=$(awk -v here="$(pwd -P)" '
    function clean(p,   n, parts, out, i, k) {
        n = split(p, parts, "/"); k = 0
        for (i = 1; i <= n; i++) {
            if (parts[i] == "" || parts[i] == ".") continue
            if (parts[i] == "..") { if (k > 0) k--; continue }
            out[++k] = parts[i]
        }
        p = ""
        for (i = 1; i <= k; i++) p = p "/" out[i]
        return p == "" ? "/" : p
    }
    function resolve(dir, name) { return clean(name ~ /^\// ? name : dir "/" name) }
    {
        pid = $1
        if (!(pid in cwd)) cwd[pid] = here
        # A call another process interrupted is logged in two halves: put them together again.
        if ($0 ~ /<unfinished \.\.\.>$/) { half[pid] = $0; sub(/ *<unfinished \.\.\.>$/, "", half[pid]); next }
        if ($0 ~ /<\.\.\. [a-z0-9_]+ resumed>/) { rest = $0; sub(/^.*resumed>/, "", rest); $0 = half[pid] rest }
        call = $2; sub(/\(.*$/, "", call)
        if ($0 ~ / = -1 /) next
        if (call ~ /^(clone3?|v?fork)$/) { child = $0; sub(/.*\) += /, "", child); sub(/[^0-9].*$/, "", child); cwd[child] = cwd[pid]; next }
        if (call == "chdir") { d = $0; sub(/^[^"]*"/, "", d); sub(/".*$/, "", d); cwd[pid] = resolve(cwd[pid], d); next }
        if (call == "fchdir") { d = $0; sub(/^[^<]*</, "", d); sub(/>.*$/, "", d); cwd[pid] = d; next }
        if (call ~ /^open/ && $0 !~ /O_WRONLY|O_RDWR|O_CREAT/) next
        line = $0; sub(/^[0-9]+ +[a-z0-9_]+\(/, "", line); sub(/\) += .*$/, "", line)
        while (match(line, /(AT_FDCWD<[^>]*>, |[0-9]+<[^>]*>, |AT_FDCWD, )?"[^"]*"/)) {
            arg = substr(line, RSTART, RLENGTH); line = substr(line, RSTART + RLENGTH)
            dir = cwd[pid]
            if (arg ~ /^[A-Z_0-9]+</) { dir = arg; sub(/^[^<]*</, "", dir); sub(/>.*$/, "", dir) }
            name = arg; sub(/^[^"]*"/, "", name); sub(/"$/, "", name)
            print resolve(dir, name)
        }
    }' "$log" |
    while IFS= read -r p; do
        case $p in "$home"/* | "$home" | /dev/*) ;; *) echo "$p" ;; esac
    done | sort -u)
[ -z "$outside" ] && exit 0
echo "$outside"
exit 1
