# Read by cpack before it makes each package (CPACK_PROJECT_CONFIG_FILE):
# what makes two builds of one commit give the same bytes, whoever makes them.
#
# Every time stamp in a package is the last commit's time (SOURCE_DATE_EPOCH,
# which cpack, strip and dpkg-deb follow; a builder may set it), or the
# release day where the source is not a git clone. A clone whose commit time
# cannot be read makes no package at all: one stamped with another time would
# not be the package its commit makes. Times are written in UTC: a ZIP stores
# local times.
if(DEFINED ENV{SOURCE_DATE_EPOCH})
  if(NOT "$ENV{SOURCE_DATE_EPOCH}" MATCHES "^[0-9]+$")
    message(FATAL_ERROR "SOURCE_DATE_EPOCH is '$ENV{SOURCE_DATE_EPOCH}', not a time in seconds since 1970: "
      "set it to the commit's time (git log -1 --format=%ct), or unset it to have it read from git")
  endif()
elseif(EXISTS ${CPACK_RUVELKA_SOURCE_DIR}/.git)
  execute_process(COMMAND git -C ${CPACK_RUVELKA_SOURCE_DIR} log -1 --format=%ct
    OUTPUT_VARIABLE epoch ERROR_VARIABLE why
    OUTPUT_STRIP_TRAILING_WHITESPACE ERROR_STRIP_TRAILING_WHITESPACE RESULT_VARIABLE failed)
  if(failed OR NOT epoch MATCHES "^[0-9]+$")
    message(FATAL_ERROR "No package made: git cannot give the last commit's time in ${CPACK_RUVELKA_SOURCE_DIR}, "
      "which every time stamp in the packages is:\n  ${why}\n"
      "Where the clone belongs to another user, let git read it "
      "(git config --global --add safe.directory ${CPACK_RUVELKA_SOURCE_DIR}), "
      "or give cpack the time yourself (SOURCE_DATE_EPOCH=$(git -c safe.directory=${CPACK_RUVELKA_SOURCE_DIR} "
      "-C ${CPACK_RUVELKA_SOURCE_DIR} log -1 --format=%ct) cpack).")
  endif()
  set(ENV{SOURCE_DATE_EPOCH} ${epoch})
else()
  set(ENV{SOURCE_DATE_EPOCH} ${CPACK_RUVELKA_RELEASE_EPOCH})
endif()
set(ENV{TZ} UTC0)
set(ENV{LC_ALL} C)
