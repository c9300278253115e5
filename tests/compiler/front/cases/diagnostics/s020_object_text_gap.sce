; expect: 19:S020: Error semantico: texto no consecutivo.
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
/3
C
/LTX
/0
Una sala.
/1
Otra sala.
/CON
/OBJ
