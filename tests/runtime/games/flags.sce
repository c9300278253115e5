; Flags y aritmética: asignaciones, comparaciones con signo, flags indirectos, azar, RAMSAVE.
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
SUMAR 40 VERB
RESTAR 41 VERB
COMPARAR 42 VERB
AZAR 43 VERB
GUARDAR 44 VERB
CARGAR 45 VERB
MAL 46 VERB
TURNOS 47 VERB
PUNTOS 48 VERB
LIMITES 49 VERB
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
igual
/1
distinto
/2
mayor
/3
menor
/4
cero
/5
no cero
/6
mismo
/7
otro
/8
dentro
/9
fuera
/OTX
/0
una moneda
/LTX
/0
Una sala de cálculo.
/CON
/0
/OBJ
/0 0 1 _ _
/PRO 0
SUMAR _
 LET 100 2147483647
 PLUS 100 1
 PRINT 100
 NEWLINE
 LET 101 5
 MINUS 101 12
 PRINT 101
 NEWLINE
 LET 102 7
 ADD 101 102
 PRINT 102
 NEWLINE
 SUB 102 101
 PRINT 101
 NEWLINE
 COPYFF 101 103
 PRINT 103
 NEWLINE
 SET 104
 PRINT 104
 NEWLINE
 CLEAR 104
 PRINT 104
 NEWLINE
 LET 105 104
 PLUS @105 9
 PRINT 104
 NEWLINE
 PLUS 30 25
 DONE
COMPARAR _
 LET 110 0
 MINUS 110 3
 LET 112 1
 MINUS 112 4
 LET 113 3
 EQ 113 3
 MESSAGE 0
COMPARAR _
 NOTEQ 110 3
 MESSAGE 1
COMPARAR _
 GT 113 2
 MESSAGE 2
COMPARAR _
 LT 110 0
 MESSAGE 3
COMPARAR _
 ZERO 111
 MESSAGE 4
COMPARAR _
 NOTZERO 110
 MESSAGE 5
COMPARAR _
 SAME 110 112
 MESSAGE 6
COMPARAR _
 NOTSAME 110 111
 MESSAGE 7
COMPARAR _
 LE 110 0
 LE 113 3
 GE 113 3
 GE 113 2
 MESSAGE 8
COMPARAR _
 GT 110 0
 MESSAGE 9
COMPARAR _
 GE 110 0
 MESSAGE 9
COMPARAR _
 LT 113 3
 MESSAGE 9
COMPARAR _
 DONE
AZAR _
 LET 120 0
 RANDOM 121
 LT 121 1
 LET 120 1
AZAR _
 GT 121 100
 LET 120 1
AZAR _
 CHANCE 99
 CHANCE 1
 CHANCE 1
 CHANCE 1
 CHANCE 1
 CHANCE 1
 LET 120 1
AZAR _
 PRINT 120
 NEWLINE
 DONE
GUARDAR _
 LET 130 11
 LET 131 22
 LET 200 33
 RAMSAVE
 LET 130 0
 LET 131 0
 LET 200 0
 PLACE 0 CARRIED
 DONE
CARGAR _
 RAMLOAD 131
 PRINT 130
 NEWLINE
 PRINT 131
 NEWLINE
 PRINT 200
 NEWLINE
 PRINT 1
 NEWLINE
 DONE
MAL _
 LET 140 300
 SAME 142 @140
 MESSAGE 6
MAL _
 PLUS @140 1
 ADD @140 142
 SUB 142 @140
 COPYFF @140 142
 PLACE 0 CARRIED
 COPYFO @140 0
 COPYOF 0 142
 PRINT 142
 NEWLINE
 PLACE 0 0
 LET 141 99
 GOTO @141
 MESSAGE @141
 SYSMESS @141
 GET @141
 DONE
TURNOS _
 TURNS
 DONE
PUNTOS _
 SCORE
 DONE
LIMITES _
 ABILITY 7 77
 PRINT 37
 NEWLINE
 PRINT 52
 NEWLINE
 DONE
/PRO 1
/PRO 2
