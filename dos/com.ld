/* .COM tools: everything in one segment from 100h. */
OUTPUT_FORMAT(binary)
ENTRY(_start)

STACK_SIZE = 0x1000;

SECTIONS
{
    . = 0x100;
    .text : {
        *(.text.startup_code)
        *(.text .text.*)
    }
    .data : {
        *(.rodata .rodata.*)
        . = ALIGN(4);
        __init_array_start = .;
        KEEP(*(SORT(.init_array.*)))
        KEEP(*(.init_array))
        __init_array_end = .;
        *(.data .data.*)
    }
    .bss (NOLOAD) : {
        __bss_start = .;
        *(.bss .bss.*)
        *(COMMON)
        __bss_end = .;
    }
    __stack_top = ALIGN(__bss_end + STACK_SIZE, 16);

    ASSERT(__stack_top <= 0xFFF0, "tool does not fit one 64 KB segment")

    /DISCARD/ : {
        *(.eh_frame*) *(.comment) *(.note*) *(.gnu*) *(.fini_array*) *(.dtors*)
    }
}
