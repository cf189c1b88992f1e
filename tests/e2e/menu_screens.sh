# Every menu screen opens from the main menu and its Back returns there: campaign (whose Back stays in view while
# it scrolls), custom maps listed by name without the dot entries, skirmish options, the edit map screen. Escape on
# each of them goes back to the main menu too.
GAME_DIR=$1
. "$(dirname "$0")/../support/e2e_lib.sh"
. "$(dirname "$0")/menu.inc"

make_scratch_game
for name in zulu alpha mike; do write_floor_map "$SCRATCH/Maps/$name.map" 1; done
write_floor_map "$SCRATCH/Maps/.hidden.map" 1
open_game
[ -f "$SCRATCH/campaign.dat" ] || fail "the game folder has no campaign.dat"

click_row "$WIN" 0                      # Campaign
keep_shot screen_campaign
scroll_down "$WIN" 12                   # 26 missions scroll behind Back, which stays at the foot
keep_shot screen_campaign_scrolled
MENU_OFFSET=10
click_row "$WIN" 0                      # Back
MENU_OFFSET=83
keep_shot screen_after_campaign

click_row "$WIN" 1                      # Custom Map: alpha, mike, zulu, Back
keep_shot screen_load
click_row "$WIN" 3
click_row "$WIN" 2                      # Skirmish: five boxes, Skirmish, Map Editor, Back
keep_shot screen_options
click_row "$WIN" 7
click_row "$WIN" 3                      # Map Editor: the Map box, the new map's size, Open, Back
keep_shot screen_edit_map
click_row "$WIN" 5
# Escape on every screen comes home as well: each time the main menu's row opens its screen again.
for row in 0 1 2 3 4; do
    click_row "$WIN" "$row"
    press "$WIN" Escape
    sleep 0.5
    game_running || fail "Escape on the screen of main menu row $row quit the game"
done
keep_shot screen_after_escapes
# Back on every screen came home: the main menu's Quit is where it belongs and nothing was written.
[ -f "$SCRATCH/settings.ini" ] && fail "a Back other than the settings one wrote settings.ini"
grep -q "Loading: Maps/" "$SCRATCH/out.txt" && fail "a Back started a map"
quit_from_menu
echo "menu screens passed"
