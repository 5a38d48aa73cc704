#!/bin/sh
# WithDisplay.sh DISPLAY_FILE COMMAND…: runs COMMAND on the X server whose display number the
# run's Xvfb fixture wrote into DISPLAY_FILE.
file=$1
shift
display=$(cat "$file" 2>/dev/null) || {
    echo "no X server: $file is missing (the xvfb fixture did not run)" >&2
    exit 1
}
DISPLAY=:$display exec "$@"
