# NOFPU's INT 7 entry: a coprocessor instruction on a PC without one. The
# program is not resumed: the trap reports the instruction's CS:IP (from the
# interrupt's frame) and ends the program through DOS.
        .code16
        .text
        .globl  NofpuTrap
NofpuTrap:
        movw    %cs, %ax
        movw    %ax, %ds
        movb    $0x87, %al
        outb    %al, $0xE9
        popw    %ax                     # IP
        movw    $trapIp, %di
        callw   hexWord
        popw    %ax                     # CS
        movw    $trapCs, %di
        callw   hexWord
        movb    $0x09, %ah
        movw    $trapMessage, %dx
        int     $0x21
        movw    $0x4C07, %ax
        int     $0x21

# AX as four hex digits at DS:DI.
hexWord:
        movw    $4, %cx
1:      rolw    $4, %ax
        movb    %al, %bl
        andb    $0x0F, %bl
        addb    $'0', %bl
        cmpb    $'9', %bl
        jbe     2f
        addb    $7, %bl
2:      movb    %bl, (%di)
        incw    %di
        loop    1b
        retw

        .data
trapMessage:
        .ascii  "NOFPU: coprocessor instruction at "
trapCs:
        .ascii  "0000:"
trapIp:
        .ascii  "0000, no coprocessor here: program ended (exit code 7)\r\n$"
