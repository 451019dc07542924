#!/usr/bin/env bash
# Redraws the icon's 256-pixel PNG from its SVG after the SVG changed; both are
# kept in the tree. Needs rsvg-convert (Debian: librsvg2-bin).
set -euo pipefail
cd "$(dirname "$0")/../packaging/icons"
rsvg-convert -w 256 -h 256 qvhost.svg -o qvhost-256.png
