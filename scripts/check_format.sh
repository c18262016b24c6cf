#!/usr/bin/env bash
# Checks that every tracked C++ source is formatted as .clang-format says. Lists the files that are
# not and exits non-zero; `--fix` formats them in place instead.
#   bash scripts/check_format.sh          check
#   bash scripts/check_format.sh --fix    format the files that need it
set -euo pipefail
cd "$(dirname "$0")/.."
fix=0
if [ "${1:-}" = "--fix" ]; then fix=1; fi
format=${CLANG_FORMAT:-clang-format}
if ! command -v "$format" >/dev/null; then
  echo "check_format: $format not found (Debian package clang-format; scripts/setup.sh installs it)" >&2
  exit 2
fi
unformatted=()
while IFS= read -r -d '' f; do
  if ! "$format" --style=file --dry-run --Werror "$f" >/dev/null 2>&1; then
    unformatted+=("$f")
  fi
done < <(git ls-files -z -- '*.cpp' '*.h' '*.hpp' '*.cc' '*.inl')
if [ ${#unformatted[@]} -eq 0 ]; then
  exit 0
fi
if [ "$fix" = 1 ]; then
  "$format" --style=file -i "${unformatted[@]}"
  echo "check_format: formatted ${#unformatted[@]} file(s)"
  exit 0
fi
printf '%s\n' "${unformatted[@]}"
echo "check_format: ${#unformatted[@]} file(s) not formatted (bash scripts/check_format.sh --fix formats them)" >&2
exit 1
