# A documentation file as Debian installs it, compressed with gzip -9n (no
# name, no time stamp, so that builds are reproducible).
#   cmake -DIN=changelog -DOUT=changelog.gz -P doc_file.cmake
# With TOOL, the input is the tool's --help made into a manual page:
#   cmake -DTOOL=path -DNAME=name -DSUMMARY=text -DVERSION=1.0 -DOUT=name.1.gz -P doc_file.cmake
# (-DEMULATOR=program runs the tool of a cross build.)
if(TOOL)
  execute_process(COMMAND ${EMULATOR} ${TOOL} --help OUTPUT_VARIABLE help RESULT_VARIABLE status)
  if(NOT status EQUAL 0)
    message(FATAL_ERROR "${TOOL} --help failed")
  endif()
  # Plain text for troff: backslashes and minus signs escaped, and no line
  # that starts as a request.
  string(REPLACE "\\" "\\e" help "${help}")
  string(REPLACE "-" "\\-" help "${help}")
  string(REGEX REPLACE "(^|\n)([.'])" "\\1\\\\&\\2" help "${help}")
  string(TOUPPER "${NAME}" title)
  string(REPLACE "-" "\\-" name "${NAME}")
  get_filename_component(page "${OUT}" NAME_WLE)
  set(IN ${CMAKE_CURRENT_BINARY_DIR}/${page})
  file(WRITE ${IN} ".TH ${title} 1 \"\" \"Daruriv ${VERSION}\" \"User Commands\"\n"
                   ".SH NAME\n${name} \\- ${SUMMARY}\n"
                   ".SH DESCRIPTION\n.nf\n${help}.fi\n")
endif()
execute_process(COMMAND gzip -9nc ${IN} OUTPUT_FILE ${OUT} RESULT_VARIABLE status)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "cannot compress ${IN}")
endif()
