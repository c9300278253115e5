; expect: 8:L060: Error sintactico: se esperaba /stx.
/VOC
NORTE 0 NOUN
SUR 1 NOUN
COGER 20 VERB
LAMPARA 50 NOUN
ROJA 2 ADJECTIVE
/MTX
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
