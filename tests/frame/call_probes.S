# Call probes for the binding tests: a caller that sets every general register
# to known values before it calls an entry, host functions that record what
# they receive, and a caller for functions that return a double. The test
# program exports the probes by ordinal (call_probes.def), so that HostModule
# can point at the program itself.
#
# Register files are eight cells: eax, ecx, edx, ebx, esp, ebp, esi, edi.

    .data
    .p2align 2
    .globl  _CallerRegisters
_CallerRegisters:       .space 32       # what the caller loads (its esp cell unused)
    .globl  _CallerRegistersAfter
_CallerRegistersAfter:  .space 32       # what the caller found when the call returned
    .globl  _CallerEspAtCall
_CallerEspAtCall:       .long 0         # esp just before the call, both arguments pushed
    .globl  _ProbeRegisters
_ProbeRegisters:        .space 32       # what the probe found at its first instruction
    .globl  _ProbeStack
_ProbeStack:            .space 12       # return address and the two arguments it found
    .globl  _ProbeCalls
_ProbeCalls:            .long 0
CallTarget:             .long 0
CallerSavedEsp:         .long 0

    .text

# void __cdecl CallWithKnownRegisters(const void *function)
# Calls function with the arguments 0xA11CE001, 0xA11CE002 and every register
# but esp loaded from CallerRegisters. Whatever the callee removes, the stack
# is put back from CallerSavedEsp afterwards.
    .globl  _CallWithKnownRegisters
    .p2align 4
_CallWithKnownRegisters:
    pushl   %ebp                        # callee-saved under cdecl
    pushl   %ebx
    pushl   %esi
    pushl   %edi
    movl    20(%esp), %eax              # function
    movl    %eax, CallTarget
    movl    %esp, CallerSavedEsp
    pushl   $0xA11CE002                 # second argument
    pushl   $0xA11CE001                 # first argument
    movl    %esp, _CallerEspAtCall
    movl    _CallerRegisters+0, %eax
    movl    _CallerRegisters+4, %ecx
    movl    _CallerRegisters+8, %edx
    movl    _CallerRegisters+12, %ebx
    movl    _CallerRegisters+20, %ebp
    movl    _CallerRegisters+24, %esi
    movl    _CallerRegisters+28, %edi
    call    *CallTarget
    .globl  _CallerReturnAddress
_CallerReturnAddress:
    movl    %eax, _CallerRegistersAfter+0
    movl    %ecx, _CallerRegistersAfter+4
    movl    %edx, _CallerRegistersAfter+8
    movl    %ebx, _CallerRegistersAfter+12
    movl    %esp, _CallerRegistersAfter+16
    movl    %ebp, _CallerRegistersAfter+20
    movl    %esi, _CallerRegistersAfter+24
    movl    %edi, _CallerRegistersAfter+28
    movl    CallerSavedEsp, %esp        # whatever the callee removed
    popl    %edi
    popl    %esi
    popl    %ebx
    popl    %ebp
    ret

# Records every register, the return address and two arguments, counts the
# call, and returns 0x600DF00D in eax; ecx, edx and the callee-saved registers
# stay as they came.
.macro record_registers
    movl    %eax, _ProbeRegisters+0
    movl    %ecx, _ProbeRegisters+4
    movl    %edx, _ProbeRegisters+8
    movl    %ebx, _ProbeRegisters+12
    movl    %esp, _ProbeRegisters+16
    movl    %ebp, _ProbeRegisters+20
    movl    %esi, _ProbeRegisters+24
    movl    %edi, _ProbeRegisters+28
    movl    (%esp), %eax                # return address
    movl    %eax, _ProbeStack+0
    movl    4(%esp), %eax               # first argument
    movl    %eax, _ProbeStack+4
    movl    8(%esp), %eax               # second argument
    movl    %eax, _ProbeStack+8
    incl    _ProbeCalls
    movl    $0x600DF00D, %eax
.endm

# In the place of a __stdcall host function with two 32-bit arguments.
    .globl  _StdcallProbe@8
    .p2align 4
_StdcallProbe@8:
    record_registers
    ret     $8

# In the place of a __cdecl host function: the caller removes the arguments.
    .globl  _CdeclProbe
    .p2align 4
_CdeclProbe:
    record_registers
    ret

# double __cdecl CallReturningDouble(const void *function, int32_t count, int32_t *bytesRemoved)
# Calls a __stdcall function that returns a double, with count zero arguments,
# and stores how many argument bytes it removed. Its result stays on the FPU
# stack as this function's own.
    .globl  _CallReturningDouble
    .p2align 4
_CallReturningDouble:
    pushl   %ebp
    movl    %esp, %ebp
    pushl   %ebx                        # holds esp across the call
    movl    12(%ebp), %ecx              # count
1:  testl   %ecx, %ecx
    jle     2f
    pushl   $0
    decl    %ecx
    jmp     1b
2:  movl    %esp, %ebx
    call    *8(%ebp)
    movl    %esp, %ecx
    subl    %ebx, %ecx                  # what the callee's ret removed
    movl    16(%ebp), %edx
    movl    %ecx, (%edx)
    leal    -4(%ebp), %esp
    popl    %ebx
    popl    %ebp
    ret
