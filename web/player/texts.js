// Every text the player shows, in one place.
export const texts = {
    loading: 'Cargando el juego…',
    load_failed: 'No se ha podido cargar el juego: ',
    game_over: 'Fin de la partida. Recarga la página para jugar otra vez.',
    more: 'Más…',
    more_hint: 'Pulsa Intro o la barra espaciadora para seguir leyendo',
    key_hint: 'Pulsa una tecla',
    input_label: 'Tu orden',
    files: 'Partidas',
    transcript: 'Transcripción',
    transcript_file: 'transcripcion',
    files_title: 'Partidas y ficheros guardados en este navegador',
    files_empty: 'No hay nada guardado todavía.',
    export: 'Exportar',
    delete: 'Borrar',
    import: 'Importar una partida…',
    close: 'Cerrar',
    confirm_delete: '¿Borrar «%s»?',
    import_done: 'Partida «%s» importada.',
    prompt_write: {save: 'Nombre de la partida que guardas:', transcript: 'Nombre de la transcripción:',
                   command: 'Nombre del fichero de órdenes:', data: 'Nombre del fichero de datos:'},
    prompt_read: {save: 'Nombre de la partida que cargas:', transcript: 'Nombre de la transcripción:',
                  command: 'Nombre del fichero de órdenes:', data: 'Nombre del fichero de datos:'},
    prompt_hint: 'Intro para aceptar, Escape para cancelar',
    aiff_notice: 'Este navegador no reproduce sonidos AIFF: el juego sigue sin ese sonido.',
    storage_full: 'El navegador no tiene sitio para guardar: exporta y borra alguna partida.',
    vm_error: 'Error del intérprete: ',
};

export function fill(text, value) {
    return text.replace('%s', value);
}
