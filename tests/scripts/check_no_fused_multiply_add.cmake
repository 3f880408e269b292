# Checks that a binary of a 64-bit ARM build has no fused multiply-add (or
# subtract): each product is rounded before it is added, as in the loop of
# record, and the x86 builds. It must hold NEON float arithmetic at all, or the
# check would prove nothing of the NEON kernel.
# Called with -DMODULE=<file> -DOBJDUMP=<objdump> [-DLANES=ON]
include(${CMAKE_CURRENT_LIST_DIR}/disassemble.cmake)
disassemble(dump)
string(REGEX MATCHALL "[^\n]*\t(fmla|fmls|fmadd|fmsub|fnmadd|fnmsub|bfmlal[bt]?)\t[^\n]*" fused "${dump}")
if(fused)
  list(JOIN fused "\n" lines)
  message(FATAL_ERROR "${MODULE} has fused multiply-adds:\n${lines}")
endif()
string(REGEX MATCHALL "\tfmul\tv[0-9]+\\.4s" lanes "${dump}")
list(LENGTH lanes count)
if(LANES AND count EQUAL 0)
  message(FATAL_ERROR "${MODULE} has no NEON multiplication of four floats")
endif()
message(STATUS "${MODULE}: no fused multiply-add; ${count} NEON multiplications of four floats")
