# Start-up of the .COM tools: one segment for code, data and stack. The
# stack moves to the end of BSS and the memory block is cut down to the
# program, so a tool can start another program (INT 21h 4Bh).
        .code16
        .include "dos/asm_macros.inc"
        .section .text.startup_code, "ax"
        .globl  _start
_start:
        cld
        CLEAR_BSS
        movl    $__stack_top, %esp
        movw    %cs, dosPspSegment
        movw    %cs, %cs:dosDataSegment
        movw    $__stack_top + 15, %bx
        shrw    $4, %bx
        movb    $0x4A, %ah
        int     $0x21
        RUN_PROGRAM
