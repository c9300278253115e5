; A DOALL 12 in entry 7 of process 3, a RESTART in process 3.
/VOC
/STX
/0
Hola.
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
/2
/3
/4
/5
/6
/7
/8
/9
/10
/11
/12
Sala doce.
/CON
/OBJ
/PRO 0
/PRO 1
/PRO 2
/PRO 3
_ _
 TIMEOUT
_ _
 TIMEOUT
_ _
 TIMEOUT
_ _
 TIMEOUT
_ _
 TIMEOUT
_ _
 TIMEOUT
_ _
 TIMEOUT
_ _
 DOALL 12
_ _
 RESTART
