#!/usr/bin/env bash
# Builds the optimised benchmark build, runs the benchmarks and the whole-run measurements, and
# prints one Markdown table on standard output: workload, target, measured, met. Progress and
# the benchmarks' own output go to standard error. Run it on a quiet machine: other work on the
# cores shows up in every figure.
#   GRAPHEOS_BENCH_BUILD  the build folder (default build/bench, the bench preset's)
#   GRAPHEOS_BENCH_RUNS   timed runs of each whole-run measurement (default 30)
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-deps.sh >&2

build="${GRAPHEOS_BENCH_BUILD:-build/bench}"
runs="${GRAPHEOS_BENCH_RUNS:-30}"
echo "== building $build" >&2
cmake --preset bench -B "$build" >/dev/null
cmake --build "$build" -j"$(nproc)" --target grapheos grapheos_bench >/dev/null
exe="$build/grapheos"

work="$(mktemp -d)"
xvfb_pid=""
cleanup() {
  if [ -n "$xvfb_pid" ]; then kill "$xvfb_pid" 2>/dev/null || true; fi
  rm -rf "$work"
}
trap cleanup EXIT
# A window run must leave nothing in the user's home.
export HOME="$work" MESA_SHADER_CACHE_DISABLE=true
load_before="$(cut -d' ' -f1-3 /proc/loadavg)"

# ---- Google Benchmark: the rasterizer workloads and the heaviest commands, median of 5.
echo "== benchmarks" >&2
"$build/grapheos_bench" --benchmark_repetitions=5 --benchmark_report_aggregates_only=true \
  --benchmark_out="$work/bench.json" --benchmark_out_format=json >&2

# Median real time of one iteration of a benchmark, in nanoseconds.
bench_ns() {
  jq -r --arg n "$1_median" '.benchmarks[] | select(.name == $n) |
    .real_time * ({"ns": 1, "us": 1e3, "ms": 1e6, "s": 1e9}[.time_unit])' "$work/bench.json"
}

# ---- Whole runs: command files made here, timed as separate processes by hyperfine.
# Segments spread over the plane, every one accepted.
awk 'BEGIN { for (i = 0; i < 10000; ++i) {
  a = i % 17 - 8; b = i % 13 - 6
  printf "sg %d,%d, %d,%d\n", a, b, b + i % 5, a - i % 3 } }' >"$work/segments.drw"
# The mixed file of bench/command_bench.cpp: segments, lines, points, comments, ink changes.
awk 'BEGIN { for (i = 0; i < 10000; ++i) {
  a = i % 17 - 8; b = i % 13 - 6; c = i % 7; k = i % 4
  if (k == 0) printf "sg %d,%d, %d,%d\n", a, b, b, a
  else if (k == 1) printf "li %d.5 %d %d ! a line\n", a, b + 7, c
  else if (k == 2) printf "l2 %d,-0.%d\n", c, c + 1
  else if (i % 400 == 3) printf "ik %d\n", i % 3 + 1
  else printf "po %d,%d\n", a, b } }' >"$work/commands.drw"
# In a window the prompt waits after a --run file: quit ends it.
for f in segments commands; do
  { cat "$work/$f.drw"; echo quit; } >"$work/$f-quit.drw"
done
echo quit >"$work/quit.drw"
# A long file, for the cost of staying responsive while it runs and the time a stop takes.
awk 'BEGIN { for (i = 0; i < 3000000; ++i) print "li 1,2,3" }' >"$work/long.drw"

# Median wall time of one run of a command line (no shell), in nanoseconds. hyperfine fails
# when a run ends with an exit code other than 0. Every run writes its picture as a new file,
# as a single run does: rewriting the same file makes ext4 start writing it back at close.
run_ns() {
  local name="$1"
  shift
  echo "== $name" >&2
  hyperfine -N --warmup 3 --runs "$runs" --prepare "rm -f $work/segments.png $work/window.png" \
    --export-json "$work/$name.json" "$*" >&2
  jq -r '.results[0].median * 1e9' "$work/$name.json"
}

start_ns="$(run_ns startup "$exe --headless --keys 'quit{Enter}'")"
png_ns="$(run_ns segments-png "$exe --headless --keys '' --run $work/segments.drw --screenshot $work/segments.png")"
[ -s "$work/segments.png" ] || { echo "bench: the headless run wrote no PNG" >&2; exit 1; }
commands_ns="$(run_ns commands "$exe --headless --keys '' --run $work/commands.drw")"
segments_ns="$(run_ns segments "$exe --headless --keys '' --run $work/segments.drw")"
echo "== long" >&2
hyperfine -N --warmup 1 --runs 5 --export-json "$work/long.json" \
  "$exe --headless --keys '' --run $work/long.drw" >&2
long_ns="$(jq -r '.results[0].median * 1e9' "$work/long.json")"

# A lecture of 20 steps, 500 commands in all, each step with its caption: its slides and its
# handout in one headless process.
awk 'BEGIN { for (step = 1; step <= 20; ++step) {
  printf "! Step %d: twenty-five more figures on the plane.\n! A second caption line.\n", step
  for (i = 0; i < 25; ++i) {
    a = (step * 7 + i) % 17 - 8; b = (step + i * 3) % 13 - 6; k = i % 5
    if (k == 0) printf "sg %d,%d, %d,%d\n", a, b, b, a
    else if (k == 1) printf "li %d.5 %d %d\n", a, b + 7, i % 7
    else if (k == 2) printf "ci %d,%d,1\n", a, b
    else if (k == 3) printf "ik %d\n", i % 3 + 1
    else printf "po %d,%d\n", a, b }
  if (step < 20) print "pa" } }' >"$work/deck.drw"
mkdir -p "$work/deck"
echo "== deck" >&2
hyperfine -N --warmup 3 --runs "$runs" --prepare "rm -f $work/deck/s-01.png $work/deck.pdf" \
  --export-json "$work/deck.json" \
  "$exe --headless --keys '' --run $work/deck.drw --slides $work/deck/s-%02d.png --handout $work/deck.pdf" >&2
deck_ns="$(jq -r '.results[0].median * 1e9' "$work/deck.json")"
[ -s "$work/deck/s-20.png" ] && [ -s "$work/deck.pdf" ] || { echo "bench: no slides or handout" >&2; exit 1; }

# Pictures at --zoom 4: 20 shots at one wait, less the same run without them, per shot.
shots=""
for i in $(seq -w 1 20); do shots+="{Shot $work/zoom/$i.png}"; done
mkdir -p "$work/zoom"
zoom_ns="$(run_ns zoom-shots "$exe --headless --zoom 4 --run $work/deck.drw --keys '${shots}quit{Enter}'")"
zoom_base_ns="$(run_ns zoom-none "$exe --headless --zoom 4 --run $work/deck.drw --keys 'quit{Enter}'")"
[ -s "$work/zoom/20.png" ] || { echo "bench: no zoomed shots" >&2; exit 1; }

# Peak memory (maximum resident set) of the headless segment run, the largest of three.
peak_kb=0
for _ in 1 2 3; do
  /usr/bin/time -o "$work/rss" -f %M "$exe" --headless --keys '' --run "$work/segments.drw" \
    --screenshot "$work/segments.png" >/dev/null
  kb="$(tail -n1 "$work/rss")"
  if ((kb > peak_kb)); then peak_kb="$kb"; fi
done

# The window runs, on a virtual X server of a desktop's size started once for all of them.
echo "== starting Xvfb" >&2
exec 3>"$work/display"
Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp >/dev/null 2>&1 &
xvfb_pid=$!
exec 3>&-
for _ in $(seq 100); do [ -s "$work/display" ] && break; sleep 0.1; done
[ -s "$work/display" ] || { echo "bench: Xvfb did not start" >&2; exit 1; }
export DISPLAY=":$(head -n1 "$work/display")"
window_start_ns="$(run_ns window-startup "$exe --run $work/quit.drw")"
window_png_ns="$(run_ns window-segments "$exe --run $work/segments-quit.drw --screenshot $work/window.png")"
window_commands_ns="$(run_ns window-commands "$exe --run $work/commands-quit.drw")"
# SIGTERM while the window runs the long file: from the signal to the end of the process (the
# recording closed and the report written), the largest of five.
stop_ns=0
for _ in 1 2 3 4 5; do
  "$exe" --run "$work/long.drw" >/dev/null &
  pid=$!
  xdotool search --sync --onlyvisible --name 'long\.drw' >/dev/null
  t0=$(date +%s%N)
  kill -TERM "$pid"
  wait "$pid" || { echo "bench: the stopped run did not end with 0" >&2; exit 1; }
  t=$(( $(date +%s%N) - t0 ))
  if ((t > stop_ns)); then stop_ns=$t; fi
done

# --watch: from the save of the file (a new file renamed onto it, as editors do) to the next
# picture put on the window (GRAPHEOS_PRESENT_LOG), median of 15 saves.
echo "== watch" >&2
cp "$work/deck.drw" "$work/watched.drw"
GRAPHEOS_PRESENT_LOG="$work/present.log" "$exe" --watch "$work/watched.drw" >/dev/null 2>&1 &
watch_pid=$!
for _ in $(seq 100); do grep -q picture "$work/present.log" 2>/dev/null && break; sleep 0.1; done
watch_times=()
for n in $(seq 15); do
  sleep 0.3
  before="$(grep -c picture "$work/present.log")"
  { cat "$work/deck.drw"; echo "li 1,$n,5"; } >"$work/watched.new"
  t0="$(date +%s%N)"
  mv "$work/watched.new" "$work/watched.drw"
  while [ "$(grep -c picture "$work/present.log")" -le "$before" ]; do :; done
  watch_times+=("$(( $(date +%s%N) - t0 ))")
done
kill "$watch_pid" 2>/dev/null || true
wait "$watch_pid" 2>/dev/null || true
watch_ns="$(printf '%s\n' "${watch_times[@]}" | sort -n | sed -n 8p)"

# ---- The browser edition in headless chromium: its size, its load, the segments file typed
# as ld in the page, and typed keys reaching the canvas.
echo "== browser edition" >&2
scripts/web.sh --build-only >&2
web_bytes=$(( $(gzip -9c build/web/grapheos.wasm | wc -c) + $(gzip -9c build/web/grapheos.js | wc -c) ))
web_json="$(node tests/web/web_bench.mjs build/web "$work/segments.drw")"
echo "$web_json" >&2
web() { jq -r ".$1" <<<"$web_json"; }
load_after="$(cut -d' ' -f1-3 /proc/loadavg)"

# ---- The table. Every figure is kept in nanoseconds (memory in kilobytes) and shown in the
# target's unit.
unit_ns() { case "$1" in ns) echo 1 ;; µs) echo 1000 ;; ms) echo 1000000 ;; MB) echo 1024 ;; KB) echo 1024 ;; esac; }
# row WORKLOAD TARGET UNIT MEASURED(ns or kB) [TARGET TEXT]
row() {
  local scale
  scale="$(unit_ns "$3")"
  awk -v w="$1" -v t="$2" -v u="$3" -v m="$4" -v s="$scale" -v tt="${5:-}" 'BEGIN {
    v = m / s
    shown = v >= 100 ? sprintf("%.0f", v) : sprintf("%.3g", v)
    if (tt == "") tt = "< " t " " u
    printf "| %s | %s | %s %s | %s |\n", w, tt, shown, u, (v < t ? "yes" : "**no**") }'
}
per() { awk -v a="$1" -v n="$2" 'BEGIN { printf "%.6f", a / n }'; }
beyond() { awk -v a="$1" -v b="$2" 'BEGIN { printf "%.0f", a - b }'; }
allowance() { awk -v h="$1" 'BEGIN { printf "%.3f", (1.2 * h + 100e6) / 1e6 }'; }

png_limit="$(allowance "$png_ns")"
commands_limit="$(allowance "$commands_ns")"
echo
echo "Measured $(date +%Y-%m-%d) on $(nproc) cores ($(grep -m1 'model name' /proc/cpuinfo | cut -d: -f2 | sed 's/^ *//')); load average $load_before before, $load_after after."
echo
echo "| Workload | Target | Measured | Met |"
echo "|---|---|---|---|"
row "(a) 2,500 lines across the window, per line" 1.2 µs "$(per "$(bench_ns BM_Lines)" 2500)"
row "(b) the same with the user pattern 0x1111, per line" 0.4 µs "$(per "$(bench_ns BM_PatternedLines)" 2500)"
row "(c) 1,500,000 PutPixel, per pixel" 4 ns "$(per "$(bench_ns BM_PutPixel)" 1500000)"
row "(d) FloodFill of the empty window, 100 times, per fill" 0.5 ms "$(per "$(bench_ns BM_FloodFill)" 100)"
row "(e) 10,000 thick circles of radius 11, per circle" 1.3 µs "$(per "$(bench_ns BM_ThickCircles)" 10000)"
row "(f) 10,000 quarter elliptic arcs 34 x 24, per arc" 1 µs "$(per "$(bench_ns BM_Arcs)" 10000)"
row "(g) 10,000 OutTextXY of 40 characters, per string" 1.8 µs "$(per "$(bench_ns BM_Text)" 10000)"
row "(h) 10,000 Bars 32 x 16, fill pattern 9, per bar" 0.3 µs "$(per "$(bench_ns BM_Bars)" 10000)"
row "gr1 at notching 1,1" 5 ms "$(bench_ns BM_PixelGridFinest)"
row "gr at notching 1,1" 3 ms "$(bench_ns BM_DottedGridFinest)"
row "fi of the whole empty drawing window" 1 ms "$(bench_ns BM_FillEmptyWindow)"
row "li through the whole chain" 2 µs "$(bench_ns BM_GeneralLine)"
row "10,000 accepted commands headless, in the process" 50 ms "$(bench_ns BM_CommandFile10000)"
row "10,000 accepted commands headless, whole run minus start-up" 50 ms "$(beyond "$commands_ns" "$start_ns")"
row "10,000 accepted commands in the window under Xvfb, whole run" "$commands_limit" ms \
  "$window_commands_ns" "< 1.2 x headless + 100 ms = $commands_limit ms"
row "10,000 segments to a PNG, one headless process in all" 25 ms "$png_ns"
row "the same in the window under Xvfb, whole run" "$png_limit" ms "$window_png_ns" \
  "< 1.2 x headless + 100 ms = $png_limit ms"
row "start-up to the first prompt, headless (quit at once)" 10 ms "$start_ns"
row "slides and handout of a 20-step file of 500 commands, one headless process in all" 150 ms \
  "$deck_ns" "≤ 150 ms"
row "a --zoom 4 shot (1867 x 1400), per shot" 5 ms "$(per "$(beyond "$zoom_ns" "$zoom_base_ns")" 20)" "≤ 5 ms"
row "--watch: save of the 500-command file to its new picture in the window, median of 15" 200 ms \
  "$watch_ns" "≤ 200 ms"
row "a file of 3,000,000 lines headless, whole run" 3000 ms "$long_ns"
row "SIGTERM in the window during that file, to the end of the run" 500 ms "$stop_ns"
row "peak memory of the headless segment run" 20 MB "$peak_kb"
drawing_ns="$(beyond "$segments_ns" "$start_ns")"
web_limit="$(awk -v d="$drawing_ns" 'BEGIN { printf "%.3f", 3 * d / 1e6 }')"
row "browser: .wasm + .js, gzip" 200 KB "$web_bytes" "≤ 200 KB"
row "browser: page load to the first prompt, headless chromium, median of 10" 100 ms \
  "$(awk -v m="$(web loadMs)" 'BEGIN { printf "%.0f", m * 1e6 }')" "≤ 100 ms"
row "browser: 10,000 segments, Enter to the next prompt (median of 5)" "$web_limit" ms \
  "$(awk -v m="$(web segmentsMs)" 'BEGIN { printf "%.0f", m * 1e6 }')" \
  "≤ 3 x headless drawing ($(awk -v d="$drawing_ns" 'BEGIN { printf "%.3g", d / 1e6 }') ms) = $web_limit ms"
echo "| browser: a typed key shown on the canvas | within one animation frame |" \
  "$(web keysShownInFrame) of $(web keysTyped) keys before the next frame (median $(web keyMs) ms from the key event) |" \
  "$([ "$(web keysShownInFrame)" = "$(web keysTyped)" ] && echo yes || echo '**no**') |"
echo
echo "For comparison: the window's start-up alone (quit at once) took $(awk -v n="$window_start_ns" 'BEGIN { printf "%.0f", n / 1e6 }') ms."
