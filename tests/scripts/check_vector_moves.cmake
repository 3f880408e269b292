# Checks that the Windows DLL makes no aligned 32-byte vector move to or from
# memory: the stack there is only 16-byte aligned, so such a move of a spill
# faults on half of the calls, and the AVX2 kernel must not have one. The DLL
# must hold AVX2 code at all, or the check would prove nothing.
# Called with -DMODULE=<file> -DOBJDUMP=<objdump>
include(${CMAKE_CURRENT_LIST_DIR}/disassemble.cmake)
disassemble(dump)
string(REGEX MATCHALL "[^\n]*%ymm[^\n]*" wide "${dump}")
list(LENGTH wide count)
if(count EQUAL 0)
  message(FATAL_ERROR "${MODULE} has no AVX2 code")
endif()
foreach(line ${wide})
  if(line MATCHES "vmov(aps|apd|dqa|dqa32|dqa64|ntps|ntdq) .*\\(")
    message(FATAL_ERROR "${MODULE} has an aligned 32-byte move through memory:\n${line}")
  endif()
endforeach()
message(STATUS "${count} instructions on 32-byte registers, no aligned move through memory")
