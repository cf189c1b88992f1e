#!/bin/sh
# Plays one campaign mission headless at "normal" with the walkthrough kept beside its description
# and checks that it is won by the mission's limit, for two random seeds (the minds draw from rand()).
# Usage: walkthrough.sh GAME_BINARY BUILT_CAMPAIGN_FOLDER MISSION.txt
game="$1"
maps="$2"
mission="$3"
title=$(sed -n 's/^title //p' "$mission")
limit=$(sed -n 's/^limit //p' "$mission")
actions="${mission%.txt}.actions"
if [ -z "$title" ] || [ -z "$limit" ] || [ ! -f "$actions" ]; then
  echo "$mission needs a title, a limit and a walkthrough beside it ($actions)"
  exit 1
fi
for seed in 1 2; do
  line=$("$game" --simulate "$maps/$title" --ticks "$limit" --difficulty 2 --seed "$seed" --actions "$actions" 2>&1 |
    grep -E '^result=|^line [0-9]+|vovudid:')
  case "$line" in
    result=1\ *) echo "$title, seed $seed: $line" ;;
    *)
      echo "$title, seed $seed: not won by tick $limit: $line"
      exit 1
      ;;
  esac
done
