; expect: 14:L030: Error sintactico: se esperaba /otx.
/VOC
NORTE 0 NOUN
SUR 1 NOUN
COGER 20 VERB
LAMPARA 50 NOUN
ROJA 2 ADJECTIVE
/STX
/0
Hola.
/60
Fin.
/MTX
/LTX
/0
Una sala.
/1
Otra sala.
/CON
/OBJ
