# Compiles, assembles and plays one test adventure: GAME (its source), WORK (a fresh folder),
# BIN (the folder of brxc, brxasm and brxtest), PASEO (the walkthrough; default: NAME.paseo
# beside the source), DEFAULT_LIBRARY (compile with the library beside brxc), OLDER_SOURCE (cut
# system messages 62 to 70 out of the copy: a source written before they existed). The listing
# must assemble without "ERROR" and without "Warning: label lookup"; the walkthrough must hold.
get_filename_component(name ${GAME} NAME_WE)
get_filename_component(dir ${GAME} DIRECTORY)
if(NOT PASEO)
  set(PASEO ${dir}/${name}.paseo)
endif()
file(MAKE_DIRECTORY ${WORK})
file(COPY ${GAME} DESTINATION ${WORK})
if(OLDER_SOURCE)
  file(READ ${WORK}/${name}.sce source)
  string(FIND "${source}" "\n/62\n" from)
  string(FIND "${source}" "\n/71\n" to)
  if(from EQUAL -1 OR to EQUAL -1)
    message(FATAL_ERROR "${GAME}: no system messages 62 to 70 to cut")
  endif()
  string(SUBSTRING "${source}" 0 ${from} before)
  string(SUBSTRING "${source}" ${to} -1 after)
  file(WRITE ${WORK}/${name}.sce "${before}${after}")
endif()

# brxc rewrites bxl/plugin.bxl at every run: tests that compile at the same time each get their
# own copy of the library, unless DEFAULT_LIBRARY asks for the one beside brxc.
if(NOT DEFAULT_LIBRARY)
  file(REMOVE_RECURSE ${WORK}/lib)
  file(COPY ${BIN}/bxl DESTINATION ${WORK}/lib PATTERN ".*" EXCLUDE)  # not the writer's temporaries
  set(ENV{BRXCLIBPATH} ${WORK}/lib)
else()
  unset(ENV{BRXCLIBPATH})
endif()

execute_process(COMMAND ${BIN}/brxc ${name}.sce WORKING_DIRECTORY ${WORK}
                RESULT_VARIABLE status OUTPUT_VARIABLE out ERROR_VARIABLE out)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "brxc ${name}.sce failed:\n${out}")
endif()

execute_process(COMMAND ${BIN}/brxasm -i ${name}.ula -o ${name}.ulx WORKING_DIRECTORY ${WORK}
                OUTPUT_VARIABLE out ERROR_VARIABLE out)
if(out MATCHES "ERROR|Warning: label lookup|Warning - " OR NOT EXISTS ${WORK}/${name}.ulx)
  message(FATAL_ERROR "brxasm ${name}.ula:\n${out}")
endif()

execute_process(COMMAND ${BIN}/brxtest ${name}.ulx ${PASEO} WORKING_DIRECTORY ${WORK}
                RESULT_VARIABLE status OUTPUT_VARIABLE out ERROR_VARIABLE out)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "walkthrough ${PASEO}:\n${out}")
endif()
