# Run by cpack on the files it is about to pack (CPACK_PRE_BUILD_SCRIPTS):
# the same modes whatever the umask of the build and of the clone it builds
# (cpack gives every file and archive the time SOURCE_DATE_EPOCH).
execute_process(COMMAND chmod -R u=rwX,go=rX ${CPACK_TEMPORARY_DIRECTORY} COMMAND_ERROR_IS_FATAL ANY)
# cpack's strip leaves the compiler's notes (.comment, .note) in a Linux
# program, which dh_strip takes out of Debian's own.
if(CPACK_RUVELKA_ELF_STRIP)
  file(GLOB_RECURSE files LIST_DIRECTORIES false ${CPACK_TEMPORARY_DIRECTORY}/*)
  foreach(f ${files})
    file(READ ${f} magic LIMIT 4 HEX)
    if(magic STREQUAL "7f454c46")
      execute_process(COMMAND ${CPACK_RUVELKA_ELF_STRIP} --remove-section=.comment --remove-section=.note ${f}
        COMMAND_ERROR_IS_FATAL ANY)
    endif()
  endforeach()
endif()
