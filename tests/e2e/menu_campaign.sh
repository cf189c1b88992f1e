# A campaign mission plays from its row: a tiny map with no mind is won at once, the victory screen's Back to Menu
# (under the time, the best time, Next mission and Retry)
# returns to the campaign screen, where the mission's time and the next mission's unlock show; campaign.dat holds
# the time, and the row's watch part plays the victory's kept replay. A row played with its difficulty stepped to hard stores into the hard slot. A retry that is lost (quit
# from the pause screen) keeps the best time; the pause screen's Restart plays the mission again; Back stays on
# screen below the 26 missions, and Escape goes back to the main menu.
GAME_DIR=$1
. "$(dirname "$0")/../support/e2e_lib.sh"
. "$(dirname "$0")/menu.inc"

make_scratch_game
write_floor_map "$SCRATCH/Campaign/tiny.map" 3
write_campaign "$SCRATCH/campaign.dat" tiny.map next.map
# A generated world with a ship and minds: a match on it goes on until the player leaves.
(cd "$SCRATCH" && ./vovudid --generate Campaign/fight.map --seed 5 >/dev/null 2>&1) || fail "could not generate a map"
time_slot() { od -An -tu4 -j $((4 + 8 + 4 * $1)) -N 4 "$SCRATCH/campaign.dat" | tr -d ' '; }
loads() { grep -c "Loading: Maps/tiny.map" "$SCRATCH/out.txt"; }
# Clicks the failure screen's Back to Menu (under Retry) until campaign.dat is rewritten (it is replaced whole, so its inode changes).
# x = 49 is inside that button but outside a campaign row's play part and difficulty, so a click that lands on the
# campaign screen does nothing.
back_to_menu() {
    before=$(stat -c %i "$SCRATCH/campaign.dat")
    i=0
    while [ $i -lt 30 ]; do
        click_row "$WIN" 1 49
        sleep 0.7
        [ "$(stat -c %i "$SCRATCH/campaign.dat")" != "$before" ] && return 0
        i=$((i + 1))
    done
    fail "the attempt was never recorded"
}
# Plays mission 0 once more, on the generated map, up to its pause screen.
play_fight() {
    cp "$SCRATCH/Campaign/fight.map" "$SCRATCH/Campaign/tiny.map"
    click_row "$WIN" 0 34
    sleep 4
    press "$WIN" Escape                     # a map's opening dialog would end here; this one has none
    sleep 1
}

open_game
click_row "$WIN" 0                          # Campaign
keep_shot campaign_before
click_row "$WIN" 0 34                       # play mission 0 at normal
sleep 3
keep_shot campaign_victory
grep -q "Loading: Maps/tiny.map" "$SCRATCH/out.txt" || fail "the mission did not load"
i=0
while [ "$(time_slot 2)" = 0 ] && [ $i -lt 30 ]; do click_row "$WIN" 4 49; sleep 0.7; i=$((i + 1)); done
keep_shot campaign_after
best=$(time_slot 2)
[ "$best" -gt 0 ] || fail "campaign.dat holds no time for normal"
[ "$(time_slot 3)" = 0 ] || fail "hard has a time before it was played"

# The victory's replay is kept beside the best time, and the row's watch part plays it; Escape comes back.
[ -f "$SCRATCH/Replays/Best/tiny_map-2.replay" ] || fail "no replay kept beside the best time"
click_row "$WIN" 0 92
i=0
while ! grep -q "Replay over at tick" "$SCRATCH/out.txt" && [ $i -lt 30 ]; do sleep 0.5; i=$((i + 1)); done
grep -q "Watching Replays/Best/tiny_map-2.replay" "$SCRATCH/out.txt" || fail "the watch part played no replay"
grep -q "Replay over at tick" "$SCRATCH/out.txt" || fail "the kept replay never reached its end"
keep_shot campaign_watched
press "$WIN" Escape
sleep 1
game_running || fail "leaving the replay quit the game"
keep_shot campaign_after_watching

# A lost retry at normal: the best time stays, in the file and on the screen.
play_fight
keep_shot campaign_paused
click_row "$WIN" 5                          # Quit: a loss
sleep 1
keep_shot campaign_failure
back_to_menu
keep_shot campaign_after_loss
[ "$(time_slot 2)" = "$best" ] || fail "a lost retry changed the best time from $best to $(time_slot 2)"

# Restart from the pause screen loads the mission afresh.
play_fight
n=$(loads)
click_row "$WIN" 1                          # Restart
sleep 4
[ "$(loads)" -gt "$n" ] || fail "Restart did not load the mission again"
keep_shot campaign_restarted
showing_world || fail "Restart left no match on screen"
press "$WIN" Escape
sleep 1
click_row "$WIN" 5                          # Quit
sleep 1
back_to_menu
[ "$(time_slot 2)" = "$best" ] || fail "a restarted and lost attempt changed the best time"

write_floor_map "$SCRATCH/Campaign/tiny.map" 3
click_row "$WIN" 0 44                       # difficulty: normal -> hard
click_row "$WIN" 0 34
sleep 3
i=0
while [ "$(time_slot 3)" = 0 ] && [ $i -lt 30 ]; do click_row "$WIN" 4 49; sleep 0.7; i=$((i + 1)); done
echo "times: normal $(time_slot 2) hard $(time_slot 3)"
[ "$(time_slot 3)" -gt 0 ] || fail "campaign.dat holds no time for hard"
keep_shot campaign_hard

# Scrolled to its end, the list keeps Back in view below it; Escape also goes back.
scroll_down "$WIN" 12
keep_shot campaign_scrolled
MENU_OFFSET=10
click_row "$WIN" 0                          # Back, pinned at the foot of the screen
MENU_OFFSET=83
click_row "$WIN" 0                          # Campaign again: the main menu was shown
press "$WIN" Escape
sleep 1
game_running || fail "Escape on the campaign screen quit the game"
quit_from_menu
echo "menu campaign passed"
