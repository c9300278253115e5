; expect: 3:L180: Error sintactico: numero demasiado grande (maximo 2147483647).
/VOC
COGER 2147483648 VERB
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
