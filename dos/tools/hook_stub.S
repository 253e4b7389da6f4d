# KEYFEED's interrupt entries and its call of the program (INT 21h 4Bh).
#
# INT 16h: every call goes to FeederKeyboardCall (on the tool's own stack and
# data segment), which may put a scripted key into the BIOS buffer, and then
# on to the BIOS. INT 21h: function 4Ch (the program ends) first goes to
# FeederProgramEnds. While one of them runs, calls pass straight through.
        .code16
        .include "dos/asm_macros.inc"
        .text

        .globl  FeederInt16Entry
FeederInt16Entry:
        cmpb    $0, %cs:feederActive
        jne     1f
        ENTER_HANDLER feederActive, savedSs, savedEsp, hookStackTop
        calll   FeederKeyboardCall
        LEAVE_HANDLER feederActive, savedSs, savedEsp
1:      ljmpw   *%cs:oldInt16

        .globl  FeederInt21Entry
FeederInt21Entry:
        cmpb    $0x4C, %ah
        jne     1f
        cmpb    $0, %cs:feederActive
        jne     1f
        ENTER_HANDLER feederActive, savedSs, savedEsp, hookStackTop
        calll   FeederProgramEnds
        LEAVE_HANDLER feederActive, savedSs, savedEsp
1:      ljmpw   *%cs:oldInt21

# uint16_t CallOldInt16(uint16_t ax, uint16_t cx, uint8_t* zero): the
# BIOS's INT 16h with AX and CX; answers AX and stores the zero flag.
        .globl  CallOldInt16
CallOldInt16:
        pushl   %ebx
        pushl   %ecx
        pushl   %ebp
        movl    %ecx, %ebx
        movl    %edx, %ecx
        pushfw
        lcallw  *%cs:oldInt16
        setz    (%ebx)
        popl    %ebp
        popl    %ecx
        popl    %ebx
        movzwl  %ax, %eax
        retl

# uint16_t DosExec(const char* path, void* parameterBlock): INT 21h 4B00h;
# answers 0, or the DOS error code.
        .globl  DosExec
DosExec:
        pushal
        pushw   %ds
        pushw   %es
        movl    %esp, %cs:execEsp
        movl    %edx, %ebx
        movl    %eax, %edx
        movw    $0x4B00, %ax
        int     $0x21
        jc      1f
        xorw    %ax, %ax
1:      cli
        movw    %cs:dosDataSegment, %bx
        movw    %bx, %ss
        movl    %cs:execEsp, %esp
        sti
        popw    %es
        popw    %ds
        movw    %ax, %cs:execResult
        popal
        movzwl  %cs:execResult, %eax
        retl

        .globl  oldInt16, oldInt21, feederActive
oldInt16:
        .long   0
oldInt21:
        .long   0
savedEsp:
        .long   0
execEsp:
        .long   0
savedSs:
        .word   0
execResult:
        .word   0
feederActive:
        .byte   0

        .bss
        .balign 4
        .space  2048
hookStackTop:
