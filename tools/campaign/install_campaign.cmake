# Puts the built campaign into the game folder: the mission maps are ours and are refreshed on every build;
# campaign.dat holds the player's times, so it is only written where the game folder has none yet.
file(GLOB maps LIST_DIRECTORIES false "${FROM}/*")
file(MAKE_DIRECTORY "${GAME}/Campaign")
foreach(m ${maps})
  get_filename_component(name "${m}" NAME)
  if(NOT name STREQUAL "campaign.dat")
    file(COPY "${m}" DESTINATION "${GAME}/Campaign")
  endif()
endforeach()
if(NOT EXISTS "${GAME}/campaign.dat")
  file(COPY "${FROM}/campaign.dat" DESTINATION "${GAME}")
endif()
