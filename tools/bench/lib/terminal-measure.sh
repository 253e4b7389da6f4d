# Shared by the terminal benchmarks: runs a program in a detached tmux of a
# given size (24-bit colour), types keys into it, waits for it to settle,
# then counts the CPU time of the process (from /proc) and the bytes it
# writes to the terminal (the pane's output) over a number of seconds, and
# the frames it sent: its write calls, one a frame (from /proc, so the
# count costs the program nothing).
#
#   . tools/bench/lib/terminal-measure.sh
#   measure_terminal COLUMNS LINES SETTLE SECONDS "KEYS" PROGRAM [ARGUMENTS...]
#
# KEYS are tmux key names (F7, S-F7, ...) sent once the program runs.
# Sets cpu_percent, kbytes_per_second and frames_per_second. bench_build builds targets in
# build/bench (optimised, no sanitizers).

bench_root=$(cd "$(dirname "$0")/../.." && pwd)
bench_dir="$bench_root/build/bench"

bench_build() {
    if [ ! -f "$bench_dir/build.ninja" ]; then
        tool_step cmake -S "$bench_root" -B "$bench_dir" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
            -DTAVLIN_DOS=OFF >/dev/null
    fi
    tool_step cmake --build "$bench_dir" --target "$@" >/dev/null
}

bench_socket="tavlin-bench-$$"
bench_output=$(mktemp)
bench_cleanup() {
    tmux -L "$bench_socket" kill-server 2>/dev/null || true
    rm -f "$bench_output"
}
tool_traps bench_cleanup

bench_cpu_ticks() { sed 's/.*) //' "/proc/$1/stat" | awk '{print $12 + $13}'; }
bench_writes() { awk '$1 == "syscw:" { print $2 }' "/proc/$1/io"; }

measure_terminal() {
    columns=$1 lines=$2 settle=$3 seconds=$4 keys=$5
    shift 5
    tmux -L "$bench_socket" kill-server 2>/dev/null || true
    tmux -L "$bench_socket" -f /dev/null new-session -d -x "$columns" -y "$lines" \
        -e COLORTERM=truecolor "exec $*"
    tmux -L "$bench_socket" set-option -g status off >/dev/null
    tmux -L "$bench_socket" resize-window -x "$columns" -y "$lines" 2>/dev/null || true
    sleep 1
    bench_pid=$(tmux -L "$bench_socket" display -p '#{pane_pid}' 2>/dev/null || true)
    if [ -z "$bench_pid" ] || ! kill -0 "$bench_pid" 2>/dev/null; then
        echo "$(basename "$0"): $1 ended before the measurement" >&2
        exit 1
    fi
    for key in $keys; do
        tmux -L "$bench_socket" send-keys "$key"
        sleep 0.3
    done
    tool_step sleep "$settle"
    tmux -L "$bench_socket" pipe-pane -O "cat > $bench_output"
    before=$(bench_cpu_ticks "$bench_pid")
    writes_before=$(bench_writes "$bench_pid")
    tool_step sleep "$seconds"
    after=$(bench_cpu_ticks "$bench_pid")
    writes_after=$(bench_writes "$bench_pid")
    tmux -L "$bench_socket" pipe-pane
    sleep 0.2
    bytes=$(wc -c < "$bench_output")
    hertz=$(getconf CLK_TCK)
    cpu_percent=$(awk -v t="$((after - before))" -v hz="$hertz" -v s="$seconds" \
        'BEGIN { printf "%.1f", 100 * t / hz / s }')
    kbytes_per_second=$(awk -v b="$bytes" -v s="$seconds" 'BEGIN { printf "%.1f", b / 1000 / s }')
    frames_per_second=$(awk -v w="$((writes_after - writes_before))" -v s="$seconds" \
        'BEGIN { printf "%.1f", w / s }')
    if [ "$bytes" -eq 0 ] || [ "$writes_after" -eq "$writes_before" ]; then
        echo "$(basename "$0"): the program wrote nothing to the terminal while measured" >&2
        exit 1
    fi
    tmux -L "$bench_socket" kill-server 2>/dev/null || true
}

# Prints a row's figures against its goals and whether they are met, with
# the machine's load average (CPU figures on a busy machine run high).
#   report_row WHAT CPU_GOAL_PERCENT KBYTES_GOAL [FRAMES_GOAL]
# (a goal of - is not checked; the frames a second are a least, the others
# a most).
report_row() {
    load=$(cut -d' ' -f1 /proc/loadavg)
    awk -v what="$1" -v cg="$2" -v bg="$3" -v fg="${4:--}" -v c="$cpu_percent" \
        -v b="$kbytes_per_second" -v f="$frames_per_second" -v load="$load" \
        -v cores="$(nproc)" 'BEGIN {
        ok = (cg == "-" || c + 0 <= cg + 0) && (bg == "-" || b + 0 <= bg + 0) &&
             (fg == "-" || f + 0 >= fg + 0)
        goal = (fg == "-" ? "" : ">= " fg " frames/s, ") (cg == "-" ? "" : "<= " cg " % of a core, ") \
               "<= " bg " KB/s"
        perFrame = f + 0 > 0 ? 1000 * b / f : 0
        printf "%s: now %s frames/s (%d bytes a frame), %s %% of a core, %s KB/s; goal %s: %s (load %s on %s cores)\n",
               what, f, perFrame, c, b, goal, ok ? "met" : "NOT met", load, cores
    }'
}
