# Read by ctest after the discovered tests. The longest tests, with about the seconds each takes,
# so that a parallel run starts them first and does not end waiting on one of them. After a run
# ctest keeps figures of its own; these serve a fresh build. A name no test has is passed over.
set(bedtime_long_tests
  "CommandLine.DrawingOnlyTheShotsSavesTheShotsOfEveryFrameDrawn" 20
  "LongRoad.EachReturnToTheMapInTheThirdWholeGameIsWithinTenMegabytesOfTheFirst" 15
  "CommandLine.RoadScriptPlaysHeadlessToItsEnd" 4
)
while(bedtime_long_tests)
  list(POP_FRONT bedtime_long_tests name seconds)
  set_tests_properties("${name}" PROPERTIES COST ${seconds})
endwhile()
