# Run by cpack on the .deb it made (CPACK_POST_BUILD_SCRIPTS): packed again by
# dpkg-deb, which writes its archive members with fixed modes, where cpack's
# follow the umask of whoever builds. The files, their modes and the control
# data are cpack's. Where dpkg-deb fails, cpack's own .deb goes too: it is not
# the package the sources make.
foreach(deb ${CPACK_PACKAGE_FILES})
  set(tree ${deb}.tree)
  file(REMOVE_RECURSE ${tree})
  execute_process(COMMAND dpkg-deb --raw-extract ${deb} ${tree} RESULT_VARIABLE failed)
  if(NOT failed)
    execute_process(COMMAND chmod -R u=rwX,go=rX ${tree} COMMAND_ERROR_IS_FATAL ANY)
    execute_process(COMMAND dpkg-deb --root-owner-group -Zgzip --build ${tree} ${deb}.new
      OUTPUT_QUIET RESULT_VARIABLE failed)
  endif()
  file(REMOVE_RECURSE ${tree})
  if(failed)
    file(REMOVE ${deb} ${deb}.new)
    message(FATAL_ERROR "No package made: dpkg-deb could not pack ${deb} again")
  endif()
  file(RENAME ${deb}.new ${deb})
endforeach()
