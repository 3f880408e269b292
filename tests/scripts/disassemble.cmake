# disassemble(variable): the disassembly of MODULE by OBJDUMP, one instruction
# a line, for the checks of a binary's instructions.
function(disassemble variable)
  execute_process(COMMAND ${OBJDUMP} -d --no-show-raw-insn ${MODULE}
    OUTPUT_VARIABLE dump RESULT_VARIABLE rc)
  if(NOT rc EQUAL 0)
    message(FATAL_ERROR "objdump failed on ${MODULE}")
  endif()
  set(${variable} "${dump}" PARENT_SCOPE)
endfunction()
