; expect: 4:S010: Error semantico: el tipo de palabra no es valido.
/VOC
COGER 20
VERBO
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
