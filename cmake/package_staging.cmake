# Run by cpack on the files it is about to pack (CPACK_PRE_BUILD_SCRIPTS):
# the same modes whatever the umask of the build and of the clone it builds
# (cpack gives every file and archive the time SOURCE_DATE_EPOCH).
execute_process(COMMAND chmod -R u=rwX,go=rX ${CPACK_TEMPORARY_DIRECTORY} COMMAND_ERROR_IS_FATAL ANY)
