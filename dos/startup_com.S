# Start-up of the .COM tools: one segment for code, data and stack. The
# stack moves to the end of BSS and the memory block is cut down to the
# program, so a tool can start another program (INT 21h 4Bh).
        .code16
        .section .text.startup_code, "ax"
        .globl  _start
_start:
        cld
        movw    $__bss_start, %di
        movw    $__bss_end, %cx
        subw    %di, %cx
        xorb    %al, %al
        rep stosb
        movl    $__stack_top, %esp
        movw    %cs, dosPspSegment
        movw    %cs, %cs:dosDataSegment
        movw    $__stack_top + 15, %bx
        shrw    $4, %bx
        movb    $0x4A, %ah
        int     $0x21
        fninit
        calll   DosRunConstructors
        calll   DosMain
        movw    $0x4C00, %ax
        int     $0x21

        .globl  dosDataSegment
dosDataSegment:
        .word   0

        .data
        .globl  dosPspSegment
dosPspSegment:
        .word   0
