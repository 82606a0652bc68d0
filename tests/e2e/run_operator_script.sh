#!/usr/bin/env bash
# Runs one operator script through orvo-console in a fresh working folder and checks the result.
#
#   run_operator_script.sh CONSOLE SCRIPT WORKDIR [CONSOLE ARGS...]
#
# ORVO_EMULATOR, when set, runs the console through it (Wine for the Windows build);
# ORVO_OPERATOR_FIXTURES, when set, names files (separated by colons, as PATH does) copied into
# the folder; a path may hold spaces.
#
# A script may hold several runs of the program, separated by a line "#! restart"; each run
# starts in the same working folder (so settings files written by one are read by the next).
# Lines starting with "#" are comments to the console; these ones are read by this runner:
#
#   #! file NAME TEXT          before the run, writes TEXT into NAME, converted from UTF-8 to
#                              the ANSI code page (GBK); \r, \n, \t and \\ are escapes
#   #! file-utf8 NAME TEXT     the same, written as UTF-8
#   #! file-utf16 NAME TEXT    the same, written as UTF-16LE after its byte-order mark
#   #! accounts NAME COUNT     before the run, writes COUNT lines "u<i>=p<i>" ending in CRLF
#   #! folder NAME             before the run, makes the folder NAME (and the folders above it)
#   #! sparse NAME SIZE        before the run, makes NAME a file of SIZE zero bytes (sparse)
#   #! args ARGS...            extra options for this run
#   #! stdin                   the script goes to standard input (--script -)
#   #! stdin-file NAME         the file NAME (made by a directive above) goes to standard input
#                              as the script (--script -)
#   #! script NAME             the file NAME (made by a directive above) is the script
#                              (--script NAME)
#   #! fifo NAME SIZE          before the run, makes NAME a named pipe that gives SIZE zero bytes
#   #! exit CODE               the expected exit code (0 when not given)
#   #> LINE                    a line the output (standard output and error) must hold, in the
#                              order of these lines, other lines allowed between (escapes too)
#   #~ REGEX                   the same, a whole line matching the extended regular expression
#   #! absent LINE             no output line equals LINE
#   #! expect-file NAME TEXT   after the run, NAME holds exactly TEXT (converted as for file)
#   #! no-file NAME            after the run, NAME does not exist
#   #! exists NAME             after the run, NAME exists and is not empty
#   #! holds NAME TEXT         after the run, NAME holds TEXT (escapes resolved, UTF-8)
#   #! secret TEXT             after the run, TEXT is in no output line, no file name and no
#                              file of the folder but the ones written by the directives above
#   #! file-line NAME REGEX    after the run, a line of NAME (UTF-8, e.g. a --trace file) wholly
#                              matches the extended regular expression, after the line that the
#                              previous file-line of that file matched
#   #! file-start NAME         the next file-line of NAME looks from its first line again (one
#                              order per slot of a trace, say)
#   #! skip-windows            the script tests something only the Linux build has (exit 77)
set -uo pipefail

console="$1"; script="$2"; work="$3"; shift 3
base_args=("$@")
name="$(basename "$work")"
emulator=()
[ -n "${ORVO_EMULATOR:-}" ] && emulator=("$ORVO_EMULATOR")

if [ -n "${ORVO_EMULATOR:-}" ] && grep -q '^#! skip-windows' "$script"; then
  echo "skipped: Linux only"
  exit 77
fi

rm -rf "$work" "$work".run*
mkdir -p "$work"
IFS=: read -r -a fixture_files <<< "${ORVO_OPERATOR_FIXTURES:-}"
for fixture in "${fixture_files[@]}"; do [ -n "$fixture" ] && cp "$fixture" "$work/"; done

fail() { echo "FAIL ($name, run $run): $*"; exit 1; }

# The text of a directive argument: escapes resolved, converted to the ANSI code page.
ansi_text() { printf '%b' "$1" | iconv -f UTF-8 -t GBK; }

# Splits the script into one file per run.
awk -v prefix="$work.run" 'BEGIN { n = 1 } /^#! restart/ { n++; next } { print > (prefix n) }' "$script"

fixtures=()
run=0
mapfile -t sections < <(printf '%s\n' "$work".run* | sort -V)
for section in "${sections[@]}"; do
  run=$((run + 1))
  expected_exit=0
  args=("${base_args[@]}")
  use_stdin=0
  stdin_file=""
  script_file=""
  writers=()
  while IFS= read -r line; do
    case "$line" in
      "#! file "*)
        rest="${line#\#! file }"; file="${rest%% *}"; text="${rest#* }"
        [ "$text" = "$rest" ] && text=""
        ansi_text "$text" > "$work/$file"; fixtures+=("$file") ;;
      "#! file-utf8 "*)
        rest="${line#\#! file-utf8 }"; file="${rest%% *}"; text="${rest#* }"
        [ "$text" = "$rest" ] && text=""
        printf '%b' "$text" > "$work/$file"; fixtures+=("$file") ;;
      "#! file-utf16 "*)
        rest="${line#\#! file-utf16 }"; file="${rest%% *}"; text="${rest#* }"
        [ "$text" = "$rest" ] && text=""
        { printf '\xff\xfe'; printf '%b' "$text" | iconv -f UTF-8 -t UTF-16LE; } > "$work/$file"
        fixtures+=("$file") ;;
      "#! accounts "*)
        read -r _ _ file count <<< "$line"
        for ((i = 1; i <= count; i++)); do printf 'u%d=p%d\r\n' "$i" "$i"; done > "$work/$file"
        fixtures+=("$file") ;;
      "#! folder "*) mkdir -p "$work/${line#\#! folder }" ;;
      "#! sparse "*)
        read -r _ _ file size <<< "$line"
        truncate -s "$size" "$work/$file"; fixtures+=("$file") ;;
      "#! args "*) read -r -a extra <<< "${line#\#! args }"; args+=("${extra[@]}") ;;
      "#! stdin") use_stdin=1 ;;
      "#! stdin-file "*) stdin_file="$work/${line#\#! stdin-file }" ;;
      "#! script "*) script_file="${line#\#! script }" ;;
      "#! fifo "*)
        read -r _ _ file size <<< "$line"
        mkfifo "$work/$file"
        head -c "$size" /dev/zero > "$work/$file" 2>/dev/null &
        writers+=($!) ;;
      "#! exit "*) expected_exit="${line#\#! exit }" ;;
    esac
  done < "$section"

  output="$work.run$run.out"
  script_arg="../$(basename "$section")"
  [ -n "$script_file" ] && script_arg="$script_file"
  if [ -n "$stdin_file" ]; then
    (cd "$work" && "${emulator[@]}" "$console" --script - "${args[@]}" < "$stdin_file") \
      > "$output" 2>&1
  elif [ "$use_stdin" = 1 ]; then
    (cd "$work" && "${emulator[@]}" "$console" --script - "${args[@]}" < "$section") > "$output" 2>&1
  else
    (cd "$work" && "${emulator[@]}" "$console" --script "$script_arg" "${args[@]}") > "$output" 2>&1
  fi
  code=$?
  # A pipe's writer the run left waiting goes with the run.
  for writer in "${writers[@]}"; do kill "$writer" 2>/dev/null || true; done
  # Wine may add carriage returns and its own diagnostics; only the program's lines count.
  sed -i 's/\r$//' "$output"
  echo "== run $run: exit $code"
  cat "$output"
  [ "$code" = "$expected_exit" ] || fail "exit code $code, expected $expected_exit"

  # Expected lines, in order.
  position=0
  while IFS= read -r line; do
    case "$line" in
      "#> "*|"#>") want="$(printf '%b' "${line#\#>}")"; want="${want# }"; mode=exact ;;
      "#~ "*) want="${line#\#~ }"; mode=regex ;;
      *) continue ;;
    esac
    found=0
    while IFS= read -r got; do
      position=$((position + 1))
      if [ "$mode" = exact ] && [ "$got" = "$want" ]; then found=1; break; fi
      if [ "$mode" = regex ] && [[ "$got" =~ ^($want)$ ]]; then found=1; break; fi
    done < <(tail -n "+$((position + 1))" "$output")
    [ "$found" = 1 ] || fail "no line $(printf '%q' "$want") (in order) in the output"
  done < "$section"

  declare -A file_position=()
  while IFS= read -r line; do
    case "$line" in
      "#! file-line "*)
        rest="${line#\#! file-line }"; file="${rest%% *}"; want="${rest#* }"
        [ -f "$work/$file" ] || fail "file $file missing"
        from="${file_position[$file]:-0}"
        hit="$(tail -n "+$((from + 1))" "$work/$file" | grep -n -m1 -E -- "^($want)$" | cut -d: -f1)"
        [ -n "$hit" ] || fail "no line matching $(printf '%q' "$want") (in order) in $file"
        file_position[$file]=$((from + hit)) ;;
      "#! file-start "*) file_position[${line#\#! file-start }]=0 ;;
      "#! absent "*)
        want="$(printf '%b' "${line#\#! absent }")"
        grep -qxF -- "$want" "$output" && fail "unexpected line $(printf '%q' "$want")" ;;
      "#! expect-file "*)
        rest="${line#\#! expect-file }"; file="${rest%% *}"; text="${rest#* }"
        [ "$text" = "$rest" ] && text=""
        [ -f "$work/$file" ] || fail "file $file missing"
        cmp -s <(ansi_text "$text") "$work/$file" ||
          fail "file $file holds $(od -c "$work/$file" | head -3)" ;;
      "#! no-file "*)
        file="${line#\#! no-file }"
        [ -e "$work/$file" ] && fail "file $file exists" ;;
      "#! exists "*)
        file="${line#\#! exists }"
        [ -s "$work/$file" ] || fail "file $file missing or empty" ;;
      "#! holds "*)
        rest="${line#\#! holds }"; file="${rest%% *}"; text="$(printf '%b' "${rest#* }")"
        grep -qF -- "$text" "$work/$file" || fail "file $file does not hold $text" ;;
      "#! secret "*)
        secret="$(printf '%b' "${line#\#! secret }")"
        grep -qF -- "$secret" "$output" && fail "the output shows $secret"
        while IFS= read -r -d '' path; do
          relative="${path#"$work"/}"
          [[ "$relative" == *"$secret"* ]] && fail "a file is named $relative"
          is_fixture=0
          for fixture in "${fixtures[@]}"; do [ "$relative" = "$fixture" ] && is_fixture=1; done
          [ "$is_fixture" = 0 ] && [ -f "$path" ] && grep -qF -- "$secret" "$path" &&
            fail "file $relative holds $secret"
        done < <(find "$work" -mindepth 1 -print0) ;;
    esac
  done < "$section"
done
echo "passed: $run run(s)"
