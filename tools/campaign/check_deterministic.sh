#!/bin/sh
# Builds the campaign twice into fresh folders and checks that every file is byte-identical.
set -e
builder="$1"
missions="$2"
a=$(mktemp -d)
b=$(mktemp -d)
trap 'rm -rf "$a" "$b"' EXIT
"$builder" "$missions" "$a" >/dev/null
"$builder" "$missions" "$b" >/dev/null
count=$(ls "$a" | wc -l)
if [ "$count" -lt 2 ]; then
  echo "the builder made $count files" >&2
  exit 1
fi
diff -r "$a" "$b"
echo "campaign build is byte-identical"
