#!/bin/sh
# Runs a test program on an X display under a window manager that keeps the
# top 40 pixels of the screen for a panel, as an office desktop does: the
# area windows may take is then smaller than the screen.
set -eu
config=$(mktemp -d)
trap 'kill "$wm" 2>/dev/null || true; rm -rf "$config"' EXIT
cat > "$config/rc.xml" <<'XML'
<?xml version="1.0" encoding="UTF-8"?>
<openbox_config xmlns="http://openbox.org/3.4/rc">
  <margins><top>40</top><bottom>0</bottom><left>0</left><right>0</right></margins>
</openbox_config>
XML
openbox --config-file "$config/rc.xml" &
wm=$!
# Until the window manager has said which area is left.
i=0
until xprop -root _NET_WORKAREA 2>/dev/null | grep -q '= 0, 40,'; do
  i=$((i + 1))
  if [ "$i" -gt 100 ]; then echo "with-panel: the window manager did not start" >&2; exit 1; fi
  sleep 0.1
done
"$@"
