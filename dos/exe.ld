/* MZ .EXE: a 32-byte header written here, the code segment (linked at 0,
   CS = load segment), then the data segment (linked at 0 as well, SS = DS
   = ES), whose BSS and stack the header's minimum allocation covers up to
   the full 64 KB. */
OUTPUT_FORMAT(binary)
ENTRY(_start)

STACK_SIZE = 0x2000;

SECTIONS
{
    .header 0 : AT(0) {
        SHORT(0x5A4D)
        SHORT(__file_size % 512)
        SHORT((__file_size + 511) / 512)
        SHORT(0)                        /* relocation entries */
        SHORT(2)                        /* header paragraphs */
        SHORT(__min_paragraphs)
        SHORT(__min_paragraphs)         /* keep DOS memory free for the heap */
        SHORT(__code_size / 16)         /* SS, relative to the load segment */
        SHORT(0xFFFE)                   /* SP */
        SHORT(0)                        /* checksum */
        SHORT(_start)                   /* IP */
        SHORT(0)                        /* CS */
        SHORT(0x1C)                     /* relocation table */
        SHORT(0)                        /* overlay */
        LONG(0)
    }

    .text 0 : AT(0x20) {
        *(.text.startup_code)
        *(.text .text.*)
        . = ALIGN(16);
    }
    __code_size = SIZEOF(.text);

    .data 0 : AT(0x20 + __code_size) {
        *(.rodata .rodata.*)
        . = ALIGN(4);
        __init_array_start = .;
        KEEP(*(SORT(.init_array.*)))
        KEEP(*(.init_array))
        __init_array_end = .;
        *(.data .data.*)
        . = ALIGN(16);
    }
    __data_file_size = SIZEOF(.data);

    .bss (NOLOAD) : {
        __bss_start = .;
        *(.bss .bss.*)
        *(COMMON)
        __bss_end = .;
    }

    __file_size = 0x20 + __code_size + __data_file_size;
    __min_paragraphs = (0x10000 - __data_file_size) / 16;

    ASSERT(__code_size <= 0x10000, "code does not fit its 64 KB segment")
    ASSERT(__bss_end + STACK_SIZE <= 0x10000, "data, BSS and stack do not fit 64 KB")

    /DISCARD/ : {
        *(.eh_frame*) *(.comment) *(.note*) *(.gnu*) *(.fini_array*) *(.dtors*)
    }
}
