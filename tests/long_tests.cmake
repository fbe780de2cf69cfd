# Read by CTest once the suites' cases are discovered: the long cases get
# their usual seconds on GTK as their cost, so that a parallel run starts
# them first and does not end waiting for one it started last. (CTest keeps
# the costs it measures in the build folder; a fresh build has none.)
set(knob_long_tests
  "^KnobSoak\\." 180
  "^KnobMany\\.PartialRepaintsLeave" 55
  "^Ranges/RandomWalk\\." 40
  "^KnobArtScreen\\.BadInputLeavesAKnobThatTurns$" 23
  "^KnobInput\\.WheelTurnsByStepsAndFractionsAddUp$" 23
  "^KnobGesture\\.BeginAndEndPairUpThroughAFloodOfGestures$" 11
  "^KnobMany\\.EveryChangeFromCodeLeavesThePictureAWholeRepaintWould$" 11)
foreach(test IN LISTS knob_tests_TESTS)
  set(pairs ${knob_long_tests})
  while(pairs)
    list(POP_FRONT pairs pattern cost)
    if(test MATCHES "${pattern}")
      set_tests_properties("${test}" PROPERTIES COST ${cost})
      break()
    endif()
  endwhile()
endforeach()
