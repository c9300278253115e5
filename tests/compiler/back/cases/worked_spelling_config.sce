; The spell-check example (two system messages) and three settings.
/CTL _
$WINDOWBORDERS=On
$GRAPHIC_POSITION=west
$TYPEWRITER_3=on
/VOC
/STX
/0
Hola.\nAdiós.
/60
Fin.
/MTX
/OTX
/0
A.
/LTX
/0
Sala.
/CON
/OBJ
