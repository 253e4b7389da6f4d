#!/bin/bash
# The bash completion (packaging/completion/tavlin): a table of command
# lines, each given to the completion function as bash splits it (at
# blanks, = and :), with the replies it must give; then a few of them typed
# for real into an interactive bash under tmux, where readline inserts the
# reply, so quoting and the blank after a word are what a user sees.
#   check_completion.sh TAVLIN DEMO

root=$(cd "$(dirname "$0")/../.." && pwd)
completion="$root/packaging/completion/tavlin"
work=$(mktemp -d)
socket="tavlin-completion-$$"
trap 'tmux -L "$socket" kill-server 2>/dev/null; rm -rf "$work"' EXIT
# The launchers under their installed names, and files with a blank, a
# star and a folder with a blank to complete.
mkdir "$work/bin" "$work/files" "$work/files/sub dir"
ln -s "$(realpath "$1")" "$work/bin/tavlin"
ln -s "$(realpath "$2")" "$work/bin/tavlin-demo"
touch "$work/files/my album.cue" "$work/files/*" "$work/files/plain.cue"
# A name with a line break, apart: compgen would give it as two names.
mkdir "$work/files/odd"
touch "$work/files/odd/"$'nl\nx.cue' "$work/files/odd/.hidden.cue"
export PATH="$work/bin:$PATH"
cd "$work/files" || exit 1
# shellcheck source=packaging/completion/tavlin
source "$completion"

failures=0
# compopt works only while bash completes; here it notes what was asked.
compopt() { options_asked+=" $*"; }

# ask WORD... : COMP_WORDS as bash makes them, the last one being completed.
# The word readline replaces ($2) is the last one, empty after = or :, and
# without its opening quote.
ask() {
    COMP_WORDS=("$@")
    COMP_CWORD=$(($# - 1))
    # The line as typed: = and : joined to their neighbours.
    COMP_LINE=$(printf '%s ' "$@" | sed 's/ \([=:]\) */\1/g; s/ $//')
    [[ ${COMP_WORDS[COMP_CWORD]} == [=:] ]] && COMP_LINE+=${COMP_WORDS[COMP_CWORD]}
    COMP_POINT=${#COMP_LINE}
    local current=${COMP_WORDS[COMP_CWORD]}
    case $current in
        = | :) current= ;;
        \'*) current=${current#\'} ;;
    esac
    options_asked=
    COMPREPLY=()
    _tavlin "$1" "$current" "${COMP_WORDS[COMP_CWORD - 1]}"
    replies=
    [[ ${#COMPREPLY[@]} -gt 0 ]] && replies=$(printf '<%s>' "${COMPREPLY[@]}")
}

# expect "WORDS" "REPLIES" [OPTION]: the replies in order, as <a><b>, and a
# compopt option asked for.
expect() {
    local words=$1 wanted=$2 option=${3:-}
    eval "ask $words"
    if [[ $replies != "$wanted" ]]; then
        echo "FAIL: $words gave $replies, not $wanted"
        failures=$((failures + 1))
    elif [[ -n $option && $options_asked != *"$option"* ]]; then
        echo "FAIL: $words did not ask for compopt $option (asked:$options_asked)"
        failures=$((failures + 1))
    fi
}

# The words, as a shell would quote them for ask.
expect "tavlin --rows =" "<25><28><43><50>"
expect "tavlin --rows = 4" "<43>"
expect "tavlin --card-model =" "<sbpro><sb16>"
expect "tavlin --card-port = 2" "<210><220><230><240><250><260><270><280><290>"
expect "tavlin --input = s" "<silence><sub dir>" "-o filenames"
expect "tavlin --input = c" "<capture>"
expect "tavlin --audio = n" "<none>"
expect "tavlin --state = n" "<none>"
expect "tavlin --cd-image = my" "<my album.cue>" "-o filenames"
expect "tavlin --cd-image = 'my\\ al'" "<my album.cue>" "-o filenames"
expect "tavlin --cd-image = \"'my al\"" "<my album.cue>" "-o filenames"
expect "tavlin --cd-image = '\\*'" "<*>" "-o filenames"
expect "tavlin --cd-image = p" "<plain.cue>"
expect "tavlin --cd-image = odd/n" $'<odd/nl\nx.cue>' "-o filenames"
expect "tavlin --cd-image = odd/.h" "<odd/.hidden.cue>"
HOME=$work/files expect "tavlin --cd-image = '~/my'" "<~/my album.cue>"
expect "tavlin --cd-image = '~nobody-here/my'" ""
expect "tavlin --shot-dir = s" "<sub dir>" "-o filenames"
expect "tavlin --ro" "<--rows=>" "-o nospace"
expect "tavlin --no-c" "<--no-card><--no-cd>"
expect "tavlin '#'" "<\\#p><\\#s><\\#r><\\#o><\\#l><\\#q><\\#c>"
expect "tavlin '\\#p'" "<\\#p>"
expect "tavlin \"'#p\"" "<#p>"
expect "tavlin '#c'" "<\\#c>" "-o nospace"
expect "tavlin /v" "</v:>" "-o nospace"
expect "tavlin /" "</i></d></?></v:></l:></c:></s:></w:></m:>"
expect "tavlin /v :" "<0><1><2><3><4><5><6><7><8><9><10><11><12><13><14><15>"
expect "tavlin /c : 1" "<1><10><11><12><13><14><15>"
expect "tavlin-demo /" ""
expect "tavlin-demo --rows =" "<25><28><43><50>"
# A value is never the option again, whatever the set.
for option in rows card-model card-port input audio state cd-image shot-dir; do
    ask tavlin "--$option" =
    if [[ $replies == *--* ]]; then
        echo "FAIL: --$option= offered $replies"
        failures=$((failures + 1))
    fi
done
# A file named * is one reply, not every file of the folder.
ask tavlin --cd-image =
replies=$(printf '<%s>\n' "${COMPREPLY[@]}" | LC_ALL=C sort | tr -d '\n')
if [[ $replies != "<*><my album.cue><odd><plain.cue><sub dir>" ]]; then
    echo "FAIL: --cd-image= gave $replies"
    failures=$((failures + 1))
fi

# For real: readline inserts the replies. Each line is typed, completed,
# an X typed (so a blank after the reply shows), and read back from the
# screen before Ctrl+C drops it.
if ! command -v tmux >/dev/null; then
    echo "FAIL: tmux is not installed (Debian package tmux)"
    exit 1
fi
printf '%s\n' "source '$completion'" "PS1='$ '" >"$work/bashrc"
tmux -L "$socket" -f /dev/null new-session -d -x 120 -y 20 \
    "cd '$work/files' && PATH='$PATH' exec bash --rcfile '$work/bashrc' -i"
typed() {
    local line=$1 wanted=$2
    tmux -L "$socket" send-keys -l "$line"
    tmux -L "$socket" send-keys Tab
    tmux -L "$socket" send-keys X
    wanted+=X
    for _ in $(seq 50); do
        screen=$(tmux -L "$socket" capture-pane -p | grep '^\$ ' | tail -1)
        [[ $screen == "\$ $wanted" ]] && break
        sleep 0.1
    done
    tmux -L "$socket" send-keys C-c
    sleep 0.2
    if [[ $screen != "\$ $wanted" ]]; then
        echo "FAIL: typing '$line' and Tab shows '$screen', not '$wanted'"
        failures=$((failures + 1))
    else
        echo "typed: $line<Tab> -> $wanted"
    fi
}
sleep 0.5
typed "tavlin --cd-image=my" "tavlin --cd-image=my\\ album.cue "
typed "tavlin --cd-image=\\*" "tavlin --cd-image=\\* "
typed "tavlin --rows=4" "tavlin --rows=43 "
typed "tavlin #p" "tavlin \\#p "
typed "tavlin /v" "tavlin /v:"

if [[ $failures -gt 0 ]]; then
    echo "$failures failures"
    exit 1
fi
echo "the completion offers values, files whole and quoted, and the DOS switches"
