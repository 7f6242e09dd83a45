#!/usr/bin/env bash
# Rebuilds the workbook fixtures from stock.fods with LibreOffice (package libreoffice-calc-nogui).
set -euo pipefail
cd "$(dirname "$0")"
out=$(mktemp -d)
trap 'rm -rf "$out"' EXIT
soffice --headless -env:UserInstallation=file://"$out"/profile --convert-to xlsx --outdir "$out" stock.fods >/dev/null
soffice --headless -env:UserInstallation=file://"$out"/profile --convert-to 'xls:MS Excel 97' --outdir "$out" stock.fods >/dev/null
cp "$out"/stock.xlsx "$out"/stock.xls .
