/*
 * Turns an error class and number into a printed line and ends the compilation. report_error looks
 * the text up in the catalogue, puts the current token in place of "%s" and prints it behind the
 * source name and line number. It then throws run_ended through end_run, which the driver catches
 * to obtain the exit status. report_line takes the same way out with a text supplied by its
 * caller, whereas report_warning prints and returns. Output stream, source name and reader all
 * come from the compiler_run.
 */
#include "diagnostics.h"

#include <algorithm>
#include <ostream>

#include "reader.h"

namespace {

// Class and number together form the key, since numbers repeat between classes: 0 is
// S_BAD_WORD_TYPE under ERROR_SEMANTIC and V_DUPLICATE_WORD under ERROR_VOCABULARY. Syntax entries
// use the expected token type as their number, so a new entry must not reuse a pair: the search
// stops at the first match.
struct diagnostic {
    int error_class;
    int number;
    const char* text;  // after the "FILE:LINE:" prefix; "%s" stands for the current token
};

// The texts are Latin-1 bytes: the editor reads them back as such.
const diagnostic catalogue[] = {
    {ERROR_GENERAL, G_NO_MEMORY, "G020: Error general: no hay suficiente memoria.\n"},
    {ERROR_GENERAL, G_PLUGIN_OUTPUT, "G030: Error general: error en carga de plugins.\n"},
    {ERROR_GENERAL, G_PLUGIN_LOAD, "G040: Error general: error en carga de plugins.\n"},
    {ERROR_SYNTAX, TOKEN_CTL, "L010: Error sintactico: se esperaba /ctl.\n"},
    {ERROR_SYNTAX, TOKEN_VOC, "L020: Error sintactico: se esperaba /voc.\n"},
    {ERROR_SYNTAX, TOKEN_OTX, "L030: Error sintactico: se esperaba /otx.\n"},
    {ERROR_SYNTAX, TOKEN_LTX, "L040: Error sintactico: se esperaba /ltx.\n"},
    {ERROR_SYNTAX, TOKEN_CON, "L050: Error sintactico: se esperaba /con.\n"},
    {ERROR_SYNTAX, TOKEN_STX, "L060: Error sintactico: se esperaba /stx.\n"},
    {ERROR_SYNTAX, TOKEN_MTX, "L070: Error sintactico: se esperaba /mtx.\n"},
    {ERROR_SYNTAX, TOKEN_OBJ, "L080: Error sintactico: se esperaba /obj.\n"},
    {ERROR_SYNTAX, TOKEN_PRO, "L090: Error sintactico: se esperaba /pro.\n"},
    {ERROR_SYNTAX, TOKEN_UNDERSCORE, "L100: Error sintactico: se esperaba _ (guion bajo).\n"},
    {ERROR_SYNTAX, TOKEN_WORD, "L110: Error sintactico: se esperaba una palabra.\n"},
    {ERROR_SYNTAX, TOKEN_NUMBER, "L120: Error sintactico: se esperaba un numero.\n"},
    {ERROR_SYNTAX, TOKEN_SLASH_NUMBER, "L130: Error sintactico: se esperaba /numero.\n"},
    {ERROR_SYNTAX, TOKEN_EOF, "L140: Error sintactico: se esperaba final de fichero.\n"},
    {ERROR_SYNTAX, TOKEN_SETTING, "L150: Error sintactico: variable de configuracion no valida.\n"},
    {ERROR_SYNTAX, TOKEN_STRING, "L160: Error sintactico: se esperaba un texto entre comillas.\n"},
    {ERROR_SYNTAX, L_TOKEN_TOO_LONG,
     "L170: Error sintactico: elemento de mas de 2047 caracteres.\n"},
    {ERROR_SYNTAX, L_NUMBER_TOO_BIG,
     "L180: Error sintactico: numero demasiado grande (maximo 2147483647).\n"},
    {ERROR_SEMANTIC, S_BAD_WORD_TYPE, "S010: Error semantico: el tipo de palabra no es valido.\n"},
    {ERROR_SEMANTIC, S_TEXT_OUT_OF_ORDER, "S020: Error semantico: texto no consecutivo.\n"},
    {ERROR_SEMANTIC, S_TOO_MANY_TEXTS, "S030: Error semantico: demasiados textos.\n"},
    {ERROR_SEMANTIC, S_FEW_SYSTEM_MESSAGES,
     "S040: Error semantico: pocos textos de sistema.\n"},
    {ERROR_SEMANTIC, S_CONNECTIONS_OUT_OF_ORDER,
     "S050: Error semantico: conexiones desordenadas.\n"},
    {ERROR_SEMANTIC, S_NOT_A_DIRECTION, "S060: Error semantico: \"%s\" no es una direccion.\n"},
    {ERROR_SEMANTIC, S_BAD_OBJECT_LOCATION,
     "S070: Error semantico: \"%s\" no es un valor valido para la posicion.\n"},
    {ERROR_SEMANTIC, S_NOT_IN_VOCABULARY,
     "S090: Error semantico: \"%s\" no es una palabra del vocabulario.\n"},
    {ERROR_SEMANTIC, S_NOT_A_NOUN,
     "S100: Error semantico: \"%s\" no es un nombre del vocabulario.\n"},
    {ERROR_SEMANTIC, S_NOT_AN_ADJECTIVE,
     "S110: Error semantico: \"%s\" no es un adjetivo del vocabulario.\n"},
    {ERROR_SEMANTIC, S_BAD_OBJECT_NUMBER,
     "S120: Error semantico: numero de objeto no valido u orden incorrecto.\n"},
    {ERROR_SEMANTIC, S_NOT_A_CONDACT, "S130: Error semantico: \"%s\" no es un condacto.\n"},
    {ERROR_SEMANTIC, S_BAD_PROCESS_NUMBER,
     "S140: Error semantico: numero de proceso no valido u orden incorrecto.\n"},
    {ERROR_SEMANTIC, S_NOT_A_VERB,
     "S150: Error semantico: \"%s\" no es un verbo del vocabulario.\n"},
    {ERROR_SEMANTIC, S_FLAG_RANGE, "S160: Error semantico: el valor debe estar entre 0 y 255.\n"},
    {ERROR_SEMANTIC, S_PERCENT_RANGE,
     "S170: Error semantico: el valor debe estar entre 1 y 99.\n"},
    {ERROR_SEMANTIC, S_OBJECT_RANGE, "S180: Error semantico: numero de objeto no valido.\n"},
    {ERROR_SEMANTIC, S_MESSAGE_RANGE, "S190: Error semantico: numero de mensaje no valido.\n"},
    {ERROR_SEMANTIC, S_SYSMESS_RANGE,
     "S200: Error semantico: numero de mensaje del sistema no valido.\n"},
    {ERROR_SEMANTIC, S_PROCESS_RANGE, "S210: Error semantico: numero de proceso no valido.\n"},
    {ERROR_SEMANTIC, S_LOCATION_RANGE, "S220: Error semantico: numero de localidad no valido.\n"},
    {ERROR_SEMANTIC, S_SECOND_INTERRUPT,
     "S230: Error semantico: solo un proceso puede ser de interrupcion.\n"},
    {ERROR_SEMANTIC, S_INTERRUPT_EXPECTED,
     "S240: Error semantico: Se esperaba \"INTERRUPT\".\n"},
    {ERROR_SEMANTIC, S_LOW_INTERRUPT,
     "S250: Error semantico: los procesos 0,1 y 2 no pueden ser procesos de interrupcion.\n"},
    {ERROR_SEMANTIC, S_BAD_ATTRIBUTES,
     "S260: Error semantico: definici\xf3" "n de atributos de objeto no v\xe1" "lida.\n"},
    {ERROR_SEMANTIC, S_CONNECTION_ROW_TOO_HIGH,
     "S270: Error semantico: numero de localidad mayor que 255 en las conexiones.\n"},
    {ERROR_SEMANTIC, S_DIRECTION_SLOT_TOO_HIGH,
     "S271: Error semantico: la direccion \"%s\" tiene un numero mayor que 15.\n"},
    {ERROR_SEMANTIC, S_PROCESS_TOO_HIGH, "S272: Error semantico: numero de proceso mayor que 255.\n"},
    {ERROR_SEMANTIC, S_TOO_MANY_CONDACTS,
     "S273: Error semantico: mas de 128 condactos en una entrada.\n"},
    {ERROR_SEMANTIC, S_TOO_MANY_ENTRIES,
     "S274: Error semantico: mas de 9998 entradas en un proceso.\n"},
    {ERROR_SEMANTIC, S_TOO_MANY_WORDS,
     "S275: Error semantico: mas de 9998 palabras en el vocabulario.\n"},
    {ERROR_VOCABULARY, V_DUPLICATE_WORD, "V010: Error de vocabulario: palabra duplicada.\n"},
};

// Returns null when no entry has this class and number, which report_error must test before
// building a string from it. A linear search is enough because the error found ends the run.
const char* find_text(int error_class, int number) {
    auto it = std::find_if(std::begin(catalogue), std::end(catalogue), [&](const diagnostic& d) {
        return d.error_class == error_class && d.number == number;
    });
    return it == std::end(catalogue) ? nullptr : it->text;
}

// Takes the text by value, so the catalogue entry itself stays unchanged. With the token NORTE,
// the S060 text reads "NORTE" no es una direccion.
std::string with_token(std::string text, const compiler_run& run) {
    auto at = text.find("%s");
    // Only the first "%s" is replaced, and the inserted token is not searched again, so a source
    // token that itself contains "%s" is printed as it stands. Without a reader the placeholder
    // becomes empty.
    if (at != std::string::npos) text.replace(at, 2, run.reader ? run.reader->text : "");
    return text;
}

// Adds no newline: the text must bring its own, as the catalogue entries do. The flush puts the
// line out before any exception thrown afterwards starts to unwind.
void print_line_at(compiler_run& run, int line, const std::string& code_and_text) {
    *run.out << run.input_name << ':' << line << ':' << code_and_text << std::flush;
}

void print_line(compiler_run& run, const std::string& code_and_text) {
    print_line_at(run, run.reader ? run.reader->line_number : 0, code_and_text);
}

}  // namespace

// Leaves by exception instead of exiting the process, so destructors run on the way up and one
// process can compile several sources. Code between a report and run_brxc must let run_ended pass,
// or the compilation would carry on after an error.
void end_run(int status) {
    throw run_ended{status};
}

void report_error(compiler_run& run, int error_class, int number) {
    // This case is handled before the catalogue because no source name or line exists yet; the
    // text carries its own "::" with both fields empty.
    if (error_class == ERROR_GENERAL && number == G_NO_INPUT) {
        *run.out << "::G010: Error general: comando no valido, falta el fichero de entrada.\n"
                 << std::flush;
        end_run(-1);
    }
    // The lookup is by exact pair, so an enum value added without a catalogue entry comes out as
    // G050.
    const char* text = find_text(error_class, number);
    // A number outside the catalogue is a fault of the compiler itself; say so rather than die.
    print_line(run, text ? with_token(text, run) : "G050: Error general: error interno del compilador.\n");
    end_run(-1);
}

// Prints the text as given: unlike report_error, it does not replace "%s" with the current token.
void report_line(compiler_run& run, const std::string& code_and_text) {
    print_line(run, code_and_text);
    end_run(-1);
}

// The caller passes the line, so a warning can point at an earlier place than the one the reader
// has reached.
void report_warning(compiler_run& run, int line, const std::string& code_and_text) {
    print_line_at(run, line, code_and_text);
}
