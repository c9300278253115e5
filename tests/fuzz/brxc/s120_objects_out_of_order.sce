; expect: 29:S120: Error semantico: numero de objeto no valido u orden incorrecto.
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
A
/1
B
/2
C
/LTX
/0
Una sala.
/1
Otra sala.
/CON
/OBJ
/0 1 1 _ _
/2 1 1 _ _
