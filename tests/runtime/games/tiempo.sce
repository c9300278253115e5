; Tiempo: TIME y el mensaje 35, la condición TIMEOUT, el proceso de interrupción con su reloj.
/VOC
NORTE 0 NOUN
N 0 NOUN
SUR 1 NOUN
S 1 NOUN
ESTE 2 NOUN
E 2 NOUN
OESTE 3 NOUN
O 3 NOUN
COGER 20 VERB
COGE 20 VERB
DEJAR 21 VERB
DEJA 21 VERB
MIRAR 22 VERB
MIRA 22 VERB
INVENTARIO 23 VERB
I 23 VERB
PONER 24 VERB
PON 24 VERB
QUITAR 25 VERB
QUITA 25 VERB
METER 26 VERB
METE 26 VERB
SACAR 27 VERB
SACA 27 VERB
EXAMINAR 28 VERB
EXAMINA 28 VERB
X 28 VERB
TODO 50 NOUN
LO 60 PRONOUN
LA 61 PRONOUN
LOS 62 PRONOUN
LAS 63 PRONOUN
Y 2 CONJUNCTION
LUEGO 3 CONJUNCTION
EN 10 PREPOSITION
DE 11 PREPOSITION
DEL 11 PREPOSITION
PRISA 40 VERB
REPITE 44 VERB
CALMA 41 VERB
CAMPANA 42 VERB
ALARMA 43 VERB
FINAL 45 VERB
/STX
/0
Está demasiado oscuro para ver nada.

/1
También hay 
/2
¿Y ahora?
/3
¿Qué haces?
/4
¿Qué más?
/5
Dime.
/6
No entiendo lo que dices.

/7
No puedes ir por ahí.

/8
No puedes hacer eso.

/9
Llevas 
/10
 (puesto)
/11
nada en absoluto.

/12
¿Seguro que quieres dejarlo? 
/13
¿Quieres jugar otra vez? 
/14
Adiós.

/15
Vale.

/16
Pulsa una tecla.

/17
Has jugado 
/18
 turno
/19
s
/20
.

/21
Tu puntuación es 
/22
 puntos.

/23
No llevas eso puesto.

/24
Tienes las manos llenas.

/25
Ya tienes _.

/26
Eso no está aquí.

/27
No puedes llevar más cosas.

/28
No tienes _.

/29
Ya llevas puesto _.

/30
S
/31
N
/32
Más...
/33
>
/34
/35
El tiempo pasa.

/36
Ahora tienes _.

/37
Te pones _.

/38
Te quitas _.

/39
Dejas _.

/40
No puedes ponerte _.

/41
No puedes quitarte _.

/42
Tienes las manos demasiado llenas para quitarte _.

/43
_ pesa demasiado.

/44
Metes _ en 
/45
_ no está en 
/46
, 
/47
 y 
/48
.
/49
No tienes _.

/50
No llevas puesto _.

/51
.

/52
Eso no está en 
/53
nada.

/54
No hay fichero o se ha cancelado.

/55
No es una partida guardada de esta aventura.

/56
Error de entrada o salida: no se ha guardado.

/57
/58
/59
/60
Nombre del fichero: 
/61
No hay nada que deshacer.

/MTX
/0
Te has quedado quieto.
/1
Suena una campana.
/OTX
/0
una moneda
/LTX
/0
Una torre con un reloj.
/CON
/0
/OBJ
/0 0 1 _ _
/PRO 0
_ _
 TIMEOUT
 MESSAGE 0
 DONE
PRISA _
 TIME 1 0
 OK
REPITE _
 TIME 1 1
 OK
CALMA _
 TIME 0 0
 OK
CAMPANA _
 LET 102 1
 LET 103 0
 OK
ALARMA _
 LET 104 1
 OK
FINAL _
 LET 105 1
 OK
/PRO 1
/PRO 2
/PRO INTERRUPT 3
_ _
 EQ 105 1
 CLEAR 105
 PAUSE 5
 END
_ _
 EQ 104 1
 CLEAR 104
 DESC
_ _
 EQ 102 1
 PLUS 103 1
 EQ 103 2
 MESSAGE 1
 CLEAR 102
