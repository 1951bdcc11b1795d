# A game file that includes HEADER (under platform/) does not compile: its
# include path has no such file. The header must be in the source tree, or
# there is nothing hidden to check.
#   cmake -DSOURCE=dir -DBUILD=dir -DTARGET=name -DHEADER=platform/... -P hides.cmake
if(NOT EXISTS ${SOURCE}/${HEADER})
  message(FATAL_ERROR "${HEADER} is not in the source tree: no header to hide")
endif()
execute_process(COMMAND ${CMAKE_COMMAND} --build ${BUILD} --target ${TARGET}
  RESULT_VARIABLE status OUTPUT_VARIABLE out ERROR_VARIABLE out)
if(status EQUAL 0)
  message(FATAL_ERROR "a game file that includes ${HEADER} compiles")
endif()
string(FIND "${out}" "${HEADER}: No such file" found)
if(found EQUAL -1)
  message(FATAL_ERROR "the build failed, but not for want of ${HEADER}:\n${out}")
endif()
message(STATUS "${HEADER} is out of reach")
