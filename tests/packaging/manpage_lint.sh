#!/usr/bin/env bash
# The manual page formats without a single groff warning.
#   manpage_lint.sh PAGE
# Exits 77 (reported as skipped) when groff is not installed.
set -euo pipefail
page=$1
if ! command -v groff >/dev/null 2>&1; then
  echo "SKIP: groff is not installed"
  exit 77
fi
warnings=$(groff -man -Tutf8 -ww -z "$page" 2>&1)
if [ -n "$warnings" ]; then
  echo "FAIL: groff warns about $page:" >&2
  echo "$warnings" >&2
  exit 1
fi
echo "ok: $page"
