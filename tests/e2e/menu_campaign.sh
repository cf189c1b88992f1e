# A campaign mission plays from its row: a tiny map with no mind is won at once, the end screen's Back to Menu
# returns to the campaign screen, where the mission's time and the next mission's unlock show; campaign.dat holds
# the time. A row played with its difficulty stepped to hard stores into the hard slot.
GAME_DIR=$1
. "$(dirname "$0")/../support/e2e_lib.sh"
. "$(dirname "$0")/menu.inc"

make_scratch_game
write_floor_map "$SCRATCH/Campaign/tiny.map" 3
write_campaign "$SCRATCH/campaign.dat" tiny.map next.map
time_slot() { od -An -tu4 -j $((4 + 8 + 4 * $1)) -N 4 "$SCRATCH/campaign.dat" | tr -d ' '; }
# Clicks the end screen's Back to Menu until the attempt is recorded in slot $1. x = 49 is inside that button but
# outside a campaign row's play part and difficulty, so a click that lands on the campaign screen does nothing.
back_to_menu() {
    i=0
    while [ $i -lt 30 ]; do
        click_row "$WIN" 0 49
        sleep 0.7
        [ "$(time_slot "$1")" -gt 0 ] && return 0
        i=$((i + 1))
    done
    fail "the attempt was never recorded in slot $1"
}

open_game
click_row "$WIN" 0                          # Campaign
keep_shot campaign_before
click_row "$WIN" 0 34                       # play mission 0 at normal
sleep 3
keep_shot campaign_victory
grep -q "Loading: Maps/tiny.map" "$SCRATCH/out.txt" || fail "the mission did not load"
back_to_menu 2
keep_shot campaign_after
[ "$(time_slot 2)" -gt 0 ] || fail "campaign.dat holds no time for normal"
[ "$(time_slot 3)" = 0 ] || fail "hard has a time before it was played"

click_row "$WIN" 0 44                       # difficulty: normal -> hard
click_row "$WIN" 0 34
sleep 3
back_to_menu 3
echo "times: normal $(time_slot 2) hard $(time_slot 3)"
keep_shot campaign_hard
scroll_down "$WIN" 11
MENU_OFFSET=135
click_row "$WIN" 26                         # Back
MENU_OFFSET=83
quit_from_menu
echo "menu campaign passed"
