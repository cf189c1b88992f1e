# Run by CPack on the package's staged files: Debian keeps a game's program in /usr/games, not /usr/bin (lintian
# calls a games package without it an error). `make install` keeps bin/ like any other program.
file(GLOB staged LIST_DIRECTORIES true "${CPACK_TEMPORARY_INSTALL_DIRECTORY}" "${CPACK_TEMPORARY_INSTALL_DIRECTORY}/*")
foreach(root ${staged})
  if(EXISTS "${root}/usr/bin/vovudid")
    file(MAKE_DIRECTORY "${root}/usr/games")
    file(RENAME "${root}/usr/bin/vovudid" "${root}/usr/games/vovudid")
    file(REMOVE_RECURSE "${root}/usr/bin")
  endif()
endforeach()
