; A small game the checker finds nothing in. Each ";@SLOT" line is where a case puts its lines.
/VOC
NORTE       0  NOUN
N           0  NOUN
SUR         1  NOUN
S           1  NOUN
COGER      20  VERB
MIRAR      21  VERB
ABRIR      22  VERB
LAMPARA    50  NOUN
PUERTA     51  NOUN
;@VOC
/STX
/0
Esta oscuro.
/60
Fin.
/MTX
/0
La puerta esta cerrada.
;@MTX
/OTX
/0
una lampara
;@OTX
/LTX
/0
El jardin.
/1
La casa.
;@LTX
/CON
/0
NORTE 1
/1
SUR 0
;@CON
/OBJ
/0 0 1 LAMPARA _
;@OBJ
/PRO 0
;@PRO0
ABRIR PUERTA
 AT 0
 ZERO 11
 MESSAGE 0
 DONE
ABRIR PUERTA
 AT 0
 SET 11
 DONE
COGER LAMPARA
 GET 0
 DONE
_ _
 LT 33 14
 NOTDONE
;@END0
/PRO 1
/PRO 2
;@PROS
