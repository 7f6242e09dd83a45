#!/usr/bin/env bash
# Rebuilds the workbook fixtures of the eBay window from their .fods sources with LibreOffice
# (package libreoffice-calc-nogui): each as an Excel 97-2003 and an Excel 2007 workbook.
set -euo pipefail
cd "$(dirname "$0")"
out=$(mktemp -d)
trap 'rm -rf "$out"' EXIT
for f in *.fods; do
    soffice --headless -env:UserInstallation=file://"$out"/profile --convert-to xlsx --outdir "$out" "$f" >/dev/null
    soffice --headless -env:UserInstallation=file://"$out"/profile --convert-to 'xls:MS Excel 97' --outdir "$out" "$f" >/dev/null
done
cp "$out"/*.xlsx "$out"/*.xls .
