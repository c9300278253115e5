; Un proceso 1 que describe cada vez una localidad de varias líneas llena más de una pantalla
; antes de que el juego lo pare: la orden siguiente se lee entera.
/VOC
BUCLE 20 VERB
OTRO 21 VERB
PARA 22 VERB
MIRA 23 VERB
M 23 VERB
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
Detenido.
/OTX
/LTX
/0
Una sala de espejos.

Los espejos repiten la sala.

Y la repiten otra vez.
/CON
/OBJ
/PRO 0
BUCLE _
 LET 11 1
 DESC
OTRO _
 LET 12 1
 DONE
PARA _
 CLEAR 11
 CLEAR 12
 MESSAGE 0
 DONE
MIRA _
 DESC
/PRO 1
_ _
 NOTZERO 11
 DESC
/PRO 2
_ _
 NOTZERO 12
 DESC
