# FallbackStubTable: do-nothing stand-ins for host entries the host lacks.
# Each returns 0 in EAX; the one at index i removes i 32-bit arguments, as the
# host function it stands in for would (index 0 also serves functions whose
# callers remove the arguments themselves).

    .text
    .p2align 4
FallbackStub0:  xorl %eax, %eax ; ret
FallbackStub1:  xorl %eax, %eax ; ret $4
FallbackStub2:  xorl %eax, %eax ; ret $8
FallbackStub3:  xorl %eax, %eax ; ret $12
FallbackStub4:  xorl %eax, %eax ; ret $16
FallbackStub5:  xorl %eax, %eax ; ret $20
FallbackStub6:  xorl %eax, %eax ; ret $24
FallbackStub7:  xorl %eax, %eax ; ret $28
FallbackStub8:  xorl %eax, %eax ; ret $32
FallbackStub9:  xorl %eax, %eax ; ret $36
FallbackStub10: xorl %eax, %eax ; ret $40
FallbackStub11: xorl %eax, %eax ; ret $44
FallbackStub12: xorl %eax, %eax ; ret $48
FallbackStub13: xorl %eax, %eax ; ret $52
FallbackStub14: xorl %eax, %eax ; ret $56

    .section .rdata,"dr"
    .p2align 2
    .globl _FallbackStubTable
_FallbackStubTable:
    .long FallbackStub0, FallbackStub1, FallbackStub2, FallbackStub3, FallbackStub4
    .long FallbackStub5, FallbackStub6, FallbackStub7, FallbackStub8, FallbackStub9
    .long FallbackStub10, FallbackStub11, FallbackStub12, FallbackStub13, FallbackStub14
