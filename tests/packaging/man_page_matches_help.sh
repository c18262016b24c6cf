#!/usr/bin/env bash
# The manual page's OPTIONS are exactly the options that "rovanta --help" prints.
#   man_page_matches_help.sh ROVANTA MANPAGE
set -euo pipefail
exe=$1
page=$2
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
# Options begin a line of the help, or follow ", " after another spelling of the same option.
"$exe" --help | grep -oE '^  -[-a-z]+|, -[-a-z]+' | sed -E 's/^(  |, )//' | sort -u >"$tmp/help"
# In the page, each option is a .TP entry: ".BI \-\-frames " N"", ".BR \-\-help ", " \-h".
sed -n '/^\.SH OPTIONS/,/^\.SH /p' "$page" | grep -A1 '^\.TP' | grep -v -e '^\.TP' -e '^--$' |
  grep -oE '\\-(\\-)?[a-z][-a-z\\]*' | sed 's/\\-/-/g' | sort -u >"$tmp/page"
if ! diff -u --label "rovanta --help" --label "$(basename "$page")" "$tmp/help" "$tmp/page"; then
  echo "FAIL: the manual page and --help list different options"
  exit 1
fi
echo "$(wc -l <"$tmp/help") options, the same in both"
