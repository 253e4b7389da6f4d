#include "host/terminal/terminal_session.h"

#include "host/files/file_writing.h"
#include "host/terminal/terminfo_strings.h"

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cstring>
#include <dlfcn.h>
#include <exception>
#include <fcntl.h>
#include <link.h>
#include <poll.h>
#include <sys/ioctl.h>
#include <sys/mman.h>
#include <termios.h>
#include <unistd.h>

namespace {

// The set-up strings come from the terminal's terminfo entry where it has
// them (ncurses), else the xterm ones that terminal emulators share. They
// are kept in fixed buffers: the signal handlers write them.
struct SetupString {
    const char* capability;
    const char* fallback;
};
const SetupString EnterStrings[] = {{"smcup", "\x1b[?1049h"},
                                    {"civis", "\x1b[?25l"},
                                    {"sgr0", "\x1b[0m"},
                                    {"clear", "\x1b[H\x1b[2J"}};
const SetupString LeaveStrings[] = {
    {"sgr0", "\x1b[0m"}, {"cnorm", "\x1b[?25h"}, {"rmcup", "\x1b[?1049l"}};
char enterSequence[256];
char leaveSequence[256];
size_t enterLength = 0, leaveLength = 0;
volatile std::sig_atomic_t inputClosed = 0;

struct termios savedTermios;
volatile std::sig_atomic_t active = 0;
volatile std::sig_atomic_t needsFullRedraw = 0;
std::terminate_handler previousTerminate = nullptr;
bool handlersInstalled = false;

// Signals that end the process: the terminal is given back, then the
// signal goes on to whoever handled it before (the default action, or the
// sanitizers' report).
const int EndingSignals[] = {SIGQUIT, SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGABRT};
// Signals that ask the run to end: the handler only notes the signal; the
// front end leaves the run on its normal way out, which saves the machine's
// state. A second one while that is under way ends the process at once.
const int EndRequestSignals[] = {SIGINT, SIGTERM, SIGHUP};
volatile std::sig_atomic_t endRequest = 0;
struct sigaction previousActions[NSIG];

bool EnterRawMode() {
    struct termios raw = savedTermios;
    raw.c_iflag &= ~static_cast<tcflag_t>(IXON | ICRNL | INLCR | IGNCR | BRKINT | ISTRIP);
    raw.c_lflag &= ~static_cast<tcflag_t>(ICANON | ECHO | ISIG | IEXTEN);
    raw.c_cc[VMIN] = 0;
    raw.c_cc[VTIME] = 0;
    return tcsetattr(STDIN_FILENO, TCSAFLUSH, &raw) == 0;
}

// Only async-signal-safe calls: it runs inside signal handlers.
// What goes to standard error while the alternate screen shows (a
// sanitizer's report, say) would vanish with that screen: when standard
// error is the terminal, it goes into a file in memory of at most
// CaptureLimit bytes meanwhile, and onto the terminal after the screen is
// given back.
const off_t CaptureLimit = 1 << 20;
int captureFd = -1;
int savedStderr = -1;

void StartCapture() {
    if (captureFd < 0 && isatty(STDERR_FILENO)) {
        captureFd = memfd_create("tavlin-stderr", MFD_CLOEXEC | MFD_ALLOW_SEALING);
        if (captureFd >= 0 && (ftruncate(captureFd, CaptureLimit) != 0 ||
                               fcntl(captureFd, F_ADD_SEALS, F_SEAL_GROW) != 0)) {
            close(captureFd);
            captureFd = -1;
        }
        if (captureFd >= 0)
            savedStderr = fcntl(STDERR_FILENO, F_DUPFD_CLOEXEC, 0);
    }
    if (captureFd < 0 || savedStderr < 0)
        return;
    lseek(captureFd, 0, SEEK_SET);
    dup2(captureFd, STDERR_FILENO);
}

// Only async-signal-safe calls, as Leave.
void EndCapture() {
    if (captureFd < 0 || savedStderr < 0)
        return;
    off_t captured = lseek(captureFd, 0, SEEK_CUR);
    dup2(savedStderr, STDERR_FILENO);
    char buffer[4096];
    for (off_t at = 0; at < captured;) {
        size_t want = static_cast<size_t>(std::min<off_t>(captured - at, sizeof buffer));
        ssize_t n = pread(captureFd, buffer, want, at);
        if (n <= 0 || !WriteAll(STDERR_FILENO, buffer, static_cast<size_t>(n)))
            break;
        at += n;
    }
    lseek(captureFd, 0, SEEK_SET);
}

void Leave() {
    if (!active)
        return;
    active = 0;
    WriteAll(STDOUT_FILENO, leaveSequence, leaveLength);
    tcsetattr(STDIN_FILENO, TCSAFLUSH, &savedTermios);
    EndCapture();
}

void Enter() {
    if (!EnterRawMode())
        return;
    active = 1;
    needsFullRedraw = 1;
    WriteAll(STDOUT_FILENO, enterSequence, enterLength);
    StartCapture();
}

void OnEndingSignal(int signal) {
    Leave();
    sigaction(signal, &previousActions[signal], nullptr);
    raise(signal);
}

void OnEndRequest(int signal) {
    if (endRequest != 0)
        OnEndingSignal(signal);
    endRequest = signal;
}

void OnResize(int) {
    needsFullRedraw = 1;
}

void OnStop(int) {
    bool wasActive = active;
    Leave();
    struct sigaction stop = {};
    stop.sa_handler = SIG_DFL;
    sigaction(SIGTSTP, &stop, nullptr);
    sigset_t set;
    sigemptyset(&set);
    sigaddset(&set, SIGTSTP);
    sigprocmask(SIG_UNBLOCK, &set, nullptr);
    raise(SIGTSTP); // stops here until the shell continues us
    stop.sa_handler = OnStop;
    sigaction(SIGTSTP, &stop, nullptr);
    if (wasActive)
        Enter();
}

void OnTerminate() {
    Leave();
    if (previousTerminate != nullptr)
        previousTerminate();
    std::abort();
}

void OnExit() {
    Leave();
}

// The sanitizers end a run with _exit after their report, past atexit and
// the signal handlers; their death callback is the last chance to give the
// terminal back. Each runtime loaded keeps its own (GCC brings ASan and
// UBSan as two libraries), so each one found is given it; builds without a
// sanitizer have none.
typedef void (*DeathCallbackSetter)(void (*)(void));
const char DeathCallbackSetterName[] = "__sanitizer_set_death_callback";

int GiveDeathCallback(struct dl_phdr_info* info, size_t, void*) {
    void* handle =
        dlopen(info->dlpi_name[0] != '\0' ? info->dlpi_name : nullptr, RTLD_LAZY | RTLD_NOLOAD);
    if (handle == nullptr)
        return 0;
    auto set = reinterpret_cast<DeathCallbackSetter>(dlsym(handle, DeathCallbackSetterName));
    if (set != nullptr)
        set(OnExit);
    dlclose(handle);
    return 0;
}

template <size_t N>
size_t BuildSequence(const SetupString (&strings)[N], bool haveTerminfo, char* out, size_t size) {
    std::string text;
    for (const SetupString& s : strings) {
        std::string value = haveTerminfo ? TerminfoString(s.capability) : "";
        text += value.empty() ? s.fallback : value;
    }
    size_t length = std::min(text.size(), size);
    std::memcpy(out, text.data(), length);
    return length;
}

void BuildSequences() {
    bool haveTerminfo = LoadTerminfo();
    enterLength = BuildSequence(EnterStrings, haveTerminfo, enterSequence, sizeof enterSequence);
    leaveLength = BuildSequence(LeaveStrings, haveTerminfo, leaveSequence, sizeof leaveSequence);
}

void InstallHandlers() {
    if (handlersInstalled)
        return;
    handlersInstalled = true;
    for (int signal : EndingSignals) {
        struct sigaction action = {};
        action.sa_handler = OnEndingSignal;
        sigemptyset(&action.sa_mask);
        sigaction(signal, &action, &previousActions[signal]);
    }
    for (int signal : EndRequestSignals) {
        struct sigaction action = {};
        action.sa_handler = OnEndRequest;
        sigemptyset(&action.sa_mask);
        sigaction(signal, &action, &previousActions[signal]);
    }
    struct sigaction action = {};
    action.sa_handler = OnResize;
    action.sa_flags = SA_RESTART;
    sigaction(SIGWINCH, &action, nullptr);
    action.sa_handler = OnStop;
    sigaction(SIGTSTP, &action, nullptr);
    previousTerminate = std::set_terminate(OnTerminate);
    std::atexit(OnExit);
    dl_iterate_phdr(GiveDeathCallback, nullptr);
}

} // namespace

bool TerminalSessionStart(std::string& error) {
    if (active)
        return true;
    if (!isatty(STDIN_FILENO) || !isatty(STDOUT_FILENO)) {
        error = "standard input and output must be a terminal";
        return false;
    }
    if (tcgetattr(STDIN_FILENO, &savedTermios) != 0) {
        error = std::string("cannot read the terminal's settings: ") + std::strerror(errno);
        return false;
    }
    BuildSequences();
    InstallHandlers();
    Enter();
    if (!active) {
        error = std::string("cannot set up the terminal: ") + std::strerror(errno);
        return false;
    }
    return true;
}

void TerminalSessionStop() {
    Leave();
}

TerminalGeometry TerminalSize() {
    struct winsize size = {};
    if (ioctl(STDOUT_FILENO, TIOCGWINSZ, &size) != 0 || size.ws_col == 0)
        return TerminalGeometry{80, 25};
    TerminalGeometry terminal{size.ws_col, size.ws_row};
    if (size.ws_row > 0 && size.ws_xpixel > 0 && size.ws_ypixel > 0) {
        terminal.cellWidth = size.ws_xpixel / size.ws_col;
        terminal.cellHeight = size.ws_ypixel / size.ws_row;
    }
    return terminal;
}

bool TerminalNeedsFullRedraw() {
    if (!needsFullRedraw)
        return false;
    needsFullRedraw = 0;
    return true;
}

void TerminalWrite(const std::string& text) {
    WriteAll(STDOUT_FILENO, text.data(), text.size());
}

void TerminalRead(std::chrono::microseconds timeout, std::string& bytes) {
    bytes.clear();
    struct pollfd input = {STDIN_FILENO, POLLIN, 0};
    long long micros = timeout.count() > 0 ? timeout.count() : 0;
    struct timespec wait = {static_cast<time_t>(micros / 1000000),
                            static_cast<long>(micros % 1000000 * 1000)};
    if (ppoll(&input, 1, &wait, nullptr) <= 0 || !(input.revents & (POLLIN | POLLHUP)))
        return;
    char buffer[256];
    ssize_t n = read(STDIN_FILENO, buffer, sizeof buffer);
    if (n > 0)
        bytes.assign(buffer, static_cast<size_t>(n));
    else if (n == 0 || errno != EINTR)
        inputClosed = 1;
}

bool TerminalInputClosed() {
    return inputClosed != 0;
}

int TerminalEndRequest() {
    return endRequest;
}
