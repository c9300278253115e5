; Movimiento y luz: salidas, oscuridad, contadores de los flags 2-10, fuentes de luz, MOVE, SETEXIT.
/VOC
NORTE 0 NOUN
N 0 NOUN
SUR 1 NOUN
S 1 NOUN
ESTE 2 NOUN
E 2 NOUN
OESTE 3 NOUN
O 3 NOUN
ARRIBA 8 NOUN
SUBE 8 VERB
COGER 20 VERB
COGE 20 VERB
DEJAR 21 VERB
DEJA 21 VERB
MIRAR 22 VERB
MIRA 22 VERB
M 22 VERB
INVENTARIO 23 VERB
I 23 VERB
ENCENDER 24 VERB
ENCIENDE 24 VERB
APAGAR 25 VERB
APAGA 25 VERB
IR 26 VERB
VE 26 VERB
LAMPARA 20 NOUN
LÁMPARA 20 NOUN
FAROL 20 NOUN
LLAVE 21 NOUN
HOGUERA 22 NOUN
SOL 23 NOUN
CONTADORES 27 VERB
CAVAR 28 VERB
TAPAR 29 VERB
TODO 30 NOUN
LO 40 PRONOUN
LA 41 PRONOUN
Y 2 CONJUNCTION
LUEGO 3 CONJUNCTION
HACIA 5 PREPOSITION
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
La lámpara está encendida.
/1
La lámpara está apagada.
/2
Hay una llave en el suelo.
/OTX
/0
una lámpara de aceite
/1
una llave
/2
una hoguera
/3
el sol
/LTX
/0
Estás en la entrada de una cueva. Al norte se abre la oscuridad.
/1
Estás en una cueva húmeda. La salida queda al sur; al este hay un pasadizo.
/2
Un pasadizo estrecho que sube hacia el este.
/3
La cima de una colina, bañada por el sol.
/CON
/0 NORTE 1 N 1
/1 SUR 0 ESTE 2
/2 OESTE 1 ARRIBA 3 SUBE 3
/3
/OBJ
/0 0 1 LAMPARA _ 00000000000000000000000000000000
/1 2 1 LLAVE _
/2 0 50 HOGUERA _ 10000000000000000000000000000000
/3 3 50 SOL _ 10000000000000000000000000000000
/PRO 0
COGER _
 AUTOG
 DONE
DEJAR _
 AUTOD
 DONE
MIRAR _
 DESC
INVENTARIO _
 INVEN
ENCENDER LAMPARA
 PRESENT 0
 OSET 0 0
 MESSAGE 0
 DONE
APAGAR LAMPARA
 PRESENT 0
 OCLEAR 0 0
 MESSAGE 1
 DONE
IR _
 LET 33 @34
 MOVE 38
 DESC
CAVAR _
 SETEXIT 3 2
 SETEXIT 16 2
 SETEXIT 3 99
 OK
TAPAR _
 SETEXIT 3 0
 OK
CONTADORES _
 PRINT 2
 NEWLINE
 PRINT 3
 NEWLINE
 PRINT 4
 NEWLINE
 PRINT 5
 NEWLINE
 PRINT 9
 NEWLINE
 PRINT 10
 NEWLINE
 PRINT 31
 NEWLINE
 DONE
/PRO 1
_ _
 ZERO 12
 SET 0
 SET 12
 LET 2 100
 LET 3 100
 LET 4 100
 LET 5 100
 LET 9 100
 LET 10 100
_ _
 ISLIGHT
 LISTOBJ
/PRO 2
