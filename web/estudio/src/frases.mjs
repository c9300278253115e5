// CodeMirror's own words in Spanish (its search panel, go to line, completion, lint).
export const phrases = {
  'Find': 'Buscar', 'Replace': 'Reemplazar', 'next': 'siguiente', 'previous': 'anterior', 'all': 'todas',
  'match case': 'mayúsculas', 'regexp': 'expresión regular', 'by word': 'palabra entera', 'replace': 'reemplazar',
  'replace all': 'reemplazar todas', 'close': 'cerrar', 'current match': 'coincidencia actual',
  'replaced $ matches': '$ coincidencias reemplazadas', 'replaced match on line $': 'reemplazada la de la línea $',
  'on line': 'en la línea', 'Go to line': 'Ir a la línea', 'go': 'ir', 'Folded lines': 'Líneas plegadas',
  'Unfolded lines': 'Líneas desplegadas', 'to': 'a', 'folded code': 'código plegado', 'unfold': 'desplegar',
  'Fold line': 'Plegar la línea', 'Unfold line': 'Desplegar la línea', 'Control character': 'Carácter de control',
  'Diagnostics': 'Mensajes', 'No diagnostics': 'Sin mensajes', 'Completions': 'Sugerencias',
  'Selection deleted': 'Selección borrada',
};
