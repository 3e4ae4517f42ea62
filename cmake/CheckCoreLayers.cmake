# Fails when a folder below ROOT includes ("folder/File.h") a folder that is not below it in the
# stack of layers declared here, or when a folder is missing from the stack.
#
# The core's layers, from the bottom. Each folder may include its own files and those of the
# layers listed above its line; folders sharing a line are one layer and do not include each other.
set(core_layers
    "base"
    "Serial net"
    "filters"
    "model"
    "programs dataview"
    "link"
    "session")

# Layer number of every declared folder.
set(level 0)
foreach(layer ${core_layers})
  string(REPLACE " " ";" folders "${layer}")
  foreach(folder ${folders})
    set(layer_of_${folder} ${level})
  endforeach()
  math(EXPR level "${level} + 1")
endforeach()

set(offences "")
file(GLOB_RECURSE files RELATIVE ${ROOT} ${ROOT}/*.h ${ROOT}/*.cpp)
list(SORT files)
foreach(file ${files})
  string(REGEX MATCH "^[^/]+/" home "${file}")
  string(REPLACE "/" "" home "${home}")
  if(NOT DEFINED layer_of_${home})
    list(APPEND offences "${file}: folder '${home}' is not in the declared layers")
    continue()
  endif()
  file(STRINGS ${ROOT}/${file} includes REGEX "^[ \t]*#[ \t]*include[ \t]*\"[^\"/]+/")
  foreach(line ${includes})
    string(REGEX REPLACE "^[ \t]*#[ \t]*include[ \t]*\"([^\"]+)\".*$" "\\1" path "${line}")
    string(REGEX REPLACE "/.*$" "" target "${path}")
    if(target STREQUAL home)
      continue()
    endif()
    if(NOT DEFINED layer_of_${target})
      if(IS_DIRECTORY ${ROOT}/${target})
        list(APPEND offences
             "${file}: #include \"${path}\" reaches folder '${target}', not in the layers")
      endif()
    elseif(NOT layer_of_${target} LESS layer_of_${home})
      list(APPEND offences
           "${file}: #include \"${path}\" reaches from '${home}' to '${target}', not below it")
    endif()
  endforeach()
endforeach()

if(offences)
  foreach(offence ${offences})
    message(NOTICE "${offence}")
  endforeach()
  list(JOIN core_layers " | " order)
  list(LENGTH offences count)
  message(FATAL_ERROR "${count} include(s) break the core's layers (bottom first: ${order})")
endif()
