; A system message Hola\n at position 0, and a plug-in condact.
/VOC
/STX
/0
Hola\n
/60
Fin.
/MTX
/OTX
/0
A.
/LTX
/0
Sala.
/1
Otra.
/CON
/OBJ
/PRO 0
_ _
 PONER 0 1
