; expect: 28:S230: Error semantico: solo un proceso puede ser de interrupcion.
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
/LTX
/0
Una sala.
/1
Otra sala.
/CON
/OBJ
/PRO 0
/PRO 1
/PRO 2
/PRO INTERRUPT 3
/PRO INTERRUPT 4
