; expect: 5:V010: Error de vocabulario: palabra duplicada.
/VOC
COGER 20 VERB
COGER 21
NOUN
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
