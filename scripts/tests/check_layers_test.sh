#!/usr/bin/env bash
# The layer check passes on a tree that keeps the rules and fails, naming the file, for each kind
# of planted upward include. Runs on small copies of the folders it checks, never on the checkout.
set -euo pipefail

check="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)/check_layers.sh"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT

make_tree() { # <dir>: one clean file in each checked folder
    mkdir -p "$1/platform/ui" "$1/workbench/symbols" "$1/workbench/compiler" "$1/workbench/symbols/tests" \
        "$1/pages/model/tests" "$1/workbench/config/tests"
    mkdir -p "$1/monitor/link/tests"
    mkdir -p "$1/ircodes/model/tests"
    printf '#include "platform/ui/Canvas.h"\n#include <QPainter>\n' > "$1/platform/ui/A.cpp"
    printf '#include "workbench/symbols/CIO.h"\n' > "$1/workbench/symbols/B.cpp"
    printf '#include "workbench/compiler/Compile.h"\n#include <QString>\n' > "$1/workbench/compiler/C.cpp"
    printf '#include "pages/model/CDFCControl.h"\n#include "platform/ui/Canvas.h"\n#include <QImage>\n' \
        > "$1/pages/model/D.cpp"
    # Tests may reach upwards for their fixtures.
    printf '#include "workbench/config/CProject.h"\n' > "$1/workbench/symbols/tests/T.cpp"
    printf '#include "pages/ui/BtnLockDialog.h"\n#include <QWidget>\n' > "$1/pages/model/tests/T.cpp"
    printf '#include "platform/serial/SerialPort.h"\n#include <QString>\n' > "$1/monitor/link/L.cpp"
    printf '#include <QApplication>\n' > "$1/monitor/link/tests/T.cpp"
    # The window model owns the device rows; the device objects only describe them.
    printf 'void F() { ShowDeviceRows(TDeviceRowChanges().HideAll()); dxInspectorProView.BeginBatch(); }\n' \
        > "$1/workbench/config/D.cpp"
    printf 'void M() { dxName->SetValue(""); dxInspector.CommitPendingEdit(); }\n' \
        > "$1/workbench/config/MainFormModel.cpp"
    printf 'void T() { MainForm->dxName->SetValue("x"); }\n' > "$1/workbench/config/tests/T.cpp"
    printf '#include "platform/xml/XmlDocument.h"\n#include "platform/text/PlainName.h"\n#include <QString>\n' \
        > "$1/ircodes/model/M.cpp"
    printf '#include "ircodes/ui/MainForm.h"\n#include <QWidget>\n' > "$1/ircodes/model/tests/T.cpp"
}

fail=0
make_tree "$work/clean"
if ! "$check" "$work/clean" > "$work/out" 2>&1; then
    echo "FAIL: the clean tree was refused:"; cat "$work/out"; fail=1
fi

# planted file | planted line
cases=(
    'platform/ui/A.cpp|#include "workbench/config/CProject.h"'
    'workbench/symbols/B.cpp|#include "workbench/config/CProject.h"'
    'workbench/symbols/B.cpp|#include "workbench/ui/MainForm.h"'
    'workbench/compiler/C.cpp|#include "workbench/ui/MainForm.h"'
    'workbench/compiler/C.cpp|#include <QDialog>'
    'workbench/compiler/C.cpp|#include <QtWidgets/QLabel>'
    'platform/ui/A.cpp|#include "pages/model/CDFCControl.h"'
    'pages/model/D.cpp|#include "workbench/config/CProject.h"'
    'pages/model/D.cpp|#include "monitor/Monitor.h"'
    'pages/model/D.cpp|#include "pages/ui/BtnLockDialog.h"'
    'pages/model/D.cpp|#include "pages/player/Player.h"'
    'pages/model/D.cpp|#include <QDialog>'
    'pages/model/D.cpp|#include <QtWidgets/QListWidget>'
    'monitor/link/L.cpp|#include <QMessageBox>'
    'monitor/link/L.cpp|#include <QtWidgets/QWidget>'
    'platform/ui/A.cpp|#include "monitor/link/CCommLink.h"'
    'workbench/config/D.cpp|void G() { MainForm->dxName->SetVisible(true); }'
    'workbench/config/D.cpp|void G() { form.dxPortSet->SetVisible(false); }'
    'workbench/config/D.cpp|void G() { MainForm->dxInspector.CancelPendingEdit(); }'
    'platform/ui/A.cpp|#include "ircodes/model/IRRecord.h"'
    'ircodes/model/M.cpp|#include "workbench/config/IRLibFiles.h"'
    'ircodes/model/M.cpp|#include "monitor/link/CCommLink.h"'
    'ircodes/model/M.cpp|#include "pages/model/CDFCControl.h"'
    'ircodes/model/M.cpp|#include "ircodes/ui/TfrmMain.h"'
    'ircodes/model/M.cpp|#include <QWidget>'
    'ircodes/model/M.cpp|#include <QtWidgets/QMessageBox>'
)
# Each planted tree is checked in a job of its own: thirty runs of the check one after the other
# take minutes on a busy machine.
n=0
for entry in "${cases[@]}"; do
    file="${entry%%|*}"
    line="${entry#*|}"
    n=$((n + 1))
    tree="$work/planted$n"
    make_tree "$tree"
    echo "$line" >> "$tree/$file"
    ( if "$check" "$tree" > "$work/out$n" 2>&1; then echo 0; else echo 1; fi > "$work/status$n" ) &
done
wait
n=0
for entry in "${cases[@]}"; do
    file="${entry%%|*}"
    line="${entry#*|}"
    n=$((n + 1))
    if [[ "$(cat "$work/status$n")" == 0 ]]; then
        echo "FAIL: '$line' in $file was not found"; fail=1
    elif ! grep -q "$file" "$work/out$n"; then
        echo "FAIL: the report does not name $file:"; cat "$work/out$n"; fail=1
    fi
done

((fail == 0)) && echo "layer check test: clean tree passes, ${#cases[@]} planted lines refused"
exit $fail
