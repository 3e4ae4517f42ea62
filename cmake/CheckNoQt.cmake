# Fails when any file below ROOT includes a Qt header.
file(GLOB_RECURSE files ${ROOT}/*.h ${ROOT}/*.cpp)
foreach(f ${files})
  file(STRINGS ${f} hits REGEX "^[ \t]*#[ \t]*include[ \t]*[<\"]Q[A-Za-z]*[>/]")
  if(hits)
    message(FATAL_ERROR "${f} includes Qt: ${hits}")
  endif()
endforeach()
