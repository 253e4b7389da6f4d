# The command line of the shell tools in tools/ (the benchmarks, the fuzz
# runner), as tools/lib/tool_cli.py is for the Python ones: a number, a size
# or a folder that cannot be used is refused in one line with exit code 2
# before any work starts, and --help prints the tool's header comment.
#
#   . "$(dirname "$0")/../lib/tool_cli.sh"
#   tool_help "$@"                          # --help or -h: the header, exit 0
#   tool_at_most 2 "$@"                     # more arguments are refused
#   tool_number SECONDS "${1:-10}" 1 3600   # a whole number in a range
#   tool_size "${1:-80x50}"                 # COLUMNSxLINES
#   tool_folder BUILD_DIR "$dir"            # an existing folder
#   tool_traps cleanup                      # signals end the tool and its step
#   tool_step cmake --build "$build"        # a long step a signal can end

tool_name=$(basename "$0")

# cat -v: control bytes in a quoted argument are shown, not sent to the terminal.
tool_usage() {
    printf '%s: %s\n' "$tool_name" "$1" | cat -v >&2
    exit 2
}

tool_help() {
    case ${1-} in
        --help | -h)
            sed -n '2,/^set -e/{/^set -e/d;s/^# \{0,1\}//;p}' "$0"
            exit 0 ;;
    esac
}

tool_at_most() {
    most=$1
    shift
    [ $# -le "$most" ] && return
    shift "$most"
    tool_usage "unexpected argument '$1' (see --help)"
}

# Whether TEXT is a whole number from LEAST to MOST.
tool_in_range() {
    case $1 in
        '' | *[!0-9]*) return 1 ;;
    esac
    # Leading zeros dropped and the length bounded first, so the test below
    # never meets a number too big for the shell.
    digits=$(printf '%s' "$1" | sed 's/^0*\(.\)/\1/')
    [ ${#digits} -le 9 ] && [ "$digits" -ge "$2" ] && [ "$digits" -le "$3" ]
}

# tool_number WHAT TEXT LEAST MOST
tool_number() {
    tool_in_range "$2" "$3" "$4" || tool_usage "$1 is a whole number from $3 to $4: '$2'"
}

# tool_size COLUMNSxLINES: a terminal tmux can make.
tool_size() {
    case $1 in
        *x*) tool_in_range "${1%%x*}" 20 1000 && tool_in_range "${1#*x}" 10 1000 && return ;;
    esac
    tool_usage "a size is COLUMNSxLINES, 20 to 1000 columns and 10 to 1000 lines: '$1'"
}

# tool_folder WHAT PATH
tool_folder() {
    [ -d "$2" ] || tool_usage "$1 '$2' is not a folder"
}

# tool_traps CLEANUP: CLEANUP (a command, may be :) runs on every way out;
# SIGHUP, SIGINT and SIGTERM end the running step (see tool_step) and the
# tool, exit code 128 + the signal's number. A signal the caller ignores
# (nohup) stays ignored: the shell cannot trap it.
tool_traps() {
    trap "$1" EXIT
    trap 'tool_stopped 129' HUP
    trap 'tool_stopped 130' INT
    trap 'tool_stopped 143' TERM
}

tool_step_pid=
tool_stopped() {
    [ -n "$tool_step_pid" ] && kill -TERM -"$tool_step_pid" 2>/dev/null
    exit "$1"
}

# tool_step COMMAND...: a long step (a build, a measurement's wait) in a
# process group of its own, waited for: the shell takes a trapped signal
# only between commands, and a signal passed to the group ends what the
# step started too (cmake's ninja and its compilers). Its exit code is
# the command's.
tool_step() {
    setsid "$@" &
    tool_step_pid=$!
    tool_step_code=0
    wait "$tool_step_pid" || tool_step_code=$?
    tool_step_pid=
    return "$tool_step_code"
}
