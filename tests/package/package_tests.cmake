# The checks of the packages (label `package`) and of the browser page
# (label `web`): tests/package/*.py and *.sh, tests/web/*.mjs. The tools'
# bad command lines (tests/tools/) need nothing built: label `unit`.
find_package(Python3 REQUIRED COMPONENTS Interpreter)
set(PACKAGE_TESTS ${CMAKE_SOURCE_DIR}/tests/package)
add_test(NAME tools.bad-input
         COMMAND Python3::Interpreter ${CMAKE_SOURCE_DIR}/tests/tools/check_tool_inputs.py)
set_tests_properties(tools.bad-input PROPERTIES LABELS unit TIMEOUT 300)

if(TARGET tavlin AND TARGET demo)
  add_test(NAME package.man-pages
           COMMAND Python3::Interpreter ${PACKAGE_TESTS}/check_man_pages.py
                   --tavlin $<TARGET_FILE:tavlin> --demo $<TARGET_FILE:demo>
                   --man-dir ${TAVLIN_MAN_DIR})
  add_test(NAME package.install-tree
           COMMAND Python3::Interpreter ${PACKAGE_TESTS}/check_install_tree.py
                   --build ${CMAKE_BINARY_DIR} --work ${CMAKE_BINARY_DIR}/package-checks/install)
  add_test(NAME package.deb
           COMMAND Python3::Interpreter ${PACKAGE_TESTS}/check_deb.py
                   --version ${PROJECT_VERSION} --work ${CMAKE_BINARY_DIR}/package-checks/deb)
  add_test(NAME package.completion
           COMMAND bash ${PACKAGE_TESTS}/check_completion.sh $<TARGET_FILE:tavlin>
                   $<TARGET_FILE:demo>)
  set_tests_properties(package.man-pages package.install-tree package.deb package.completion
                       PROPERTIES LABELS package TIMEOUT 900)
  # The README's pictures, made again from real runs (tools/make-pictures).
  add_test(NAME package.pictures
           COMMAND Python3::Interpreter ${PACKAGE_TESTS}/check_pictures.py
                   --tavlin $<TARGET_FILE:tavlin> --demo $<TARGET_FILE:demo>
                   --work ${CMAKE_BINARY_DIR}/package-checks/pictures)
  set_tests_properties(package.pictures PROPERTIES LABELS package TIMEOUT 300)
  # The programs alone build without GoogleTest.
  add_test(NAME package.plain-build
           COMMAND Python3::Interpreter ${PACKAGE_TESTS}/check_plain_build.py
                   --work ${CMAKE_BINARY_DIR}/package-checks/plain-build)
  set_tests_properties(package.plain-build PROPERTIES LABELS package TIMEOUT 300)
endif()
if(TARGET dos_images)
  add_test(NAME package.dos-zip
           COMMAND Python3::Interpreter ${PACKAGE_TESTS}/check_dos_zip.py
                   --version ${PROJECT_VERSION} --dos-dir ${DOS_BUILD}
                   --work ${CMAKE_BINARY_DIR}/package-checks/dos-zip)
  add_test(NAME package.run-dosbox
           COMMAND Python3::Interpreter ${PACKAGE_TESTS}/check_run_dosbox.py
                   --dos-dir ${DOS_BUILD} --work ${CMAKE_BINARY_DIR}/package-checks/run-dosbox)
  set_tests_properties(package.dos-zip package.run-dosbox PROPERTIES LABELS package TIMEOUT 300)
  if(TARGET tavlin AND TARGET demo AND TARGET e2e_key_steps)
    add_test(NAME web.page
             COMMAND Python3::Interpreter ${CMAKE_SOURCE_DIR}/tests/web/check_page.py
                     --tavlin $<TARGET_FILE:tavlin> --demo $<TARGET_FILE:demo>
                     --dos-dir ${DOS_BUILD} --key-steps $<TARGET_FILE:e2e_key_steps>
                     --work ${CMAKE_BINARY_DIR}/package-checks/web)
    set_tests_properties(web.page PROPERTIES LABELS web TIMEOUT 600)
  endif()
endif()
# The simulated PC's page (WebAssembly): scenarios, sound, microphone, state.
if(TARGET tavlin AND TARGET demo)
  add_test(NAME web.sim-page
           COMMAND Python3::Interpreter ${CMAKE_SOURCE_DIR}/tests/web/check_sim_page.py
                   --tavlin $<TARGET_FILE:tavlin> --demo $<TARGET_FILE:demo>
                   --work ${CMAKE_BINARY_DIR}/package-checks/sim-page
                   --objects ${CMAKE_BINARY_DIR}/web-objects)
  set_tests_properties(web.sim-page PROPERTIES LABELS web TIMEOUT 900)
endif()
