# Builds the fixture's TARGET with REACH in a fresh copy under WORK. With
# EXPECT empty the build must pass; otherwise it must fail with a message
# that matches EXPECT, and fail again when built once more.
file(REMOVE_RECURSE ${WORK})
file(COPY ${FIXTURE}/ DESTINATION ${WORK}/src)
if(REACH STREQUAL "symlink")
  file(CREATE_LINK ../graph/Graph.h ${WORK}/src/app/processing/Bridge.h SYMBOLIC)
endif()
execute_process(
  COMMAND ${CMAKE_COMMAND} -S ${WORK}/src -B ${WORK}/build -G Ninja -DCMAKE_MAKE_PROGRAM=${MAKE}
          -DCMAKE_CXX_COMPILER=${CXX} -DCHECK_LAYERS=${CHECK_LAYERS} -DREACH=${REACH}
  RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE out)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "The fixture did not configure:\n${out}")
endif()
foreach(round 1 2)
  execute_process(COMMAND ${CMAKE_COMMAND} --build ${WORK}/build --target ${TARGET}
                  RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE out)
  if(EXPECT STREQUAL "")
    if(NOT rc EQUAL 0)
      message(FATAL_ERROR "The fixture without a reach did not build:\n${out}")
    endif()
    break()
  endif()
  if(rc EQUAL 0)
    message(FATAL_ERROR "Build ${round} of ${TARGET} passed with the reach '${REACH}':\n${out}")
  endif()
  if(NOT out MATCHES "${EXPECT}")
    message(FATAL_ERROR "Build ${round} failed without the expected message\n  ${EXPECT}\n${out}")
  endif()
endforeach()
