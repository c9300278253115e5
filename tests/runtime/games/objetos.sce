; Objetos y contenedores: coger, dejar, ponerse, quitarse, meter y sacar, pesos, listas, inventario.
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
LLAVE 30 NOUN
CAJA 31 NOUN
COFRE 31 NOUN
GUANTES 32 NOUN
MONEDAS 33 NOUN
PIEDRA 34 NOUN
YUNQUE 35 NOUN
ESPADA 36 NOUN
GUARDIA 37 NOUN
LAMPARA 38 NOUN
ROJA 2 ADJECTIVE
AZUL 3 ADJECTIVE
PESAR 40 VERB
PESA 40 VERB
TIRAR 41 VERB
TIRA 41 VERB
MODO 42 VERB
FROTAR 43 VERB
FROTA 43 VERB
CAMBIAR 44 VERB
CAMBIA 44 VERB
DONDE 45 VERB
REINICIAR 46 VERB
CONTAR 47 VERB
LIMITAR 48 VERB
LIBERAR 49 VERB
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
Fuera de la caja.
/1
Dentro de la caja.
/OTX
/0
una llave roja
/1
un yunque
/2
unos guantes
/3
unas monedas.
/4
una piedra
/5
una caja
/6
la espada del rey
/7
un guardia
/8
una llave azul
/LTX
/0
Un almacén lleno de trastos.
/1
Una celda vacía.
/2
/3
/4
/5
(dentro de la caja)
/CON
/0 N 1
/1 S 0
/OBJ
/0 0 1 LLAVE ROJA
/1 0 20 YUNQUE _
/2 0 1 GUANTES _ 01000000000000000000000000000000
/3 1 1 MONEDAS _ 00000000000000000000000000000000
/4 0 3 PIEDRA _
/5 0 2 CAJA _ 00100000000000000000000000000000
/6 _ 2 ESPADA _
/7 0 0 GUARDIA _ 00010000000000000000000000000000
/8 1 1 LLAVE AZUL
/PRO 0
COGER _
 AUTOG
 DONE
DEJAR _
 AUTOD
 DONE
PONER _
 AUTOW
 DONE
QUITAR _
 AUTOR
 DONE
METER _
 AUTOP 5
 DONE
SACAR _
 AUTOT 5
 DONE
INVENTARIO _
 INVEN
MIRAR _
 DESC
PESAR _
 WEIGHT 100
 PRINT 100
 NEWLINE
 WHATO
 WEIGH 5 101
 PRINT 101
 NEWLINE
 DONE
TIRAR _
 DROPALL
 PRINT 1
 NEWLINE
 DONE
MODO _
 MODE 1
 DONE
FROTAR LLAVE
 CREATE 6
 DESTROY 0
 LISTAT 255
 LISTAT 252
 LISTNPC HERE
 DONE
CAMBIAR _
 SWAP 4 6
 PLACE 2 CARRIED
 COPYOF 4 102
 PRINT 102
 NEWLINE
 COPYOO 5 7
 ISAT 7 HERE
 COPYFO 102 3
 WHATO
 PUTO 253
 MESSAGE 0
 DONE
DONDE _
 ISAT 8 HERE
 MESSAGE 1
 DONE
DONDE _
 ISAT 8 CARRIED
 ISNOTAT 8 HERE
 CARRIED 8
 NOTCARR 0
 NOTWORN 8
 ISAT 2 0
 PRESENT 8
 ABSENT 4
 COPYOF 8 100
 PRINT 100
 NEWLINE
 DONE
LIMITAR _
 ABILITY 4 7
 DONE
LIBERAR _
 ABILITY 4 10
 DONE
REINICIAR _
 RESET 1
CONTAR _
 PRINT 1
 NEWLINE
 PRINT 37
 NEWLINE
 PRINT 52
 NEWLINE
 DONE
/PRO 1
_ _
 LISTOBJ
/PRO 2
