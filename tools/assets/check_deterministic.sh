#!/bin/sh
# Runs the asset builder twice into fresh folders and checks the two outputs are the same bytes.
set -e
BUILDER=$1
A=$(mktemp -d)
B=$(mktemp -d)
trap 'rm -rf "$A" "$B"' EXIT
"$BUILDER" "$A" "$A/icons"
"$BUILDER" "$B" "$B/icons"
count=$(find "$A" -type f | wc -l)
[ "$count" -gt 0 ] || { echo "the builder wrote nothing"; exit 1; }
diff -r "$A" "$B" >/dev/null || { echo "two runs differ:"; diff -rq "$A" "$B"; exit 1; }
echo "$count files, identical on two runs"
