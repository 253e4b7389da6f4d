# INT 1Bh entry: saves every register, switches to the program's data
# segment and a stack of its own (the interrupted code may be on any stack),
# calls the handler and returns from the interrupt. A Ctrl+Break that comes
# while the handler still runs is dropped.
        .code16
        .include "dos/asm_macros.inc"
        .text
        .globl  DosBreakStub
DosBreakStub:
        cmpb    $0, %cs:active
        jne     1f
        ENTER_HANDLER active, savedSs, savedEsp, breakStackTop
        calll   *%cs:dosBreakHandler
        LEAVE_HANDLER active, savedSs, savedEsp
1:      iretw

# INT 23h (Ctrl+C, which DOS acts on in its own calls when BREAK is on):
# ignored, so DOS never ends the program behind its back with the INT 1Bh
# vector still pointing here. DOS puts INT 23h back itself at the exit.
        .globl  DosIgnoreCtrlC
DosIgnoreCtrlC:
        iretw

# void DosSetBreakHandler(BreakHandler handler): the handler lives in the
# code segment, out of reach of C++ (which writes through DS).
        .globl  DosSetBreakHandler
DosSetBreakHandler:
        movl    %eax, %cs:dosBreakHandler
        retl

dosBreakHandler:
        .long   0
savedEsp:
        .long   0
savedSs:
        .word   0
active:
        .byte   0

        .bss
        .balign 4
        .space  1024
breakStackTop:
