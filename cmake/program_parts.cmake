# The program code's libraries (console_lib, tavlin_lib, demo_lib), one
# folder each; the host tree and the DOS tree both add them here, after
# setting their own compiler flags. palette/ comes last: it adds to the
# libraries of mixer/ and demo/. Their objects go under program/ (a folder
# named demo would take the place of the program demo at the tree's top).
foreach(part console mixer demo palette)
  add_subdirectory(${CMAKE_CURRENT_LIST_DIR}/../${part} ${CMAKE_BINARY_DIR}/program/${part})
endforeach()
