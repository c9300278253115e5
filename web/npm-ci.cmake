# Fetches the packages of package-lock.json into NPM_DIR with `npm ci`, through the npm cache
# folder CACHE when one is given. OFFLINE reads that folder alone and never the network (the
# build given BRX_NPM_CACHE); without it the packages fetched are kept there for such a build
# (scripts/npm-cache.sh). Either way npm checks each package against the lock's integrity hash;
# an entry of the lock without a hash would go unchecked, so it is refused here.
#   cmake -DNPM=npm -DSOURCE=web -DNPM_DIR=build/web-npm [-DCACHE=folder [-DOFFLINE=ON]] -P npm-ci.cmake
file(READ ${SOURCE}/package-lock.json lock)
string(JSON packages GET "${lock}" packages)
string(JSON count LENGTH "${packages}")
math(EXPR last "${count} - 1")
foreach(index RANGE ${last})
  string(JSON name MEMBER "${packages}" ${index})
  if(name STREQUAL "")
    continue()
  endif()
  string(JSON integrity ERROR_VARIABLE missing GET "${packages}" "${name}" integrity)
  if(missing OR NOT integrity MATCHES "^sha512-")
    message(FATAL_ERROR "package-lock.json: ${name} no tiene un resumen sha512 (integrity) con que comprobarlo")
  endif()
endforeach()

# The folder is made here, not by the build tool: Makefiles enter a command's working directory
# before running it.
file(MAKE_DIRECTORY ${NPM_DIR})
file(COPY ${SOURCE}/package.json ${SOURCE}/package-lock.json DESTINATION ${NPM_DIR})
set(options ci --ignore-scripts --no-audit --no-fund --loglevel=error --logs-dir=${NPM_DIR}/logs)
if(OFFLINE AND NOT IS_DIRECTORY "${CACHE}")
  message(FATAL_ERROR "BRX_NPM_CACHE: no existe la carpeta ${CACHE}; llénala con: bash scripts/npm-cache.sh ${CACHE}")
endif()
if(CACHE)
  list(APPEND options --cache ${CACHE})
endif()
if(OFFLINE)
  list(APPEND options --offline)
endif()
execute_process(COMMAND ${CMAKE_COMMAND} -E env PUPPETEER_SKIP_DOWNLOAD=1 ${NPM} ${options}
                WORKING_DIRECTORY ${NPM_DIR} RESULT_VARIABLE status)
if(NOT status EQUAL 0)
  if(OFFLINE)
    message(FATAL_ERROR "npm ci no ha podido instalar los paquetes desde la caché ${CACHE}: falta alguno o no coincide "
                        "con package-lock.json. Vuelve a llenarla con: bash scripts/npm-cache.sh ${CACHE}")
  endif()
  message(FATAL_ERROR "npm ci ha fallado. Sin red, compila con -DBRX_NPM_CACHE=CARPETA (llenada antes con "
                      "scripts/npm-cache.sh) o sin el reproductor web: -DBRX_WITH_WEB=OFF")
endif()
