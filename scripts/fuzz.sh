#!/usr/bin/env bash
# Fuzzes the interpreter: builds the fuzz preset (clang, libFuzzer, address and undefined-
# behaviour sanitizers) and runs the target for SECONDS (default 600) on a seed corpus made
# from examples/*.drw and the command lines of the tests. Findings go to fuzz/findings/.
#   scripts/fuzz.sh [SECONDS]      FUZZ_BUILD_DIR=... to build elsewhere, JOBS=... to limit
#                                  the build, WORKERS=... fuzzing processes (default: one a core)
set -euo pipefail
cd "$(dirname "$0")/.."
seconds=${1:-600}
# Absolute paths: the target works in a private folder of its own.
root=$PWD
build=$(realpath -m "${FUZZ_BUILD_DIR:-build/fuzz}")
cmake --preset fuzz -B "$build" >/dev/null
cmake --build "$build" -j"${JOBS:-$(nproc)}" --target grapheos_fuzz

seeds="$build/seeds"
corpus="$build/corpus"      # grows over runs; kept between them
rm -rf "$seeds"
mkdir -p "$seeds" "$corpus" fuzz/findings
for f in examples/*.drw; do cp "$f" "$seeds/example-$(basename "$f")"; done
# Each line typed in a test's key script becomes a command file of one line and, after the
# keys mark, the same line typed.
python3 - "$seeds" <<'PY'
import glob, hashlib, os, re, sys
out = sys.argv[1]
lines = set()
for path in glob.glob("tests/**/*.cpp", recursive=True):
    text = open(path, encoding="utf-8", errors="replace").read()
    for literal in re.findall(r'"((?:[^"\\\n]|\\.)*\{Enter\}(?:[^"\\\n]|\\.)*)"', text):
        for line in literal.split("{Enter}"):
            line = re.sub(r"\{[A-Za-z][^}]*\}", "", line)
            if line.strip():
                lines.add(line)
for line in sorted(lines):
    data = (line + "\n").encode() + b"\n--keys--\n" + line.encode() + b"\r"
    name = hashlib.sha1(data).hexdigest()[:16]
    open(os.path.join(out, "line-" + name), "wb").write(data)
print(f"{len(lines)} command lines from the tests", file=sys.stderr)
PY

# Allocation stacks are not recorded (malloc_context_size=0) and freed memory waits in a
# quarantine of 16 MB, not 256: each run allocates and frees its screens afresh, and recording
# every allocation's stack and cycling a large quarantine through fresh pages took about a
# tenth of the time. A use after free within a run is still caught; for a finding's whole
# report, run it again without them: build/fuzz/grapheos_fuzz fuzz/findings/FILE.
export ASAN_OPTIONS="${ASAN_OPTIONS:-abort_on_error=1:detect_leaks=1:malloc_context_size=0:quarantine_size_mb=16}"
export LSAN_OPTIONS="suppressions=$PWD/tests/lsan.supp:print_suppressions=0"
export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1"
# One worker a core (WORKERS=... to choose): each is a fuzzer process of its own with its own
# log, and all share the corpus folder, taking up what the others found.
workers=${WORKERS:-$(nproc)}
start=$(date +%s)
status=0
# Worker N writes fuzz-N.log in the build folder; fuzz.log gets them all again when they end.
( cd "$build" && rm -f fuzz-*.log &&
  "$build/grapheos_fuzz" -max_total_time="$seconds" -artifact_prefix="$root/fuzz/findings/" \
    -dict="$root/fuzz/grapheos.dict" -max_len=4096 -timeout=20 -close_fd_mask=3 \
    -print_final_stats=1 -jobs="$workers" -workers="$workers" "$corpus" "$seeds" \
    >"$build/fuzz.log" 2>&1 ) || status=$?
elapsed=$(( $(date +%s) - start ))
# A worker's log ends with its figures; a finding's report stands just before them.
for log in "$build"/fuzz-*.log; do
  [ -e "$log" ] || continue
  echo "$(basename "$log"):"
  grep -E "ERROR|WARNING|SUMMARY|^INFO: libFuzzer disabled|^artifact_prefix|^Test unit|^stat::" \
    "$log" | sed 's/^/  /' || true
done
runs=$(cat /dev/null "$build"/fuzz-*.log 2>/dev/null |
  awk '/^stat::number_of_executed_units/ {n += $2} END {print n + 0}')
echo "fuzzed for $elapsed s, $workers worker(s): $runs inputs" \
  "($(( runs / (elapsed > 0 ? elapsed : 1) )) a second)"
# The coverage of the corpus now: every entry run once in a fresh process.
"$build/grapheos_fuzz" -runs=1 -max_len=4096 -close_fd_mask=3 "$corpus" "$seeds" 2>&1 |
  grep -o "INITED cov: [0-9]* ft: [0-9]* corp: [0-9]*" | sed 's/^INITED/corpus:/' || true
echo "exit status $status; findings in fuzz/findings/:"
ls fuzz/findings/ 2>/dev/null | grep -v '^\.' || echo "  none"
exit "$status"
