#!/usr/bin/env bash
# Checks that includes point downwards between the folders of the suite:
#   platform/            includes nothing of the programs
#   workbench/symbols/   includes nothing of workbench/config/ or workbench/ui/
#   workbench/compiler/  includes nothing of workbench/ui/ and no Qt Widgets header
#   pages/model/         includes nothing of workbench/, monitor/ or the page programs' other
#                        folders (pages/ui/, pages/player/, pages/designer/) and no Qt Widgets header
#   pages/player/        includes nothing of workbench/, monitor/, pages/ui/ or pages/designer/ and no
#                        Qt Widgets header (its ui/ folder aside)
#   pages/player/ui/     the player's windows: include nothing of workbench/, monitor/, pages/ui/ or
#                        pages/designer/
#   pages/designer/      includes nothing of workbench/, monitor/ or pages/player/
#   monitor/link/        includes no Qt Widgets header
#   workbench/config/    leaves the device inspector's rows to the main window's model: no file but
#                        MainFormModel.* names a device row or settles a pending device edit
#   ircodes/model/       includes nothing of workbench/, monitor/, pages/ or ircodes/ui/ and no Qt
#                        Widgets header
# Usage: check_layers.sh [source root]   (default: the checkout this script lies in)
# Prints each offending line and exits 1 when a rule is broken.
set -euo pipefail

root="${1:-$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)}"
cd "$root"

status=0
report() { # <rule> <grep output>
    if [[ -n "$2" ]]; then
        echo "layer rule broken: $1"
        echo "$2" | sed 's/^/  /'
        status=1
    fi
}

# The library code of a folder; its tests/ may reach further up, as a test binary links what
# its fixtures need.
sources() { # <folder>
    [[ -d "$1" ]] && find "$1" -path '*/tests' -prune -o \( -name '*.cpp' -o -name '*.h' \) -print0
}

includes_of() { # <folder> <extended regex for the included name>
    sources "$1" | xargs -0 -r grep -HnE "^[[:space:]]*#[[:space:]]*include[[:space:]]*[<\"]($2)" || true
}

report "platform/ includes a program's folder" \
    "$(includes_of platform 'workbench/|monitor/|ircodes/|pages/')"
report "workbench/symbols/ includes workbench/config/ or workbench/ui/" \
    "$(includes_of workbench/symbols 'workbench/config/|workbench/ui/')"

# Qt Widgets headers: the module's own folder name and every class header it installs.
widget_names='QtWidgets/|QtWidgets>|QtWidgets"'
qt_widgets_dir="$(find /usr/include -maxdepth 3 -type d -path '*qt6/QtWidgets' 2>/dev/null | head -n 1 || true)"
if [[ -n "$qt_widgets_dir" ]]; then
    names="$(cd "$qt_widgets_dir" && ls | grep -E '^Q[A-Za-z]+$' | paste -sd '|' -)"
    [[ -n "$names" ]] && widget_names="$widget_names|($names)[>\"]"
else
    widget_names="$widget_names|(QWidget|QDialog|QApplication|QMainWindow|QMessageBox|QTreeView|QLabel|QPushButton)[>\"]"
fi
report "workbench/compiler/ includes workbench/ui/ or a Qt Widgets header" \
    "$(includes_of workbench/compiler "workbench/ui/|$widget_names")"
report "monitor/link/ includes a Qt Widgets header" \
    "$(includes_of monitor/link "$widget_names")"

report "pages/model/ includes workbench/, monitor/, another pages/ folder or a Qt Widgets header" \
    "$(includes_of pages/model "workbench/|monitor/|pages/ui/|pages/player/|pages/designer/|$widget_names")"
report "pages/player/ includes workbench/, monitor/, pages/ui/, pages/designer/ or a Qt Widgets header" \
    "$(includes_of pages/player "workbench/|monitor/|pages/ui/|pages/designer/|$widget_names" |
        grep -v '^pages/player/ui/' || true)"
report "pages/player/ui/ includes workbench/, monitor/, pages/ui/ or pages/designer/" \
    "$(includes_of pages/player/ui "workbench/|monitor/|pages/ui/|pages/designer/")"
report "pages/designer/ includes workbench/, monitor/ or pages/player/" \
    "$(includes_of pages/designer 'workbench/|monitor/|pages/player/')"

# The device objects describe their rows (DeviceRows.h); only the main window's model, which
# hears of them, touches the rows themselves.
device_rows='\bdx(Name|Port|Baud|Data|Stop|Parit|Comm|HandTitle|HW|SW|NetID|SerialTitle|RF|NetObjectTitle|PortSet)\b'
device_edit='\bdxInspector\.(CommitPendingEdit|CancelPendingEdit)\b'
report "workbench/config/ touches the device inspector's rows outside MainFormModel" \
    "$(sources workbench/config | grep -zv '/MainFormModel\.\(h\|cpp\)$' |
        xargs -0 -r grep -HnE "$device_rows|$device_edit" || true)"
report "ircodes/model/ includes workbench/, monitor/, pages/, ircodes/ui/ or a Qt Widgets header" \
    "$(includes_of ircodes/model "workbench/|monitor/|pages/|ircodes/ui/|$widget_names")"

if ((status == 0)); then
    echo "layer check: every include points downwards; the device rows stay with the window model"
fi
exit $status
