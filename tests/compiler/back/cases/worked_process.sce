; Processes 0 to 4, no interrupt process; process 1 holds two entries.
/VOC
COGER 20 VERB
/STX
/0
Hola.
/60
Fin.
/MTX
/OTX
/0
A.
/1
B.
/2
C.
/3
D.
/LTX
/0
Una sala.
/CON
/OBJ
/PRO 0
/PRO 1
COGER _
 PRESENT 3
 GET 3
 DONE
_ _
 PLUS 30 @5
 PROCESS 4
