// The simulated PC of the host build. The program code reaches it only
// through console/platform.h; tests, the launchers and the terminal front end
// use this header to build a machine, drive it and look inside.
//
// Each device lives in its own file with its own static state and a reset
// routine that SimPowerOn calls; ports are handled through the bus table.
#pragma once

#include "host/files/cd_image.h"
#include "host/files/wav_reader.h"
#include "host/sim/device_profile.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

// --- CD discs ------------------------------------------------------------------
// The disc the machine comes with: 12 audio tracks, 50:20 in all.
CdDisc SimDefaultAudioDisc();

// --- Machine set-up ------------------------------------------------------------
// What the line-in and microphone inputs carry.
enum class SimInputKind { TestSignal, Silence, Recording, Live };
// Sound the host records (a capture device), read as it comes: frames in
// -1..1, left and right; silence where none has come.
struct SimLiveInput {
    virtual ~SimLiveInput() = default;
    virtual void Read(float* stereo, size_t frames) = 0; // the next frames, in order
    virtual void Latest(float& left, float& right) = 0;  // the newest frame
};
// The SB Pro keeps no output or input switches; the SB16 routes each
// source through register 3Ch to the output and 3Dh to the ADC.
enum class SimCardModel { SbPro, Sb16 };

struct MachineConfig {
    bool cardPresent = true;
    uint16_t cardPort = 0x220;
    uint8_t textRows = 25;
    bool mscdexPresent = true;
    std::string cdDrives = "D"; // drive letters; empty: MSCDEX without drives
    // The disc in each drive of cdDrives, in order; missing entries: no disc.
    std::vector<CdDisc> cdDiscs = {SimDefaultAudioDisc()};
    uint16_t mscdexVersion = 0x0215;
    uint32_t heapLimit = 400 * 1024; // bytes the DOS heap can hand out
    // Time of day at power-on.
    uint8_t startHour = 12, startMinute = 0, startSecond = 0, startHundredths = 0;
    std::string commandTail; // as DOS delivers it
    SimInputKind input = SimInputKind::TestSignal;
    std::shared_ptr<const WavRecording> recording; // for SimInputKind::Recording
    std::shared_ptr<SimLiveInput> live;            // for SimInputKind::Live
    SimCardModel cardModel = SimCardModel::SbPro;
    // Discs whose audio comes from BIN files; any other disc plays a
    // generated tone per track.
    std::vector<std::shared_ptr<const CdImage>> cdImages;
    // Another PC's device answers (a referee's); by default none.
    SimDeviceProfile profile;
};

// A fresh machine: every device at its power-on state.
void SimPowerOn(const MachineConfig& config);
const MachineConfig& SimConfig();

// ProgramExit ends a simulated run by throwing this; the runner catches it.
struct SimProgramExit {
    uint8_t code;
};
// Thrown when the program waits for input that can never come (a blocking
// key read with nothing to read and no one to type), instead of hanging.
struct SimNoInput : std::runtime_error {
    using std::runtime_error::runtime_error;
};

// Runs a program entry on the current machine; answers its exit code.
int SimRun(void (*entry)());

// --- Bus ---------------------------------------------------------------------------
typedef uint8_t (*PortReader)(uint16_t port);
typedef void (*PortWriter)(uint16_t port, uint8_t value);
void SimBusReset();
void SimBusAttach(uint16_t first, uint16_t last, PortReader reader, PortWriter writer);
struct PortAccess {
    bool write;
    uint16_t port;
    uint8_t value;
};
void SimBusLogging(bool on); // keeps a log of every access while on
const std::vector<PortAccess>& SimBusLog();
void SimBusClearLog();
uint8_t SimPortIn(uint16_t port);
void SimPortOut(uint16_t port, uint8_t value);

// --- Clock -----------------------------------------------------------------------------
// Virtual time in microseconds since power-on; only the machine moves it.
uint64_t SimNow();
void SimAdvance(uint64_t microseconds);
void SimClockReset(const MachineConfig& config);
struct SimTime {
    uint8_t hour, minute, second, hundredths;
};
SimTime SimTimeOfDay();
// While on, the virtual clock is pulled forward to follow the host's real
// time (interactive runs); tests leave it off.
void SimFollowRealTime(bool on);
bool SimFollowsRealTime();
// Follows real time from now on, the virtual clock standing `ahead` in
// front of the host's (a delay that still has that long to wait).
void SimFollowRealTimeAhead(uint64_t ahead);
void SimSyncRealTime();
// While following real time, a delay that leaves the virtual clock ahead of
// the host's lets real time catch up: through the wait hook when one is set
// (the front end does its work meanwhile), else by sleeping.
typedef std::function<void(uint64_t microseconds)> RealTimeWait;
void SimSetRealTimeWait(RealTimeWait wait);
// Called when the virtual clock moves (the sound output renders up to the
// new time); nullptr for none.
typedef void (*ClockObserver)();
void SimSetClockObserver(ClockObserver observer);
// The observer is called again once the clock reaches time (at every move
// until it says); SimClockWake calls it at the next move whatever the time
// (the mixer's registers changed).
void SimClockObserveAt(uint64_t time);
void SimClockWake();
void SimPaceRealTime(); // after a delay, a retrace poll, an ADC sample

// --- Sound card -----------------------------------------------------------------------
void SimSoundCardReset(const MachineConfig& config);
uint8_t SimMixerRegister(uint8_t index);
void SimSetMixerRegister(uint8_t index, uint8_t value);
const uint8_t* SimMixerRegisters(); // 256 bytes, for the state file
uint32_t SimMixerChanges();         // goes up with every change of them
void SimLoadMixerRegisters(const uint8_t registers[256]);
void SimMixerDefaults(uint8_t registers[256]);
// What writing mixer register 00h leaves: the SB16's documented defaults.
void SimMixerResetValues(uint8_t registers[256]);
// Answers the DSP's ADC for command 20h; replaceable by the input models.
typedef uint8_t (*AdcSource)();
void SimSetAdcSource(AdcSource source);
// A DSP whose reset never answers, or whose write port stays busy.
void SimDspFaults(bool resetSilent, uint8_t resetAnswer, bool writeBusy);

// --- Analogue inputs -------------------------------------------------------------------
// The source the ADC converts follows mixer register 0Ch bits 1-2: 00 and
// 10 a microphone, 01 the CD, 11 line in. Installed as the card's
// AdcSource at power-on.
void SimInputReset(const MachineConfig& config);
uint8_t SimInputSample(); // the selected input at the current virtual time
enum class SimInputJack { Microphone, Cd, LineIn };
// The built-in test signal of a jack at a moment: rises, full-scale peaks
// and quiet passages, repeating every SimTestSignalPeriod microseconds.
uint8_t SimTestSignal(SimInputJack jack, uint64_t micros);
const uint64_t SimTestSignalPeriod = 10000000;

void SimVgaReset();

// --- Video -------------------------------------------------------------------------------
void SimVideoReset(const MachineConfig& config);
uint8_t SimVideoMode();
uint8_t SimTextRows();
uint8_t SimTextByte(uint16_t offset);
void SimSetTextByte(uint16_t offset, uint8_t value);
// A text cell (1-based column and row).
uint8_t SimCellChar(int column, int row);
uint8_t SimCellAttr(int column, int row);
// Characters of a row from column first to last (1-based), as CP437 bytes.
std::string SimRowText(int row, int first = 1, int last = 80);
void SimCursor(uint8_t& column, uint8_t& row); // 0-based
void SimCursorShape(uint8_t& start, uint8_t& end);
uint8_t SimGraphicsByte(uint32_t linearOffset);
const std::vector<uint8_t>& SimVideoMemory();
uint16_t SimVesaMode(); // the VESA mode in force, 0 in the VGA's own modes
uint16_t SimVesaBank();
uint32_t SimVesaBankCalls();  // 4F05h calls since power-on
uint16_t SimVesaPowerState(); // last BX given to 4F10h (0001h: on)
std::vector<uint16_t> SimVesaPowerLog();
// Writes into the graphics window, in order, while logging is on; each
// notes whether the screen was blanked at the time.
struct VideoWrite {
    uint32_t offset; // linear, bank included
    uint8_t value;
    bool screenOff;
};
void SimVideoLogging(bool on);
const std::vector<VideoWrite>& SimVideoLog();
void SimVideoClearLog();
// The DAC (6-bit components) and the attribute controller's registers.
void SimDacEntry(uint8_t index, uint8_t& red, uint8_t& green, uint8_t& blue);
void SimSetDacEntry(uint8_t index, uint8_t red, uint8_t green, uint8_t blue);
uint8_t SimAttributeRegister(uint8_t index); // 00h..0Fh palette, 11h border
uint8_t SimBorderColor();
uint8_t SimSequencerRegister(uint8_t index);
bool SimScreenOff(); // sequencer register 01h bit 5
// Palette the VGA's mode set loads for 256-colour modes (768 bytes).
void SimLoadDefault256Palette();
void SimLoadTextPalette();

// --- Display --------------------------------------------------------------------------
// The picture the monitor shows in a graphics mode, seen through the DAC:
// mode 13h is 320 x 200, VESA mode 101h 640 x 480; text modes give 0 x 0.
// While the sequencer blanks the screen it is black, and whatever was drawn
// meanwhile shows at once when the screen is back on.
struct SimPicture {
    int width = 0;
    int height = 0;
    std::vector<uint8_t> rgb; // width * height * 3, 8 bits a component
};
SimPicture SimDisplayedPicture();
// The 8-bit form of a 6-bit DAC component (0 -> 0, 63 -> 255).
uint8_t SimDacTo8Bit(uint8_t component);

// --- Keyboard --------------------------------------------------------------------------
void SimKeyboardReset(const MachineConfig& config);
// Types a key into the BIOS buffer (scan code high, character low); answers
// false when the 15-key buffer is full. Port 60h shows the make code, then
// the break code.
bool SimTypeKey(uint16_t key);
void SimPressKey(uint8_t scan);   // make code at port 60h, key held
void SimReleaseKey(uint8_t scan); // break code at port 60h
// Make code at port 60h now, its break code once the program time has
// passed; pressing the key again (a repeat) starts the span anew.
void SimHoldKey(uint8_t scan, uint64_t microseconds);
// The same for a key just typed (BIOS code), when its scan code is one the
// keyboard sends by itself; answers whether it is held.
bool SimHoldTypedKey(uint16_t key, uint64_t microseconds);
size_t SimKeysWaiting();
void SimSetShiftState(uint8_t state);
uint8_t SimKeyboardLeds();
std::vector<uint8_t> SimLedLog();
uint8_t SimPort60();
// Called when the program finds the buffer empty: blocking is true for a
// key read that must wait, false for a key-waiting test (emptyPolls counts
// the empty tests in a row). The hook may type keys or advance time.
typedef std::function<void(bool blocking, unsigned emptyPolls)> KeyWaitHook;
void SimSetKeyWaitHook(KeyWaitHook hook);
bool SimKeyWaiting();
uint16_t SimKeyRead();
uint8_t SimShiftState();

// --- Speaker -----------------------------------------------------------------------------
struct Tone {
    uint16_t frequency;
    uint64_t start;    // microseconds
    uint64_t duration; // microseconds
};
void SimSpeakerReset();
void SimSpeakerOn(uint16_t frequency);
void SimSpeakerOff();
const std::vector<Tone>& SimTones();
bool SimSpeakerSounding();
// The tone sounding now (duration 0); false when the speaker is silent.
bool SimSpeakerCurrent(Tone& tone);
// Called with each tone's frequency as it starts (the terminal's bell).
void SimSetSpeakerObserver(std::function<void(uint16_t frequency)> observer);

// --- Analogue mixer and sound output ---------------------------------------------------
// The card's output: the CD, line in and the microphone through the mixer
// registers, and the PC speaker beside them at a fixed level, as 44.1 kHz
// 16-bit stereo frames. Frame n sounds at n * 1000000 / 44100 microseconds.
const uint32_t SimAudioRate = 44100;
void SimAudioReset(const MachineConfig& config);
// Renders frames [first, first + count) into stereo (2 * count samples);
// frames are rendered in order, each once, up to no later than SimNow().
void SimAudioRender(uint64_t first, size_t count, int16_t* stereo);
// The same output in two steps, so a sound device can apply the levels at
// its own end (a level change is heard at once, however much sound is
// queued): the sources before the mixer's levels, SimAudioChannels floats a
// frame (CD left, right, line in left, right, microphone, speaker), and the
// levels the registers hold now, packed into one word.
const size_t SimAudioChannels = 6;
void SimAudioRenderSources(uint64_t first, size_t count, float* sources);
// The same with the sources that levels mute left silent (not worked out).
void SimAudioRenderHeardSources(uint64_t first, size_t count, uint64_t levels, float* sources);
uint64_t SimAudioLevels();
// What a mix carries from one call to the next: the gains it applies, so
// a level change is ramped over SimLevelRampFrames instead of stepping
// (no click). The first levels a fresh ramp sees apply at once.
struct SimMixRamp {
    float gains[6] = {};  // CD, line in, microphone: left and right
    float step[6] = {};   // a frame's change while ramping
    float target[6] = {}; // where the ramp ends
    size_t left = 0;      // frames of the ramp still to go
    uint64_t levels = 0;
    bool started = false;
};
const size_t SimLevelRampFrames = 220; // 5 ms
// Mixes sources at levels into stereo, ramping from the levels ramp last
// had; uses no machine state (any thread). The one mix of the card: the
// sound device and the WAV file both hear it.
void SimAudioMix(const float* sources, size_t count, uint64_t levels, SimMixRamp& ramp,
                 int16_t* stereo);
// A level register's gain for one side (4-bit SB Pro level 0..15): 0 is
// silence, 15 is 0 dB, each step down 4 dB (the SB16's 2 dB per step on
// the 5-bit level 2n+1 it keeps for an SB Pro level n).
double SimLevelGain(uint8_t level);
// The CD's frame at the moment (left, right in -1..1): what the ADC sees.
void SimCdAudioNow(float& left, float& right);
// Problems of the sound path (a BIN that cannot be read, a device lost)
// are reported here once each; by default on stderr.
typedef std::function<void(const std::string& message)> SimAudioWarning;
void SimSetAudioWarning(SimAudioWarning warning);
void SimAudioWarn(const std::string& message);

// --- Heap ---------------------------------------------------------------------------------
void SimHeapReset(const MachineConfig& config);
void SimSetHeapLimit(uint32_t bytes);
uint32_t SimHeapInUse();
size_t SimHeapBlocks();
uint8_t* SimHeapData(uint16_t block); // nullptr for no such block
uint32_t SimHeapLargestFree();
uint16_t SimHeapAllocate(uint16_t size);
void SimHeapFree(uint16_t block, uint16_t size);

// --- Interrupt vectors, MSCDEX, far addresses ------------------------------------------
const uint32_t SimBiosBreakVector = 0xF000FF53; // the BIOS's IRET
const uint32_t SimBreakStubVector = 0x0F000042; // the program's entry stub
void SimInterruptsReset(const MachineConfig& config);
uint32_t SimBreakVector();
void SimSetBreakVector(uint32_t vector);
void SimInstallBreakHandler(void (*handler)());
void SimCtrlBreak(); // the keyboard's Ctrl+Break: INT 1Bh
struct SimMultiplex {
    uint16_t ax, bx, cx, dx;
};
void SimMultiplexCall(SimMultiplex& registers, void* buffer);
// Device requests (AX = 1510h) go to this handler when one is set; it
// answers the packet in place. Without one they go unanswered.
typedef void (*DeviceRequestHandler)(uint16_t drive, uint8_t* packet);
void SimSetDeviceRequestHandler(DeviceRequestHandler handler);
uint32_t SimFarAddressOf(const void* object);
void* SimResolveFar(uint32_t address); // nullptr when unknown

// --- CD-ROM drives ---------------------------------------------------------------------------
// Each drive of MachineConfig::cdDrives plays in virtual time (75 sectors a
// second of SimNow) and answers the device requests MSCDEX passes on.
enum class CdAudio : uint8_t { Stopped, Playing, Paused };
struct CdDriveState {
    CdDisc disc;
    bool trayOpen = false;
    CdAudio audio = CdAudio::Stopped;
    uint32_t position = 0; // where the head stands: the next sector to play
    uint32_t end = 0;      // playing or paused: the first sector not to play
    bool operator==(const CdDriveState&) const = default;
};
void SimCdReset(const MachineConfig& config); // installs the device-request handler
// The driver's device-request handler (drive number 0 = A:). Tests that
// want to look in while a request runs wrap it with SimSetDeviceRequestHandler.
void SimCdDeviceRequest(uint16_t drive, uint8_t* packet);
std::string SimCdLetters(); // the drives, as letters
// A drive as it stands at SimNow(); a letter that is no drive gives an empty one.
CdDriveState SimCdDrive(char letter);
// Puts a drive into a state, measured from SimNow() on; false (and nothing
// changed) for a letter that is no drive or a state the drive cannot be in.
bool SimCdSetDrive(char letter, const CdDriveState& state);
// A disc change: the tray closed on the new disc (none: an empty drive),
// the head at sector 0.
bool SimCdInsertDisc(char letter, const CdDisc& disc);
// Device-request statuses the driver answers.
const uint16_t CdStatusDone = 0x0100;
const uint16_t CdStatusBusy = 0x0200; // with Done, while audio plays
const uint16_t CdStatusError = 0x8000;
enum CdError : uint8_t {
    CdErrorUnknownUnit = 0x01,
    CdErrorNotReady = 0x02,
    CdErrorUnknownCommand = 0x03,
    CdErrorBadLength = 0x05,
    CdErrorSectorNotFound = 0x08,
    CdErrorGeneralFailure = 0x0C,
};
// How long the tray takes to move, in virtual time.
const uint64_t CdTrayMicros = 1200000;

// --- Program ---------------------------------------------------------------------------------
void SimSetCommandTail(const std::string& tail); // cut to 126 characters
const std::string& SimCommandTail();
