; expect: 24:S271: Error semantico: la direccion "SALTAR" tiene un numero mayor que 15.
/VOC
NORTE 0 NOUN
SUR 1 NOUN
COGER 20 VERB
LAMPARA 50 NOUN
ROJA 2 ADJECTIVE
SALTAR 16 VERB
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
/0 SALTAR 1
/OBJ
