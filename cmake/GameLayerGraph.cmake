# Which game folders may see which: two stacks on a common base, with flow on top of both.
#
#                 flow
#               /      \
#         assets        device
#           |             |
#         puzzle       services
#           |             |
#         world        screens
#               \      /
#                 audio
#                   |
#               progress
#                   |
#                 common
#
# The puzzle stack (the rules and the level world) never sees the services stack (screens, ads,
# analytics, device services), nor the other way round: the rules raise signals and flow answers.
# Each layer names the layers it stands on; it sees its own headers and those of every layer below
# it along these edges. The order lists each layer after all it stands on.
# Read by cmake/GameLayers.cmake (the libraries and include roots) and by
# cmake/CheckLayerIncludes.cmake (the include check).
set(BURROWFIG_GAME_LAYERS common progress audio world puzzle assets screens services device flow)
set(BURROWFIG_LAYER_ON_common "")
set(BURROWFIG_LAYER_ON_progress common)
set(BURROWFIG_LAYER_ON_audio progress)
set(BURROWFIG_LAYER_ON_world audio)
set(BURROWFIG_LAYER_ON_puzzle world)
set(BURROWFIG_LAYER_ON_assets puzzle)
set(BURROWFIG_LAYER_ON_screens audio)
set(BURROWFIG_LAYER_ON_services screens)
set(BURROWFIG_LAYER_ON_device services)
set(BURROWFIG_LAYER_ON_flow assets device)

# BURROWFIG_LAYER_SEES_<layer>: the layer itself and every layer below it.
set(seen "")
foreach(layer ${BURROWFIG_GAME_LAYERS})
  set(BURROWFIG_LAYER_SEES_${layer} ${layer})
  foreach(on ${BURROWFIG_LAYER_ON_${layer}})
    if(NOT on IN_LIST seen)
      message(FATAL_ERROR "game/${layer} stands on ${on}, which is not listed before it in BURROWFIG_GAME_LAYERS")
    endif()
    list(APPEND BURROWFIG_LAYER_SEES_${layer} ${BURROWFIG_LAYER_SEES_${on}})
  endforeach()
  list(REMOVE_DUPLICATES BURROWFIG_LAYER_SEES_${layer})
  list(APPEND seen ${layer})
endforeach()
unset(seen)
