# Puts the built mission maps into the game folder's Campaign/: they are ours and are refreshed on every
# build. campaign.dat holds the player's times and is left to the first-campaign install, which never
# writes over one.
file(GLOB maps LIST_DIRECTORIES false "${FROM}/*")
file(MAKE_DIRECTORY "${GAME}/Campaign")
foreach(m ${maps})
  get_filename_component(name "${m}" NAME)
  if(NOT name STREQUAL "campaign.dat")
    file(COPY "${m}" DESTINATION "${GAME}/Campaign")
  endif()
endforeach()
