# The tables of the build files are lists of rows NAME=A=B; tavlin_row(ROW
# VAR...) sets each VAR to its field of ROW, in order.
function(tavlin_row row)
  string(REPLACE "=" ";" fields ${row})
  set(index 0)
  foreach(var ${ARGN})
    list(GET fields ${index} value)
    set(${var} ${value} PARENT_SCOPE)
    math(EXPR index "${index} + 1")
  endforeach()
endfunction()
