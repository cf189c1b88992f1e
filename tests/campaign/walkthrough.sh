#!/bin/sh
# Plays one campaign mission headless with a script kept beside its description, as a person could play it
# (--human), and checks that it is won by the mission's limit, for two seeds (the minds draw from the match's
# random source). A walkthrough played as written (normal, not stretched) records its first seed's match, and
# that replay must verify: the same win at the same tick.
# STRETCH multiplies every act's tick, and the limit with it: the same player, that much slower.
# A script may give its own limit in a line "# wins by TICKS" (a hard walkthrough that needs longer).
# Usage: walkthrough.sh GAME_BINARY BUILT_CAMPAIGN_FOLDER MISSION.txt [SCRIPT_SUFFIX DIFFICULTY STRETCH]
game="$1"
maps="$2"
mission="$3"
suffix="${4:-actions}"
difficulty="${5:-2}"
stretch="${6:-1}"
title=$(sed -n 's/^title //p' "$mission")
limit=$(sed -n 's/^limit //p' "$mission")
actions="${mission%.txt}.$suffix"
own=$(sed -n 's/^# wins by \([0-9]*\).*/\1/p' "$actions" 2>/dev/null)
[ -n "$own" ] && limit="$own"
if [ -z "$title" ] || [ -z "$limit" ] || [ ! -f "$actions" ]; then
  echo "$mission needs a title, a limit and a script beside it ($actions)"
  exit 1
fi
ticks=$(awk "BEGIN { printf \"%d\", $limit * $stretch }")
replay=$(mktemp /tmp/vovwalk-XXXXXX)
trap 'rm -f "$replay"' EXIT
# A replay names its map within the game folder: play from the folder that holds the maps.
cd "$maps" || exit 1
for seed in 1 2; do
  record=""
  recording=0
  [ "$seed" = 1 ] && [ "$difficulty" = 2 ] && [ "$stretch" = 1 ] && recording=1
  [ "$recording" = 1 ] && record="--record $replay"
  line=$("$game" --simulate "$title" --ticks "$ticks" --difficulty "$difficulty" --seed "$seed" \
    --actions "$actions" --human --stretch "$stretch" $record 2>&1 | grep -E '^result=|^Stopped|^Not simulating|vovudid:')
  case "$line" in
    result=1\ *) echo "$title ($suffix, difficulty $difficulty, x$stretch), seed $seed: $line" ;;
    *)
      echo "$title ($suffix, difficulty $difficulty, x$stretch), seed $seed: not won by tick $ticks: $line"
      exit 1
      ;;
  esac
  if [ "$recording" = 1 ]; then
    verified=$("$game" --verify "$replay" 2>/dev/null)
    if [ "$(echo "$verified" | head -n 1)" != "$line" ] || [ "$(echo "$verified" | tail -n 1)" != verified ]; then
      echo "$title: the replay of seed 1 does not play back to the same win: $verified"
      exit 1
    fi
    echo "$title, seed 1: replay verified ($(wc -c < "$replay") bytes)"
  fi
done
