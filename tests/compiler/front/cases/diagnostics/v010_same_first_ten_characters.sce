; expect: 4:V010: Error de vocabulario: palabra duplicada.
/VOC
ABRIRPUERTA1 20 VERB
ABRIRPUERTA2 21 VERB
/STX
/0
Hola.
/60
Fin.
/MTX
/OTX
/0
Una lampara.
/LTX
/0
Una sala.
/1
Otra sala.
/CON
/OBJ
