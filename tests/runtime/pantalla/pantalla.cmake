# Builds one game (SOURCE, with the pictures of PICTURES or "-") as the editor does, plays
# COMMANDS in emglken's Glulxe through RemGlk (NODE, EMGLKEN) and compares the screen it makes
# byte for byte with EXPECTED: the spacing of paragraphs and prompts and the graphics window,
# which brxtest's glulxe cannot show. WORK: a fresh folder; BIN: the tools.
file(REMOVE_RECURSE ${WORK})
file(MAKE_DIRECTORY ${WORK})
file(COPY ${BIN}/bxl DESTINATION ${WORK}/lib PATTERN ".*" EXCLUDE)  # not the writer's temporaries
set(ENV{BRXCLIBPATH} ${WORK}/lib)
execute_process(COMMAND bash ${EXAMPLE} ${BIN} ${SOURCE} ${PICTURES} ${WORK}/juego
                RESULT_VARIABLE status OUTPUT_VARIABLE story ERROR_VARIABLE out
                OUTPUT_STRIP_TRAILING_WHITESPACE)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "build-example.sh ${SOURCE}:\n${out}")
endif()
# RemGlk's runner knows a story by its extension.
string(REGEX REPLACE "\\.blb$" ".gblorb" game ${story})
if(NOT game STREQUAL story)
  file(COPY_FILE ${story} ${game})
endif()
execute_process(COMMAND ${NODE} ${CMAKE_CURRENT_LIST_DIR}/pantalla.cjs ${EMGLKEN} ${game} ${COMMANDS}
                WORKING_DIRECTORY ${WORK} TIMEOUT 120
                RESULT_VARIABLE status OUTPUT_FILE ${WORK}/pantalla.txt ERROR_VARIABLE out)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "pantalla.cjs ${game}:\n${out}")
endif()
execute_process(COMMAND ${CMAKE_COMMAND} -E compare_files ${EXPECTED} ${WORK}/pantalla.txt
                RESULT_VARIABLE status)
if(NOT status EQUAL 0)
  file(READ ${WORK}/pantalla.txt seen)
  message(FATAL_ERROR "${EXPECTED} differs from the screen:\n${seen}")
endif()
