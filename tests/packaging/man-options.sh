#!/usr/bin/env bash
# Every option a program's --help lists is explained in its man page, and the
# page says the version the program answers.
#   man-options.sh PROGRAM MANPAGE
set -euo pipefail
program=$1
page=$2
name=$(basename "$program")
help=$("$program" --help)
# The page's source with its escaped hyphens plain.
text=$(sed 's/\\-/-/g' "$page")
missing=0
for option in $(grep -oE '(^|[[:space:]\[])--?[a-z0-9][a-z0-9-]*' <<<"$help" | tr -d '[' | sort -u); do
  if ! grep -qF -- "$option" <<<"$text"; then
    echo "$page: '$option' of '$name --help' is not in the page"
    missing=1
  fi
done
version=$("$program" --version)
if ! grep -qF "\"QV Host ${version#"$name "}\"" <<<"$text"; then
  echo "$page: the page is not of version '$version'"
  missing=1
fi
exit "$missing"
