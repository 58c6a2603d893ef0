# FallbackStubTable: do-nothing stand-ins for host entries the host lacks.
# Each returns 0 in EAX; the one at index i removes i 32-bit arguments, as the
# host function it stands in for would (index 0 also serves functions whose
# callers remove the arguments themselves).
#
# FloatFallbackStubTable: the same for host functions that return a double.
# Such a caller pops its result off the FPU stack, so these push 0.0 there: a
# caller that popped an empty register would read NaN and leave the FPU stack
# unbalanced.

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

FloatFallbackStub0:  fldz ; xorl %eax, %eax ; ret
FloatFallbackStub1:  fldz ; xorl %eax, %eax ; ret $4
FloatFallbackStub2:  fldz ; xorl %eax, %eax ; ret $8
FloatFallbackStub3:  fldz ; xorl %eax, %eax ; ret $12
FloatFallbackStub4:  fldz ; xorl %eax, %eax ; ret $16
FloatFallbackStub5:  fldz ; xorl %eax, %eax ; ret $20
FloatFallbackStub6:  fldz ; xorl %eax, %eax ; ret $24
FloatFallbackStub7:  fldz ; xorl %eax, %eax ; ret $28
FloatFallbackStub8:  fldz ; xorl %eax, %eax ; ret $32
FloatFallbackStub9:  fldz ; xorl %eax, %eax ; ret $36
FloatFallbackStub10: fldz ; xorl %eax, %eax ; ret $40
FloatFallbackStub11: fldz ; xorl %eax, %eax ; ret $44
FloatFallbackStub12: fldz ; xorl %eax, %eax ; ret $48
FloatFallbackStub13: fldz ; xorl %eax, %eax ; ret $52
FloatFallbackStub14: fldz ; xorl %eax, %eax ; ret $56

    .section .rdata,"dr"
    .p2align 2
    .globl _FallbackStubTable
_FallbackStubTable:
    .long FallbackStub0, FallbackStub1, FallbackStub2, FallbackStub3, FallbackStub4
    .long FallbackStub5, FallbackStub6, FallbackStub7, FallbackStub8, FallbackStub9
    .long FallbackStub10, FallbackStub11, FallbackStub12, FallbackStub13, FallbackStub14

    .globl _FloatFallbackStubTable
_FloatFallbackStubTable:
    .long FloatFallbackStub0, FloatFallbackStub1, FloatFallbackStub2, FloatFallbackStub3
    .long FloatFallbackStub4, FloatFallbackStub5, FloatFallbackStub6, FloatFallbackStub7
    .long FloatFallbackStub8, FloatFallbackStub9, FloatFallbackStub10, FloatFallbackStub11
    .long FloatFallbackStub12, FloatFallbackStub13, FloatFallbackStub14
