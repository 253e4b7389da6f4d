# Start-up of the MZ programs: code in its own segment, and read-only data,
# data, BSS and the stack in one 64 KB segment with DS = SS = ES (the
# compiled code takes every pointer, a pointer to a local included, as an
# offset in DS). The loader leaves ES = DS = the PSP.
        .code16
        .include "dos/asm_macros.inc"
        .section .text.startup_code, "ax"
        .globl  _start
_start:
        cli
        movw    %ss, %ax
        movw    %es, %bx
        movw    %ax, %ds
        movw    %ax, %es
        movzwl  %sp, %esp
        sti
        cld
        CLEAR_BSS
        movw    %bx, dosPspSegment
        movw    %ds, %cs:dosDataSegment
        # Keep the code and the 64 KB data segment, give the rest back so
        # the heap (INT 21h 48h) has it.
        movw    %ds, %ax
        addw    $0x1000, %ax
        subw    %bx, %ax
        movw    %ax, %bx
        movw    %ds, %dx
        movw    dosPspSegment, %ax
        movw    %ax, %es
        movb    $0x4A, %ah
        int     $0x21
        movw    %ds, %ax
        movw    %ax, %es
        RUN_PROGRAM
