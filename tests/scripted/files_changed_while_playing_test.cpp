// Files an interactive run reads as it plays, changed under it: the CD's
// BIN put aside for a FIFO before the disc first plays, and the line-in WAV
// cut short, grown or replaced while the oscilloscope samples it. Each is
// at most one line (shown once the terminal is given back), the run keeps
// answering keys, ends the normal way and keeps what the user changed.
#include "tests/scripted/tavlin_launch.h"
#include "tests/scripted/terminal_run.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <sys/stat.h>
#include <thread>

namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

const uint32_t Rate = 44100;

void Put32(std::ofstream& out, uint32_t v) {
    for (int i = 0; i < 4; ++i)
        out.put(static_cast<char>(v >> (8 * i)));
}

// 16-bit stereo PCM: a square wave of frames frames.
void WriteWav(const fs::path& path, uint32_t frames) {
    std::ofstream out(path, std::ios::binary);
    const uint8_t format[16] = {1, 0, 2, 0, 0x44, 0xAC, 0, 0, 0x10, 0xB1, 2, 0, 4, 0, 16, 0};
    out << "RIFF";
    Put32(out, 36 + frames * 4);
    out << "WAVEfmt ";
    Put32(out, 16);
    out.write(reinterpret_cast<const char*>(format), sizeof format);
    out << "data";
    Put32(out, frames * 4);
    for (uint32_t i = 0; i < frames; ++i) {
        uint16_t sample = (i / 50) % 2 ? 0x3000 : 0xD000;
        for (int channel = 0; channel < 2; ++channel)
            out.put(static_cast<char>(sample & 0xFF)).put(static_cast<char>(sample >> 8));
    }
}

size_t Count(const std::string& text, const std::string& part) {
    size_t count = 0;
    for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1))
        ++count;
    return count;
}

class FilesChangedWhilePlaying : public ::testing::Test {
  protected:
    void SetUp() override {
        char pattern[] = "/tmp/tavlin-changed-XXXXXX";
        dir = mkdtemp(pattern);
        state = (dir / "machine.state").string();
    }
    void TearDown() override { fs::remove_all(dir); }

    // The levels a run of this machine lists, or of a new one.
    std::string Listing(const std::string& stateOption) {
        return Launch(stateOption + " --no-cd /x").text;
    }

    // An interactive run: the mixer's screen, Up twice (a level the state
    // keeps), the keys before, the change, the keys after, a while of play,
    // then Esc until it ends. Answers what the terminal showed.
    std::string Run(const std::string& options, const std::string& before,
                    void (*change)(const fs::path&), const std::string& after,
                    std::chrono::milliseconds playing) {
        // The sound goes to a file: it is made, so the CD is read, with no device.
        TerminalRun run("--state=" + state + " --audio=" + (dir / "heard.wav").string() + " " +
                            options,
                        100, 30);
        EXPECT_TRUE(run.Started());
        EXPECT_TRUE(run.WaitFor("Volume", 20s)) << run.Output();
        run.Type("\x1b[A\x1b[A" + before);
        std::this_thread::sleep_for(500ms);
        change(dir);
        run.Type(after);
        std::this_thread::sleep_for(playing);
        // Esc leaves the oscilloscope, then the mixer.
        int code = -1;
        bool ended = false;
        for (int i = 0; i < 3 && !ended; ++i) {
            run.Type("\x1b");
            ended = run.Ends(2s, code);
        }
        EXPECT_TRUE(ended) << run.Output().substr(run.Output().size() / 2);
        EXPECT_EQ(code, 0);
        // The changes of the run are kept.
        EXPECT_NE(Listing("--state=" + state), Listing("--state=none"));
        return run.Output();
    }

    fs::path dir;
    std::string state;
};

TEST_F(FilesChangedWhilePlaying, ABinSwappedForAFifoIsOneLineAndSilence) {
    {
        std::ofstream cue(dir / "disc.cue");
        cue << "FILE \"disc.bin\" BINARY\n  TRACK 01 AUDIO\n    INDEX 01 00:00:00\n";
        std::ofstream bin(dir / "disc.bin");
    }
    fs::resize_file(dir / "disc.bin", 2352u * 75 * 20);
    // Put aside before the disc first plays (P): the drive opens it then.
    std::string output = Run(
        "--cd-image=" + (dir / "disc.cue").string(), "",
        [](const fs::path& d) {
            fs::rename(d / "disc.bin", d / "disc.old");
            ASSERT_EQ(mkfifo((d / "disc.bin").c_str(), 0600), 0);
        },
        "P", 1500ms);
    EXPECT_EQ(Count(output, "cannot read BIN file " + (dir / "disc.bin").string() +
                                ": it is a FIFO, not a regular file: the CD plays silence there"),
              1u)
        << output.substr(output.size() / 2);
    EXPECT_EQ(Count(output, "tavlin: "), 1u) << output.substr(output.size() / 2);
}

// The run reads the frames it found at the start, as they play: a file cut
// short ends there (one line, silence), one grown or renamed over keeps
// playing what it opened, without a word.
TEST_F(FilesChangedWhilePlaying, ALineInWavChangedWhileTheScopeReadsIt) {
    struct Case {
        const char* name;
        void (*change)(const fs::path&);
        size_t lines;
    };
    const Case cases[] = {
        {"cut short", [](const fs::path& d) { fs::resize_file(d / "line.wav", 44 + 4 * 4410); }, 1},
        {"grown",
         [](const fs::path& d) {
             std::ofstream(d / "line.wav", std::ios::app) << std::string(4 * Rate, 'x');
         },
         0},
        {"renamed over",
         [](const fs::path& d) {
             WriteWav(d / "other.wav", Rate / 10);
             fs::rename(d / "other.wav", d / "line.wav");
         },
         0},
    };
    for (const Case& c : cases) {
        fs::path wav = dir / "line.wav";
        WriteWav(wav, 2 * Rate);
        fs::remove(state);
        // F7: the oscilloscope, which samples line in all the time.
        std::string output = Run("--input=" + wav.string(), "\x1b[18~", c.change, "", 3500ms);
        std::string tail = output.substr(output.size() / 2);
        EXPECT_EQ(Count(output, "cannot read " + wav.string() +
                                    ": ends early; line in plays silence there"),
                  c.lines)
            << c.name << "\n"
            << tail;
        EXPECT_EQ(Count(output, "tavlin: "), c.lines) << c.name << "\n" << tail;
    }
}

} // namespace
