#!/usr/bin/env bash
# Rebuilds the workbook fixtures from the .fods sheets with LibreOffice (package
# libreoffice-calc-nogui): stock (values) and formulas (formula cells with their saved results).
set -euo pipefail
cd "$(dirname "$0")"
out=$(mktemp -d)
trap 'rm -rf "$out"' EXIT
for sheet in stock formulas; do
    soffice --headless -env:UserInstallation=file://"$out"/profile --convert-to xlsx --outdir "$out" $sheet.fods >/dev/null
    soffice --headless -env:UserInstallation=file://"$out"/profile --convert-to 'xls:MS Excel 97' --outdir "$out" $sheet.fods >/dev/null
    cp "$out"/$sheet.xlsx "$out"/$sheet.xls .
done
