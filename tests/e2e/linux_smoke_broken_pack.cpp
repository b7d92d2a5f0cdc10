// A pack image that must not load (wrong magic), in place of the real one: the
// program under test has to end in its fatal report.
asm(R"(
    .section .rodata
    .global zenthor_pack_start
    .global zenthor_pack_end
    .balign 16
zenthor_pack_start:
    .ascii "XCAP"
    .long 0
zenthor_pack_end:
    .byte 0
    .previous
)");
