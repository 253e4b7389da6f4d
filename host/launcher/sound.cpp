/*
 * Connects a run's simulated sound to a real device, a WAV file or nothing, and turns problems
 * into one-line warnings. SoundPrepareMachine sets the route for warnings and opens the recording
 * input, SoundStart hands an output to the audio pump, and SoundFinish ends the pump and writes
 * the log and statistics. They share session, through which the tone observer reaches the output
 * the pump owns and warnings wait while the terminal is in use.
 */
#include "host/launcher/sound.h"

#include "host/audio/audio_pump.h"
#include "host/audio/capture_input.h"
#include "host/audio/pulse_latency.h"
#include "host/files/file_replacing.h"
#include "host/launcher/standard_output.h"
#include "host/messages/outside_text.h"
#include "host/sim/analog_mixer.h"
#include "host/sim/clock.h"
#include "host/sim/machine.h"
#include "host/sim/speaker.h"

#include <algorithm>
#include <unistd.h>
#include <vector>

namespace {

// The sound device opens when the first sound is made, so a run that
// stays silent (a command-line run) never loads the sound library.
class DeviceOnFirstSound : public AudioOutput {
  public:
    explicit DeviceOnFirstSound(bool paced) : paced_(paced) {}
    bool NeedsMutedSources() const override { return device_ != nullptr; }
    void SetLevels(uint64_t levels) override {
        // Kept even with no device yet: the silence test mixes with these levels, and Open passes
        // them on.
        levels_ = levels;
        if (device_)
            device_->SetLevels(levels);
    }
    void WriteSources(const float* sources, size_t frames) override {
        // Until an open has been tried, each block is mixed on trial, two samples per frame (512
        // frames give 1024). The test is on the mix, so sources that the levels bring to zero
        // leave the device closed, and such blocks are dropped. The first block with a nonzero
        // sample opens the device and is itself written to it. After a failed open, blocks are
        // dropped without mixing.
        if (!tried_) {
            // What the mixer would make of them now.
            mixed_.resize(2 * frames);
            SimMixRamp atOnce;
            SimAudioMix(sources, frames, levels_, atOnce, mixed_.data());
            bool silent = true;
            for (size_t i = 0; i < 2 * frames && silent; ++i)
                silent = mixed_[i] == 0;
            if (silent)
                return;
            Open();
        }
        if (device_)
            device_->WriteSources(sources, frames);
    }
    void Rendered() override {
        if (device_)
            device_->Rendered();
    }
    uint64_t Underruns() const override { return device_ ? device_->Underruns() : 0; }
    std::string Stats() const override { return device_ ? device_->Stats() : ""; }
    bool Audible() const override { return device_ && device_->Audible(); }
    void Close() override {
        if (device_)
            device_->Close();
    }
    void Open() {
        if (tried_)
            return;
        // Set before the attempt, so a device that cannot be opened is tried and reported once,
        // not at every block or tone.
        tried_ = true;
        std::string error;
        device_ = OpenDeviceOutput(paced_, error);
        if (device_)
            device_->SetLevels(levels_);
        if (!device_)
            SimAudioWarn(error + "; the run goes on silently");
    }

  private:
    bool paced_;
    bool tried_ = false;
    uint64_t levels_ = 0;
    std::vector<int16_t> mixed_;
    std::unique_ptr<AudioOutput> device_;
};

struct Session {
    const char* program = "";
    DeviceOnFirstSound* device = nullptr; // owned by the pump
    bool bell = false;                    // ring the terminal's bell for beeps
    bool holdWarnings = false;
    std::vector<std::string> heldWarnings;
};

Session session;

void PrintWarning(const std::string& message) {
    PrintMessage(session.program, message);
}

void Warn(const std::string& message) {
    if (session.holdWarnings)
        session.heldWarnings.push_back(message);
    else
        PrintWarning(message);
}

void RingBell() {
    // Written past stdio's buffer, so the bell does not wait for a flush, and a failure is not
    // noted as lost output.
    ssize_t written = write(STDOUT_FILENO, "\a", 1);
    (void)written;
}

// A tone opens the device without waiting for its samples, so Audible can answer for this very
// beep. With audio "none" or a WAV file session.device is null, and an interactive run rings the
// bell.
void OnTone(uint16_t) {
    if (session.device != nullptr) {
        session.device->Open();
        if (session.device->Audible())
            return;
    }
    if (session.bell)
        RingBell();
}

// One line per tone: its start in program milliseconds, its frequency in
// hertz and its duration in milliseconds; a tone still sounding lasts
// until the end of the run.
std::string SpeakerLog() {
    std::vector<Tone> tones = SimTones();
    Tone current;
    if (SimSpeakerCurrent(current)) {
        // A 440 hertz tone begun at 2000000 and still on at 2350000 gets the duration 350000 and
        // is logged as "2000 440 350".
        current.duration = SimNow() - current.start;
        tones.push_back(current);
    }
    std::string text;
    for (const Tone& t : tones)
        text += std::to_string(t.start / 1000) + " " + std::to_string(t.frequency) + " " +
                std::to_string(t.duration / 1000) + "\n";
    return text;
}

} // namespace

void SoundPrepareMachine(const SoundOptions& options, MachineConfig& machine, const char* program) {
    session.program = program;
    SimSetAudioWarning(Warn);
    if (!options.capture)
        return;
    // libpulse applies it to the recording stream as well.
    std::string latency = CheckPulseLatency();
    if (!latency.empty())
        Warn(latency);
    std::string error;
    machine.live = OpenCaptureInput(options.captureDevice, error);
    machine.input = machine.live ? SimInputKind::Live : SimInputKind::Silence;
    if (!machine.live)
        Warn(error + "; line in and the microphone are silent");
}

void SoundStart(const SoundOptions& options, bool interactive, const char* program) {
    session.program = program;
    session.device = nullptr;
    std::string audio = options.audio.empty() ? (interactive ? "auto" : "none") : options.audio;
    session.bell = interactive;
    if (audio == "none") {
        AudioPumpStart(nullptr);
    } else if (audio == "auto") {
        auto device = std::make_unique<DeviceOnFirstSound>(!interactive);
        // Taken before the move: the object keeps its address when the pump becomes its owner.
        session.device = device.get();
        if (options.capture)
            device->Open(); // the recorded sound paces the run from the start
        AudioPumpStart(std::move(device));
    } else {
        std::string error;
        auto wav = OpenWavOutput(audio, options.capture && !interactive, error);
        if (!wav)
            Warn(error + "; nothing is recorded");
        AudioPumpStart(std::move(wav));
    }
    SimSetSpeakerObserver(OnTone);
}

void SoundFinish(const SoundOptions& options, const char* program) {
    session.program = program;
    // The observer goes before the pump finishes and the pointer is cleared after it, so no late
    // tone reaches an output the pump has let go.
    SimSetSpeakerObserver(nullptr);
    AudioPumpFinish();
    session.device = nullptr;
    // Written whole and renamed into place, as the recording is.
    if (!options.speakerLog.empty()) {
        std::string error;
        FileWrite written = ReplaceFile(options.speakerLog, SpeakerLog(), 0644, error);
        if (written != FileWrite::Done)
            Warn(CannotWrite(options.speakerLog, written, error));
    }
    if (options.stats) {
        PrintMessage(program, "audio underruns: " + std::to_string(AudioPumpUnderruns()));
        std::string stats = AudioPumpStats();
        for (size_t at = 0; at < stats.size();) {
            // Without a further newline find gives npos, which min cuts to the end: "a\nb" prints
            // "a", then "b", and a final newline adds no empty line.
            size_t end = std::min(stats.find('\n', at), stats.size());
            PrintMessage(program, stats.substr(at, end - at));
            at = end + 1;
        }
    }
}

void SoundHoldWarnings(bool hold) {
    session.holdWarnings = hold;
    if (hold)
        return;
    for (const std::string& message : session.heldWarnings)
        PrintWarning(message);
    session.heldWarnings.clear();
}
