; El analizador, segunda edición, sin init.lib: determinantes, palabras desconocidas y erratas,
; pronombres y enclíticos, adjetivos y "¿Cuál?", separadores y repetición, EXITS, el "@" de los
; mensajes. Los mensajes 62 a 71 son los nuevos; la prueba "clasico" los quita.
/VOC
NORTE 0 NOUN
N 0 NOUN
SUR 1 NOUN
S 1 NOUN
ESTE 2 NOUN
E 2 NOUN
OESTE 3 NOUN
O 3 NOUN
ARRIBA 4 NOUN
SUBIR 4 VERB
COGER 20 VERB
COGE 20 VERB
DEJAR 21 VERB
DEJA 21 VERB
EXAMINAR 22 VERB
EXAMINA 22 VERB
X 22 VERB
DAR 23 VERB
DA 23 VERB
PREGUNTAR 24 VERB
PREGUNTA 24 VERB
IR 25 VERB
VE 25 VERB
PONER 26 VERB
PON 26 VERB
PONGA 26 VERB
QUITAR 27 VERB
QUITA 27 VERB
MATAR 28 VERB
MATA 28 VERB
SALIDAS 29 VERB
GUARDAR 30 VERB
INVENTARIO 31 VERB
I 31 VERB
SACAR 32 VERB
SACA 32 VERB
MIRAR 33 VERB
MIRA 33 VERB
TRAZA 34 VERB
LLAVE 40 NOUN
LIBRO 41 NOUN
MONEDAS 42 NOUN
MONEDA 42 NOUN
COCINERA 43 NOUN
COCINERO 44 NOUN
MANZANAS 45 NOUN
LAMPARA 46 NOUN
CONCHA 47 NOUN
GUANTES 48 NOUN
ARENA 49 NOUN
DORADA 60 ADJECTIVE
PLATEADA 61 ADJECTIVE
ROJA 62 ADJECTIVE
A 70 PREPOSITION
CON 71 PREPOSITION
DE 72 PREPOSITION
DEL 72 PREPOSITION
POR 73 PREPOSITION
LO 80 PRONOUN
LA 80 PRONOUN
LOS 80 PRONOUN
LAS 80 PRONOUN
Y 2 CONJUNCTION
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

/62
No conozco la palabra «
/63
».

/64
¿Cuál, 
/65
 o 
/66
?
/67
No hay nada que repetir.

/68
Salidas: 
/69
No hay salidas visibles.

/70
Partida guardada.

/71
¿De dónde quieres sacar@?

/MTX
/1
Es un libro de recetas.
/2
La cocinera acepta las monedas.
/3
La cocinera te habla de las manzanas.
/4
¡Qué violencia!
/OTX
/0
una llave dorada
/1
una llave plateada
/2
una llave roja
/3
un libro
/4
unas monedas
/5
una cocinera
/6
unas manzanas
/7
una lámpara
/8
una concha dorada
/9
unos guantes
/10
arena
/LTX
/0
Una cocina con una escalera.
/1
Un pasillo.
/2
Un trastero sin salida.
/CON
/0
N 1
E 2
ARRIBA 1
/1
S 0
/2
/OBJ
/0 0 1 LLAVE DORADA
/1 0 1 LLAVE PLATEADA
/2 0 1 LLAVE ROJA
/3 0 1 LIBRO _
/4 0 1 MONEDAS _
/5 0 1 COCINERA _ 00010000000000000000000000000000
/6 0 1 MANZANAS _
/7 1 1 LAMPARA _
/8 0 1 CONCHA DORADA
/9 0 1 GUANTES _ 01000000000000000000000000000000
/10 0 1 ARENA _
/PRO 0
TRAZA _
 DEBUG 1
 DONE
COGER _
 AUTOG
 DONE
DEJAR _
 AUTOD
 DONE
EXAMINAR LIBRO
 MESSAGE 1
 DONE
EXAMINAR _
 WHATO
 OK
DAR MONEDAS
 NOUN2 COCINERA
 MESSAGE 2
 DONE
PREGUNTAR COCINERA
 NOUN2 MANZANAS
 MESSAGE 3
 DONE
MATAR COCINERA
 MESSAGE 4
 DONE
IR _
 COPYFF 34 33
 NOTDONE
PONER _
 AUTOW
 DONE
QUITAR _
 AUTOR
 DONE
SALIDAS _
 EXITS
 DONE
GUARDAR _
 SAVE
 DONE
INVENTARIO _
 INVEN
SACAR _
 WHATO
 SYSMESS 71
 DONE
MIRAR _
 DESC
/PRO 1
_ _
 LISTOBJ
/PRO 2
_ _
 ABILITY 20 50
