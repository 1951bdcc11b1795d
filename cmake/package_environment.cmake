# Read by cpack before it makes each package (CPACK_PROJECT_CONFIG_FILE):
# what makes two builds of one commit give the same bytes, whoever makes them.
#
# Every time stamp in a package is the last commit's time (SOURCE_DATE_EPOCH,
# which cpack, strip and dpkg-deb follow; a builder may set it), or the
# release day where the source is not a git clone. Times are written in UTC:
# a ZIP stores local times.
if(NOT DEFINED ENV{SOURCE_DATE_EPOCH})
  execute_process(COMMAND git -C ${CPACK_RUVELKA_SOURCE_DIR} log -1 --format=%ct
    OUTPUT_VARIABLE epoch OUTPUT_STRIP_TRAILING_WHITESPACE ERROR_QUIET RESULT_VARIABLE failed)
  if(failed OR NOT epoch MATCHES "^[0-9]+$")
    # Said, since a clone git will not read (another user's) lands here too,
    # and its packages then differ from the ones its commit makes.
    message(STATUS "No commit time from git in ${CPACK_RUVELKA_SOURCE_DIR}: the packages' time is the release day")
    set(epoch ${CPACK_RUVELKA_RELEASE_EPOCH})
  endif()
  set(ENV{SOURCE_DATE_EPOCH} ${epoch})
endif()
set(ENV{TZ} UTC0)
set(ENV{LC_ALL} C)
