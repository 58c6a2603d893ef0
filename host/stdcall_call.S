# int32_t __cdecl CallStdcallChecked(const void *function, const uint32_t *arguments,
#                                    int32_t count, int32_t *bytesRemoved)
#
# Calls function as __stdcall with count 32-bit arguments and stores how many
# argument bytes it removed, so that the host can tell a callee of the wrong
# convention. The stack is put back from the frame, whatever the callee left.
#
# When StandinFpuCallMode is not 0, the callee runs under that x87 control
# word, with the status flags cleared: the host's own environment is kept in
# StandinFpuBeforeCall, what the callee left is stored in StandinFpuAfterCall
# (FNSTENV's 28 bytes each), the host's own environment comes back, and
# StandinCheckFpuAfterCall judges what the callee left.
#
#   after the pushes:   esp -> argument 0 ... argument count-1
#                              saved edi, esi, ebx   (ebp - 12 .. ebp - 4)
#                       ebp -> saved ebp, return address, function (+8),
#                              arguments (+12), count (+16), bytesRemoved (+20)

    .text
    .globl  _CallStdcallChecked
    .p2align 4
_CallStdcallChecked:
    pushl   %ebp
    movl    %esp, %ebp
    pushl   %ebx                    # callee-saved; holds esp across the call
    pushl   %esi
    pushl   %edi
    movl    16(%ebp), %ecx          # count
    movl    12(%ebp), %esi          # arguments
1:  testl   %ecx, %ecx              # push the last argument first
    jle     2f
    decl    %ecx
    pushl   (%esi,%ecx,4)
    jmp     1b
2:  movl    %esp, %ebx              # esp with every argument in place
    cmpl    $0, _StandinFpuCallMode
    je      3f
    fnstenv _StandinFpuBeforeCall   # the host's own mode, put back below
    fnclex                          # no flag pending when the callee starts
    fldcw   _StandinFpuCallMode     # its low 16 bits: the mode under test
3:  call    *8(%ebp)
    movl    %eax, %edi              # the result, kept across the check
    movl    %esp, %ecx
    subl    %ebx, %ecx              # what the callee's ret removed
    movl    20(%ebp), %edx
    movl    %ecx, (%edx)
    cmpl    $0, _StandinFpuCallMode
    je      4f
    fnstenv _StandinFpuAfterCall    # waits for nothing: a pending flag stays a record
    fldenv  _StandinFpuBeforeCall
    call    _StandinCheckFpuAfterCall
4:  movl    %edi, %eax
    leal    -12(%ebp), %esp         # back to the saved registers
    popl    %edi
    popl    %esi
    popl    %ebx
    popl    %ebp
    ret                             # result in eax
