#!/bin/sh
# check_package.sh VOVUDID.deb: the Debian package as a player gets it. lintian, desktop-file-validate and
# appstreamcli find no error; unpacked with dpkg -x into a scratch root (never the machine's own /usr), the
# installed program runs with a scratch HOME: --version, --simulate of an installed campaign map recording a
# replay, --verify of that replay; and nothing of it writes anywhere but that HOME.
set -eu
deb=$(cd "$(dirname "$1")" && pwd -P)/$(basename "$1")
here=$(cd "$(dirname "$0")" && pwd -P)
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
fail() { echo "FAIL: $*"; exit 1; }

lintian --fail-on error "$deb" || fail "lintian found errors in $deb"
dpkg -x "$deb" "$scratch/root"
for f in "$scratch"/root/usr/share/applications/*.desktop; do
    desktop-file-validate "$f" || fail "desktop-file-validate: $f"
done
for f in "$scratch"/root/usr/share/metainfo/*.xml; do
    appstreamcli validate --no-net "$f" || fail "appstreamcli validate: $f"
done
for size in 16 32 48 64 128 256; do
    [ -s "$scratch/root/usr/share/icons/hicolor/${size}x$size/apps/vovudid.png" ] || fail "no $size x $size icon"
done

game=$scratch/root/usr/games/vovudid
data=$scratch/root/usr/share/vovudid
map=$(find "$data/Campaign" -type f | sort | head -n 1)
mkdir "$scratch/home" "$scratch/work"
cd "$scratch/work"
# Only what a player's session would give it: a home and a path; no XDG variables, so the defaults count.
run() {  # name, arguments...
    name=$1; shift
    env -i HOME="$scratch/home" PATH=/usr/bin:/bin sh "$here/writes_outside.sh" "$scratch/home" \
        sh -c 'exec "$@" >"$HOME/$0.out" 2>"$HOME/$0.err"' "$name" "$game" "$@" >"$scratch/$name.outside" ||
        fail "$name: $(cat "$scratch/$name.outside") $(cat "$scratch/home/$name.err" 2>/dev/null)"
    echo "$name: $(cat "$scratch/home/$name.out")"
}

run version --version
grep -q '^Vov Udid v' "$scratch/home/version.out" || fail "--version printed: $(cat "$scratch/home/version.out")"
run simulate --seed 7 --simulate "$map" --ticks 600 --record "$scratch/home/run.replay"
grep -q '^result=. ticks=' "$scratch/home/simulate.out" || fail "--simulate printed: $(cat "$scratch/home/simulate.out")"
grep -qF "Installed: data from $data," "$scratch/home/simulate.err" ||
    fail "the installed mode was not said: $(cat "$scratch/home/simulate.err")"
grep -q '^map Campaign/' "$scratch/home/run.replay" || fail "the replay does not name the map as the game's own"
run verify --verify "$scratch/home/run.replay"
grep -q '^verified$' "$scratch/home/verify.out" || fail "--verify printed: $(cat "$scratch/home/verify.out")"
[ -n "$map" ] || fail "no campaign map in $data/Campaign"
[ -s "$data/campaign.dat" ] || fail "no first campaign.dat in $data"
[ -z "$(ls -A "$scratch/work")" ] || fail "files left in the working folder: $(ls -A "$scratch/work")"
echo "package checked: $(basename "$deb")"
