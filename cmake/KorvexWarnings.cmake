# Every first-party target gets the same strict warning set. Warnings become errors only where the
# project asks for it (KORVEX_WERROR, which the test command turns on), never in a packager's or
# user's build with a compiler the project has not been tried with.
option(KORVEX_WERROR "Treat compiler warnings as errors (the project's test build)" OFF)

function(korvex_warnings target)
  target_compile_options(${target} PRIVATE -Wall -Wextra $<$<BOOL:${KORVEX_WERROR}>:-Werror>
                                           -Wpedantic -Wshadow -Wnon-virtual-dtor -Wold-style-cast
                                           -Wcast-align -Woverloaded-virtual -Wnull-dereference)
endfunction()
