; expect: 17:L040: Error sintactico: se esperaba /ltx.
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
/OTX
/0
Una lampara.
/CON
/OBJ
