#!/bin/sh
# Runs one end-to-end script under its own X server: run_under_xvfb.sh SCRIPT GAME_DIR
# -noreset: by default the server resets when its last client leaves, and a script that starts the game again
# straight after it exited can reach the server in the middle of that reset and find no display.
exec xvfb-run -a -s "-screen 0 1280x1024x24 -noreset" sh "$1" "$2"
