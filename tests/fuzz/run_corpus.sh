#!/usr/bin/env bash
# Runs a fuzz target once over every input of its corpus (a regression run: no fuzzing).
#
#   run_corpus.sh TARGET CORPUS_FOLDER
#
# Each file is handed over on its own, so that none is cut to the fuzzer's input length.
set -euo pipefail
target="$1"; corpus="$2"
mapfile -d '' inputs < <(find "$corpus" -maxdepth 1 -type f -print0 | sort -z)
[ "${#inputs[@]}" -gt 0 ] || { echo "no inputs in $corpus"; exit 1; }
exec "$target" -rss_limit_mb=2048 -timeout=60 "${inputs[@]}"
