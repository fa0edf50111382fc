#!/bin/sh
# A first session with the tool: draw a slide, build a slide library, list it,
# export it and draw its contact sheet. Run it from the top of the source tree
# after the set-up commands, with the tool on PATH:
#   PATH=$PWD/build/tools:$PATH sh examples/first-session.sh
# Everything it writes goes into session/.
set -eu
mkdir -p session
dozuvoze render examples/floorplan.sld -o session/floorplan.png
dozuvoze render examples/door-be.sld -o session/door.svg --size 300x450 --background '#202020'
dozuvoze info examples/floorplan.sld
dozuvoze create session/plans.slb examples/floorplan.sld examples/door-be.sld
dozuvoze list session/plans.slb
dozuvoze render session/plans.slb DOOR-BE -o session/door.png
dozuvoze export session/plans.slb -o session/plans --size 128x96
dozuvoze sheet session/plans.slb -o session/plans.pdf
dozuvoze add session/pictures.lib door examples/door-be.sld --type slide --create
dozuvoze list session/pictures.lib
