#!/bin/sh
# Runs one end-to-end script under its own X server: run_under_xvfb.sh SCRIPT GAME_DIR
exec xvfb-run -a -s "-screen 0 1280x1024x24" sh "$1" "$2"
