; expect: 4:L120: Error sintactico: se esperaba un numero.
/VOC
COGER
VERB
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
