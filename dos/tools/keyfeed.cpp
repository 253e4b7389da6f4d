// KEYFEED STEPS PROGRAM [PARAMETERS]: runs PROGRAM with PARAMETERS and plays
// the key script of the steps file STEPS into it (see key_player.h). When
// the program ends, RUN.TXT gets its exit code, how it ended and the
// conventional memory it held at that moment, and for each shot the BIOS
// tick count and the number of key tests the program had made by then (one
// per idle pass of the interactive loop, so two shots give its pass rate).
// KEYFEED's own exit code is
// the program's; 3 when the script ran out while the program waited for a
// key (the feeder then ends the program, as the host launcher does).
#include "console/platform.h"
#include "dos/far_memory.h"
#include "dos/interrupts.h"
#include "dos/tools/dos_file.h"
#include "dos/tools/key_player.h"
#include "dos/tools/picture_dump.h"
#include "dos/tools/screen_dump.h"
#include "dos/tools/tool_args.h"

extern "C" {
extern uint16_t dosPspSegment;
extern uint32_t oldInt16, oldInt21; // in the code segment
extern uint8_t feederActive;
void FeederInt16Entry();
void FeederInt21Entry();
uint16_t CallOldInt16(uint16_t ax, uint16_t cx, uint8_t* zero);
uint16_t DosExec(const char* path, void* parameterBlock);
}

namespace {

const uint8_t ScriptEndedCode = 3;

struct ExecBlock {
    uint16_t environment; // 0: a copy of ours
    uint16_t tailOffset, tailSegment;
    uint16_t fcb1Offset, fcb1Segment;
    uint16_t fcb2Offset, fcb2Segment;
} __attribute__((packed));

struct EndReport {
    bool seen;
    uint16_t heldParagraphs; // every block the program owns, headers included
    uint16_t largestFree;    // paragraphs
};

// Where a shot stood: BIOS ticks (40:6Ch) and key tests (INT 16h 01h/11h).
struct ShotMark {
    uint32_t ticks;
    uint32_t keyTests;
};

const uint8_t MarkedShots = 32;

char stepsText[8192];
ShotMark shotMarks[MarkedShots];
uint32_t keyTests;
char programTail[128];
uint8_t emptyFcb[16];
uint8_t emptyPolls;
EndReport endReport;
uint16_t inDosSegment, inDosOffset;

// DOS's InDOS flag (INT 21h AH = 34h): non-zero while DOS runs a call.
void FindInDosFlag() {
    uint16_t segment, offset;
    asm volatile("pushw %%es\n\t"
                 "movb $0x34, %%ah\n\t"
                 "int $0x21\n\t"
                 "movw %%es, %0\n\t"
                 "popw %%es"
                 : "=r"(segment), "=b"(offset)
                 :
                 : "eax", "memory", "cc");
    inDosSegment = segment;
    inDosOffset = offset;
}

uint32_t VectorGet(uint8_t number) {
    return static_cast<uint32_t>(FarPeekWord(0, static_cast<uint16_t>(number * 4 + 2))) << 16 |
           FarPeekWord(0, static_cast<uint16_t>(number * 4));
}

void VectorSet(uint8_t number, uint32_t vector) {
    DisableInterrupts();
    FarPokeWord(0, static_cast<uint16_t>(number * 4), static_cast<uint16_t>(vector));
    FarPokeWord(0, static_cast<uint16_t>(number * 4 + 2), static_cast<uint16_t>(vector >> 16));
    EnableInterrupts();
}

uint32_t Here(void (*entry)()) {
    return static_cast<uint32_t>(CodeSegment()) << 16 |
           static_cast<uint16_t>(reinterpret_cast<uintptr_t>(entry));
}

[[noreturn]] void Fail(const char* message) {
    PrintText("KEYFEED: ");
    PrintText(message);
    PrintText("\r\n");
    ProgramExit(255);
}

void LoadSteps(const char* name) {
    uint16_t file = FileOpen(name);
    if (file == NoFile)
        Fail("cannot open the steps file");
    uint16_t length = FileRead(file, stepsText, sizeof stepsText);
    FileClose(file);
    if (length == sizeof stepsText || !LoadKeySteps(stepsText, length))
        Fail("bad steps file");
}

// DOS's first memory control block, from the list of lists (INT 21h 52h).
uint16_t FirstMcb() {
    uint32_t list = DosFarPointer(0x5200);
    return FarPeekWord(static_cast<uint16_t>(list >> 16), static_cast<uint16_t>(list - 2));
}

uint16_t CurrentPsp() {
    Registers r = Ax(0x6200);
    Interrupt<0x21>(r);
    return r.bx;
}

uint16_t HeldParagraphs(uint16_t owner) {
    uint16_t held = 0;
    for (uint16_t mcb = FirstMcb();;) {
        uint8_t kind = FarPeek(mcb, 0);
        uint16_t size = FarPeekWord(mcb, 3);
        if (FarPeekWord(mcb, 1) == owner)
            held = static_cast<uint16_t>(held + size + 1);
        if (kind != 'M')
            break;
        mcb = static_cast<uint16_t>(mcb + size + 1);
    }
    return held;
}

// "shotN TICKS TESTS"
void WriteShotMark(uint16_t file, uint8_t i) {
    char number[11];
    FileWriteText(file, "shot");
    FormatDecimal(number, i + 1u);
    FileWriteText(file, number);
    FileWriteText(file, " ");
    FormatDecimal(number, shotMarks[i].ticks);
    FileWriteText(file, number);
    FileWriteText(file, " ");
    FormatDecimal(number, shotMarks[i].keyTests);
    FileWriteText(file, number);
    FileWriteText(file, "\r\n");
}

void WriteReport(uint8_t code, const char* how) {
    char number[11];
    uint16_t file = FileCreate("RUN.TXT");
    if (file == NoFile)
        Fail("cannot write RUN.TXT");
    FileWriteText(file, "exit ");
    FormatDecimal(number, code);
    FileWriteText(file, number);
    FileWriteText(file, "\r\nend ");
    FileWriteText(file, how);
    FileWriteText(file, "\r\nheld ");
    FormatDecimal(number, endReport.heldParagraphs * 16ul);
    FileWriteText(file, number);
    FileWriteText(file, "\r\nfree ");
    FormatDecimal(number, endReport.largestFree * 16ul);
    FileWriteText(file, number);
    FileWriteText(file, "\r\nshots ");
    FormatDecimal(number, ShotsTaken());
    FileWriteText(file, number);
    FileWriteText(file, "\r\n");
    for (uint8_t i = 0; i < ShotsTaken() && i < MarkedShots; ++i)
        WriteShotMark(file, i);
    FileClose(file);
}

uint8_t ChildExitCode() {
    Registers r = Ax(0x4D00);
    Interrupt<0x21>(r);
    return static_cast<uint8_t>(r.ax);
}

} // namespace

// --- Called from the interrupt entries and the player ------------------------------------

extern "C" void FeederKeyboardCall(uint16_t ax) {
    uint8_t function = static_cast<uint8_t>(ax >> 8);
    if (function != 0x00 && function != 0x01 && function != 0x10 && function != 0x11)
        return;
    bool blocking = function == 0x00 || function == 0x10;
    // A real DOS (FreeDOS's console driver) tests the keyboard for Ctrl+C
    // inside its own calls: those tests are not the program's, and a shot
    // taken there would call DOS from inside DOS.
    if (!blocking && FarPeek(inDosSegment, inDosOffset) != 0)
        return;
    if (!blocking)
        ++keyTests;
    uint8_t empty;
    CallOldInt16(function >= 0x10 ? 0x1100 : 0x0100, 0, &empty);
    if (!empty) {
        emptyPolls = 0;
        return;
    }
    if (!blocking && emptyPolls < 255)
        ++emptyPolls;
    KeyPlayerOnKeyWait(blocking, emptyPolls);
    if (blocking)
        emptyPolls = 0;
}

extern "C" void FeederProgramEnds() {
    uint16_t psp = CurrentPsp();
    if (psp == dosPspSegment)
        return;
    endReport.seen = true;
    endReport.heldParagraphs = HeldParagraphs(psp);
    endReport.largestFree = static_cast<uint16_t>(HeapLargestFree() / 16);
}

void FeederTypeKey(uint16_t key) {
    uint8_t zero;
    CallOldInt16(0x0500, key, &zero);
}

void FeederTakeShot(uint8_t number) {
    if (number >= 1 && number <= MarkedShots) {
        shotMarks[number - 1].ticks =
            static_cast<uint32_t>(FarPeekWord(0x40, 0x6E)) << 16 | FarPeekWord(0x40, 0x6C);
        shotMarks[number - 1].keyTests = keyTests;
    }
    char name[16] = "SHOT";
    FormatDecimal(name + 4, number);
    uint8_t n = 4;
    while (name[n] != 0)
        ++n;
    const char* extension = ".SCR";
    for (uint8_t i = 0; i < 5; ++i)
        name[n + i] = extension[i];
    WriteScreenDump(name);
    // In the demo's VESA mode the picture goes beside the text buffer.
    if (InVesaPicture()) {
        const char* picture = ".PIC";
        for (uint8_t i = 0; i < 5; ++i)
            name[n + i] = picture[i];
        WritePictureDump(name);
    }
}

void FeederEndProgram() {
    FeederProgramEnds();
    Registers r = Ax(0x4C00 | ScriptEndedCode);
    Interrupt<0x21>(r);
}

extern "C" [[noreturn]] void DosMain() {
    ToolArgs args;
    ReadToolArgs(args);
    if (args.count < 2)
        Fail("usage: KEYFEED STEPS PROGRAM [PARAMETERS]");
    LoadSteps(args.word[0]);

    // The program's tail: everything after its name, as typed.
    const char* tail = args.count > 2 ? args.rest[2] - 1 : "";
    uint8_t length = 0;
    while (tail[length] != 0 && length < 126) {
        programTail[1 + length] = tail[length];
        ++length;
    }
    programTail[0] = static_cast<char>(length);
    programTail[1 + length] = '\r';

    uint16_t ds = DataSegment();
    ExecBlock block = {0,  static_cast<uint16_t>(reinterpret_cast<uintptr_t>(programTail)),
                       ds, static_cast<uint16_t>(reinterpret_cast<uintptr_t>(emptyFcb)),
                       ds, static_cast<uint16_t>(reinterpret_cast<uintptr_t>(emptyFcb)),
                       ds};

    uint32_t breakVector = BreakVectorGet();
    FindInDosFlag();
    oldInt16 = VectorGet(0x16);
    oldInt21 = VectorGet(0x21);
    VectorSet(0x16, Here(FeederInt16Entry));
    VectorSet(0x21, Here(FeederInt21Entry));
    uint16_t error = DosExec(args.word[1], &block);
    feederActive = 0;
    VectorSet(0x21, oldInt21);
    VectorSet(0x16, oldInt16);
    if (error != 0)
        Fail("cannot start the program");

    uint8_t code = ChildExitCode();
    if (KeyScriptEnded()) {
        // The program did not leave through its own exit: keep the machine
        // usable for the steps after this one.
        BreakVectorSet(breakVector);
        WriteReport(code, "script");
    } else {
        WriteReport(code, endReport.seen ? "exit" : "other");
    }
    ProgramExit(code);
}
