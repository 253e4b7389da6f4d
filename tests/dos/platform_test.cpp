// PLATEST.EXE: checks the DOS platform layer on a real (or emulated) PC,
// built like TAVLIN.EXE. Run with the tail " alpha /B:7" and a CD-ROM drive
// D:. Each check writes a line to PLATEST.TXT; the exit code is the number
// of failed checks.
#include "console/console.h"
#include "console/platform.h"
#include "dos/far_memory.h"
#include "dos/interrupts.h"
#include "dos/pit_clock.h"
#include "dos/runtime.h"
#include "dos/tools/dos_file.h"
#include "dos/tools/tool_args.h"

// The break checks compare the addresses of these two handlers with the offsets found in the
// interrupt vector table, and the command tail check writes into the program's PSP through
// dosPspSegment.
extern "C" void DosBreakStub();
extern "C" void DosIgnoreCtrlC();
extern "C" uint16_t dosPspSegment;

namespace {

// Check writes through this handle, so DosMain has to create the report before it runs the first
// check.
uint16_t report = NoFile;
uint8_t failures = 0;

// Writes one line to the report. On failure it adds detail as eight hex digits and counts the
// failure. Callers compute detail before the call, often by reading the hardware a second time, so
// a value that changes may print differently from the one that was tested.
void Check(bool ok, const char* name, uint32_t detail = 0) {
    char number[11];
    FileWriteText(report, ok ? "ok   " : "FAIL ");
    FileWriteText(report, name);
    if (!ok) {
        FileWriteText(report, " (");
        FormatHex(number, detail, 8);
        FileWriteText(report, number);
        FileWriteText(report, ")");
        ++failures;
    }
    FileWriteText(report, "\r\n");
}

// The BIOS tick count, low word at 0040:006C and high word at 0040:006E. The timer interrupt
// advances it about 18.2 times a second, so a loop waiting on it needs interrupts enabled.
uint32_t Ticks() {
    return static_cast<uint32_t>(FarPeekWord(0x40, 0x6E)) << 16 | FarPeekWord(0x40, 0x6C);
}

// Volatile because it changes inside INT 1Bh, which the compiler can't see from the code that
// reads it.
volatile uint16_t breakCalls = 0;
void CountBreak() {
    breakCalls = static_cast<uint16_t>(breakCalls + 1);
}

// The assembly in BreakFromForeignStack stores by fixed offsets: the seven double words at 0 to
// 24, then ds at 28, es 30, fs 32, gs 34 and ss 36. Reordering or resizing a field means changing
// those offsets too.
struct Saved {
    uint32_t eax, ebx, ecx, edx, esi, edi, ebp;
    uint16_t ds, es, fs, gs, ss;
};

// INT 1Bh from a stack in another segment with known values in every
// register; answers them as they came back.
Saved BreakFromForeignStack(uint16_t stackSegment) {
    // Static because the assembly takes its address as an immediate operand, which a variable on
    // the stack can't provide.
    static Saved after;
    // Every general register carries a test pattern, so the old SS:ESP is kept in words inside the
    // code segment, reached through CS and jumped over at the end. ESP is loaded straight after SS
    // because the processor holds off interrupts for just that one instruction. After INT 1Bh, EAX
    // is parked first, since AX is needed to carry SS; the other registers are stored once the old
    // stack is back. Those stores go through DS, so they count on the handler having kept it. The
    // closing pops restore all registers, which is why none is listed as clobbered.
    asm volatile("pushal\n\t"
                 "pushw %%fs\n\t"
                 "pushw %%gs\n\t"
                 "movw %%ss, %%cs:1f\n\t"
                 "movl %%esp, %%cs:2f\n\t"
                 "movw %w0, %%ss\n\t"
                 "movl $0x0400, %%esp\n\t"
                 "movw $0x1234, %%ax\n\t"
                 "movw %%ax, %%fs\n\t"
                 "movw $0x5678, %%ax\n\t"
                 "movw %%ax, %%gs\n\t"
                 "movl $0xA1A2A3A4, %%eax\n\t"
                 "movl $0xB1B2B3B4, %%ebx\n\t"
                 "movl $0xC1C2C3C4, %%ecx\n\t"
                 "movl $0xD1D2D3D4, %%edx\n\t"
                 "movl $0x51525354, %%esi\n\t"
                 "movl $0x61626364, %%edi\n\t"
                 "movl $0x71727374, %%ebp\n\t"
                 "int $0x1B\n\t"
                 "movl %%eax, %%cs:3f\n\t"
                 "movw %%ss, %%ax\n\t"
                 "movw %%ax, %%cs:3f+32\n\t"
                 "movw %%cs:1f, %%ss\n\t"
                 "movl %%cs:2f, %%esp\n\t"
                 "movl %%ebx, %c1+4\n\t"
                 "movl %%ecx, %c1+8\n\t"
                 "movl %%edx, %c1+12\n\t"
                 "movl %%esi, %c1+16\n\t"
                 "movl %%edi, %c1+20\n\t"
                 "movl %%ebp, %c1+24\n\t"
                 "movw %%ds, %c1+28\n\t"
                 "movw %%es, %c1+30\n\t"
                 "movw %%fs, %c1+32\n\t"
                 "movw %%gs, %c1+34\n\t"
                 "movl %%cs:3f, %%eax\n\t"
                 "movl %%eax, %c1\n\t"
                 "movw %%cs:3f+32, %%ax\n\t"
                 "movw %%ax, %c1+36\n\t"
                 "popw %%gs\n\t"
                 "popw %%fs\n\t"
                 "popal\n\t"
                 "jmp 4f\n"
                 "1: .word 0\n"
                 "2: .long 0\n"
                 "3: .space 36\n"
                 "4:"
                 :
                 : "r"(stackSegment), "i"(&after)
                 : "memory", "cc");
    return after;
}

// DOS's Ctrl-C check, INT 21h AH = 33h (put back by ProgramExit).
uint8_t DosBreakCheck() {
    // AX = 3300h asks for the setting and DOS answers in DL: 0 for off, 1 for on.
    Registers r = Ax(0x3300);
    Interrupt<0x21>(r);
    return static_cast<uint8_t>(r.dx);
}

void CheckBreakStub() {
    uint32_t before = BreakVectorGet();
    // The block's value is used directly as a stack segment. Its size matches the ESP of 400h
    // loaded in BreakFromForeignStack, so the stack starts at the block's end and grows down
    // inside it.
    HeapBlock stack = HeapAllocate(0x400);
    // AX = 3301h with DL = 1 turns the check on first, so the 0 read after BreakHandlerInstall
    // must come from the installation and not from the machine's own setting.
    Registers on = Ax(0x3301);
    on.dx = 1;
    Interrupt<0x21>(on);
    BreakHandlerInstall(CountBreak);
    Check(DosBreakCheck() == 0, "DOS's Ctrl-C check (BREAK) off while the guard is in",
          DosBreakCheck());
    uint32_t installed = BreakVectorGet();
    Check(installed >> 16 == CodeSegment() &&
              (installed & 0xFFFF) == reinterpret_cast<uintptr_t>(&DosBreakStub),
          "break stub installed in INT 1Bh", installed);
    Saved r = BreakFromForeignStack(stack);
    Check(breakCalls == 1, "break handler called once", breakCalls);
    Check(r.eax == 0xA1A2A3A4 && r.ebx == 0xB1B2B3B4 && r.ecx == 0xC1C2C3C4 && r.edx == 0xD1D2D3D4,
          "break stub keeps EAX..EDX", r.eax);
    Check(r.esi == 0x51525354 && r.edi == 0x61626364 && r.ebp == 0x71727374,
          "break stub keeps ESI, EDI, EBP", r.esi);
    // SS must still be the heap block, which shows that the stub returned on the stack it was
    // called from. The detail holds FS in the high word and SS in the low one.
    Check(r.ds == DataSegment() && r.es == DataSegment() && r.fs == 0x1234 && r.gs == 0x5678 &&
              r.ss == stack,
          "break stub keeps the segment registers", static_cast<uint32_t>(r.fs) << 16 | r.ss);
    // Vector 23h lies at 23h * 4 = 8Ch: offset word at 8Ch, segment word at 8Eh.
    uint32_t ctrlC = static_cast<uint32_t>(FarPeekWord(0, 0x8E)) << 16 | FarPeekWord(0, 0x8C);
    Check(ctrlC >> 16 == CodeSegment() &&
              (ctrlC & 0xFFFF) == reinterpret_cast<uintptr_t>(&DosIgnoreCtrlC),
          "Ctrl+C (INT 23h) ignored while the guard is in", ctrlC);
    asm volatile("int $0x23" ::: "memory"); // returns, so the checks below still run
    BreakVectorSet(before);
    Check(BreakVectorGet() == before, "break vector put back", BreakVectorGet());
    HeapFree(stack, 0x400);
}

// One row per PIT mode: the mode to set, the counts per clock expected from it and the report
// texts of its two checks.
struct PitModeChecks {
    uint8_t mode;
    uint8_t countsPerClock;
    const char* modeName;
    const char* delayName;
};

// Mode 3 (square wave, most BIOSes) counts down by 2 per input clock, mode 2
// (rate generator, SeaBIOS) by 1: the delay must last as long in both.
const PitModeChecks PitModes[] = {
    {2, 1, "PIT channel 0 set to mode 2, 1 count per clock", "DelayMs(1099) in PIT mode 2"},
    {3, 2, "PIT channel 0 set to mode 3, 2 counts per clock", "DelayMs(1099) in PIT mode 3"},
};

void CheckDelayIn(const PitModeChecks& m) {
    PitSetMode(m.mode);
    Check(PitMode() == m.mode && PitCountsPerClock() == m.countsPerClock, m.modeName,
          static_cast<uint32_t>(PitMode()) << 8 | PitCountsPerClock());
    // Waiting for the count to change starts the measurement on a tick's edge, not somewhere
    // inside a tick.
    uint32_t start = Ticks();
    while (Ticks() == start) {
    }
    start = Ticks();
    DelayMs(1099); // 20 ticks of 54.9 ms
    uint32_t ticks = Ticks() - start;
    // One tick either way is allowed. Taking mode 3 for one count per clock would end the delay
    // after about 10 ticks, well outside the range.
    Check(ticks >= 19 && ticks <= 21, m.delayName, ticks);
}

void CheckDelay() {
    uint8_t biosMode = PitMode();
    Check(biosMode == 2 || biosMode == 3, "PIT channel 0 as the BIOS left it: mode 2 or 3",
          biosMode);
    for (const PitModeChecks& m : PitModes)
        CheckDelayIn(m);
    // The table leaves channel 0 in mode 3, so a BIOS that runs it in mode 2 needs its own mode
    // set again.
    PitSetMode(biosMode);
    Check(PitMode() == biosMode, "PIT channel 0 back in the BIOS's mode", PitMode());
}

void CheckHeap() {
    uint32_t free = HeapLargestFree();
    Check(free > 0x40000, "more than 256 KB free for the heap", free);
    HeapBlock block = HeapAllocate(4000);
    Check(block != 0, "4000 bytes allocated", block);
    // At most, not exactly: an allocation may use up more than the bytes asked for.
    Check(HeapLargestFree() <= free - 4000, "largest free block shrinks", HeapLargestFree());
    // Neighbouring bytes differ and the pattern wraps at a byte: i = 37 gives 259, stored as 3.
    for (uint16_t i = 0; i < 4000; ++i)
        TextPoke(i, static_cast<uint8_t>(i * 7));
    HeapFromText(block, 0, 0, 4000);
    // Cleared so that the bytes compared below can only have come from the block.
    for (uint16_t i = 0; i < 4000; ++i)
        TextPoke(i, 0);
    HeapToText(block, 0, 0, 4000);
    bool same = true;
    for (uint16_t i = 0; i < 4000; ++i)
        same = same && TextPeek(i) == static_cast<uint8_t>(i * 7);
    Check(same, "text buffer copied to a block and back");
    // Block offset 10 goes to text offset 32000, so the bytes expected are 10 * 7 = 70 and 11 * 7
    // = 77.
    HeapToText(block, 10, 32000, 2);
    Check(TextPeek(32000) == 70 && TextPeek(32001) == 77, "copy at offsets, past row 50",
          TextPeek(32000));
    HeapFree(block, 4000);
    Check(HeapLargestFree() == free, "block given back", HeapLargestFree());
    // FFF0h is 65520 bytes, the largest multiple of a 16-byte paragraph that fits in 16 bits.
    HeapBlock big = HeapAllocate(0xFFF0);
    Check(big != 0, "a 64 KB block", big);
    HeapFree(big, 0xFFF0);
    Check(HeapLargestFree() / 16 < 0xA000, "largest free block in paragraphs below A000h");
}

void CheckVideo() {
    const uint8_t rows[] = {50, 43, 28, 25};
    for (uint8_t r : rows) {
        SetTextMode(r);
        Check(BiosTextRows() == r && BiosVideoMode() == 3, "text mode rows", BiosTextRows());
        // A VGA BIOS may not give every row count asked for (SeaBIOS's
        // gives 50 for 43): the console lays out for what it got.
        Check(ScreenRows() == BiosTextRows() && GetConsoleWindow().bottom == BiosTextRows(),
              "console rows as the BIOS gave them", ScreenRows());
    }
    // Back from a graphic mode, as the graphic screens return.
    SetTextMode(43);
    // Takes the count actually in use, not 43: where the BIOS gave 50, mode 13h must lead back to
    // 50.
    uint8_t asked = ScreenRows();
    BiosSetVideoMode(0x13);
    SetTextMode(asked);
    Check(ScreenRows() == BiosTextRows() && ScreenRows() == asked,
          "console rows after mode 13h as before it", ScreenRows());
    BiosSetCursorPosition(5, 7);
    uint8_t column = 0, row = 0;
    BiosGetCursorPosition(column, row);
    Check(column == 5 && row == 7, "cursor position set and read", column << 8 | row);
    VideoPoke(0xFFFF, 0x5A);
    // 004Fh is the VESA answer for a function that is supported and succeeded.
    Check(VesaSetMode(0x101) == 0x004F, "VESA mode 101h");
    VideoPoke(100, 0x3C);
    Check(VideoPeek(100) == 0x3C, "graphics window written and read", VideoPeek(100));
    // A marker on the first byte past the fill: FFFDh + 6 wraps to 3, so offsets FFFDh to FFFFh
    // and 0 to 2 change and 3 must not.
    VideoPoke(3, 0x11);
    VideoFill(0xFFFD, 6, 0x77); // three bytes to the window's end, three from its start
    Check(VideoPeek(0xFFFD) == 0x77 && VideoPeek(0xFFFF) == 0x77 && VideoPeek(0) == 0x77 &&
              VideoPeek(2) == 0x77 && VideoPeek(3) == 0x11,
          "graphics window filled across its end", VideoPeek(3));
    Check(VesaSetBank(4) == 0x004F, "VESA bank 4");
    // Two DAC entries, 200 and 201, of three components each. The values stay below 64 because a
    // component has six bits by default.
    const uint8_t colours[6] = {1, 2, 3, 60, 61, 62};
    uint8_t back[6] = {};
    // Port 3C8h sets the entry for writing, 3C7h the one for reading; the DAC moves on by itself
    // after every third byte.
    PortOut(0x3C8, 200);
    PortOutBlock(0x3C9, colours, 6);
    PortOut(0x3C7, 200);
    PortInBlock(0x3C9, back, 6);
    Check(memcmp(back, colours, 6) == 0, "DAC entries written and read as blocks", back[5]);
    BiosSetTextMode(25);
}

void CheckDosAndMscdex() {
    char tail[128];
    uint8_t length = CommandTail(tail);
    // Twelve bytes are compared for a length of 11, so the closing zero is checked as well.
    Check(length == 11 && memcmp(tail, " alpha /B:7", 12) == 0, "command tail", length);
    // Some shells give 7Fh for a long line; the tail still ends at its CR.
    FarPoke(dosPspSegment, 0x80, 0x7F);
    length = CommandTail(tail);
    // The real length goes back into the PSP before the result is judged.
    FarPoke(dosPspSegment, 0x80, 11);
    Check(length == 11 && memcmp(tail, " alpha /B:7", 12) == 0, "command tail ends at the CR",
          length);
    int local = 0;
    Check(FarAddressOf(&local) >> 16 == DataSegment(), "far address of a local",
          FarAddressOf(&local));
    TimeOfDay t = DosGetTime();
    Check(t.hour < 24 && t.minute < 60 && t.second < 60 && t.hundredths < 100, "time of day",
          t.hour);
    // AX = 1500h returns the number of CD-ROM drives in BX and the first one in CX, counted from A
    // = 0, so D: is 3. A second CD-ROM drive would fail this check.
    MultiplexRegisters r = {0x1500, 0, 0, 0};
    MultiplexCall(r, nullptr);
    Check(r.bx == 1 && r.cx == 3, "MSCDEX reports drive D:", r.bx << 16 | r.cx);
    static uint8_t letters[26];
    r = MultiplexRegisters{0x150D, 0, 0, 0};
    MultiplexCall(r, letters);
    Check(letters[0] == 3, "MSCDEX writes drive letters at ES:BX", letters[0]);
}

void CheckPortsAndSpeaker() {
    PortOut(0x224, 0x28);
    PortOut(0x225, 0xC3);
    PortOut(0x224, 0x28);
    Check(PortIn(0x225) == 0xC3, "mixer register written and read", PortIn(0x225));
    SpeakerOn(1000);
    // Bit 0 of port 61h is the gate of PIT channel 2, bit 1 the speaker data; the tone needs both.
    Check((PortIn(0x61) & 3) == 3, "speaker on: gate and data bits", PortIn(0x61));
    SpeakerOff();
    Check((PortIn(0x61) & 3) == 0, "speaker off", PortIn(0x61));
    DisableInterrupts();
    uint32_t flags;
    // Bit 9 of the flags (200h) is the interrupt flag. It is read between the two calls, and the
    // report is written only after interrupts are back on.
    asm volatile("pushfl\n\tpopl %0" : "=r"(flags));
    EnableInterrupts();
    Check((flags & 0x200) == 0, "interrupts disabled", flags);
}

// An interrupt handler that leaves ES and EBP changed, as some BIOSes do.
extern "C" void ClobberEsAndBp();
// AX is saved around the change of ES because the caller also checks that AX comes back. The
// 16-bit iretw matches the frame a real-mode INT pushes.
asm(".text\n"
    "ClobberEsAndBp:\n\t"
    "pushw %ax\n\t"
    "movw $0xB800, %ax\n\t"
    "movw %ax, %es\n\t"
    "popw %ax\n\t"
    "movl $0x12345678, %ebp\n\t"
    "iretw\n");

void CheckInterruptKeepsSegments() {
    const uint16_t vector = 0x66 * 4; // a user interrupt, free
    uint16_t oldOffset = FarPeekWord(0, vector), oldSegment = FarPeekWord(0, vector + 2);
    // Interrupts stay off while the vector is half old and half new, both here and when it is put
    // back.
    DisableInterrupts();
    FarPokeWord(0, vector, static_cast<uint16_t>(reinterpret_cast<uintptr_t>(&ClobberEsAndBp)));
    FarPokeWord(0, vector + 2, CodeSegment());
    EnableInterrupts();
    Registers r = Ax(0x1234);
    Interrupt<0x66>(r);
    uint16_t es;
    asm volatile("movw %%es, %0" : "=r"(es));
    DisableInterrupts();
    FarPokeWord(0, vector, oldOffset);
    FarPokeWord(0, vector + 2, oldSegment);
    EnableInterrupts();
    Check(es == DataSegment() && r.ax == 0x1234, "ES kept across a software interrupt", es);
}

void CheckRuntime() {
    char a[16] = "abcdefghijklmno";
    // Source and destination overlap in both moves. Copying upwards from the first byte would
    // repeat "ab" instead of giving "ababcdefghij"; the move down has the opposite danger.
    memmove(a + 2, a, 10);
    Check(memcmp(a, "ababcdefghijmno", 16) == 0, "memmove up");
    memmove(a, a + 2, 10);
    Check(memcmp(a, "abcdefghijijmno", 16) == 0, "memmove down");
    memset(a, 'z', 3);
    Check(memcmp(a, "zzz", 3) == 0 && memcmp(a, "zzy", 3) > 0 && memcmp(a, "zz{", 3) < 0,
          "memset and memcmp");
}

} // namespace

extern "C" [[noreturn]] void DosMain() {
    report = FileCreate("PLATEST.TXT");
    // Without a report no check could write its line, so the program ends at once with 255.
    if (report == NoFile)
        ProgramExit(255);
    CheckRuntime();
    CheckInterruptKeepsSegments();
    CheckDosAndMscdex();
    CheckPortsAndSpeaker();
    CheckHeap();
    CheckVideo();
    CheckDelay();
    CheckBreakStub();
    FileClose(report);
    ProgramExit(failures);
}
