#!/usr/bin/env bash
# Fuzzes the interpreter: builds the fuzz preset (clang, libFuzzer, address and undefined-
# behaviour sanitizers) and runs the target for SECONDS (default 600) on a seed corpus made
# from examples/*.drw and the command lines of the tests. Findings go to fuzz/findings/.
#   scripts/fuzz.sh [SECONDS]      FUZZ_BUILD_DIR=... to build elsewhere, JOBS=... to limit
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

export ASAN_OPTIONS="${ASAN_OPTIONS:-abort_on_error=1:detect_leaks=1}"
export LSAN_OPTIONS="suppressions=$PWD/tests/lsan.supp:print_suppressions=0"
export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1"
start=$(date +%s)
status=0
"$build/grapheos_fuzz" -max_total_time="$seconds" -artifact_prefix="$root/fuzz/findings/" \
  -dict="$root/fuzz/grapheos.dict" -max_len=4096 -timeout=20 -close_fd_mask=3 -print_final_stats=1 \
  "$corpus" "$seeds" || status=$?
echo "fuzzed for $(( $(date +%s) - start )) s; exit status $status; findings in fuzz/findings/:"
ls fuzz/findings/ 2>/dev/null | grep -v '^\.' || echo "  none"
exit "$status"
