; expect: 4:L110: Error sintactico: se esperaba una palabra.
/VOC
COGER 20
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
