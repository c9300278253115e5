# The checked-in templates (DIR) are what brx_rtgen (GEN) makes of the runtime sources (SRC, with
# the parts the build made from the shared tables in MORE) as copies for the repository:
# a hand edit of a pasted file, or a source change whose files were not regenerated, fails here.
file(REMOVE_RECURSE ${WORK})
execute_process(COMMAND ${GEN} --copia-del-repositorio ${SRC} ${WORK} ${MORE} RESULT_VARIABLE status OUTPUT_VARIABLE out ERROR_VARIABLE out)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "brx_rtgen failed:\n${out}")
endif()
file(GLOB generated RELATIVE ${WORK} ${WORK}/*)
file(GLOB checked_in RELATIVE ${DIR} ${DIR}/*.bxl ${DIR}/*.plu)
list(SORT generated)
list(SORT checked_in)
if(NOT generated STREQUAL checked_in)
  message(FATAL_ERROR "generated files: ${generated}\nchecked in: ${checked_in}")
endif()
foreach(name ${generated})
  execute_process(COMMAND ${CMAKE_COMMAND} -E compare_files ${WORK}/${name} ${DIR}/${name}
                  RESULT_VARIABLE differ)
  if(differ)
    message(FATAL_ERROR "runtime/bxl/${name} is not what runtime/src makes of it: regenerate with "
                        "build/bin/brx_rtgen --copia-del-repositorio runtime/src runtime/bxl build/runtime/generado")
  endif()
endforeach()
