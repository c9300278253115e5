// The adventure's data as assembler directives: vocabulary, the five text tables (with the
// spell-check file), connections and objects.
#include <algorithm>
#include <array>
#include <cstring>

#include "listing.h"

namespace {

constexpr size_t longest_text = 1000;
constexpr size_t cut_text_length = 997;
constexpr int word_row_bytes = 14;
constexpr unsigned char not_sign = 0xAC;

struct text_table_format {
    text_table adventure_database::*table;
    const char* heading;
    const char* count_label;
    const char* table_label;
    const char* text_prefix;  // of the text labels, such as "ms" for :ms0000000000
    const char* spelling_title;
};

const std::array<text_table_format, 5> text_table_formats = {{
    {&adventure_database::system_messages,
     ";;;;;;;;;;;;\n; MENSAJES ;\n;;;;;;;;;;;;\n\n; MENSAJES DEL SISTEMA\n\n",
     ":total_mensajes_sistema", ":tabla_mensajes_sistema", "ms", "-- MENSAJES DEL SISTEMA  --\n\n"},
    {&adventure_database::user_messages, "; MENSAJES DE USUARIO\n\n", ":total_mensajes_usuario",
     ":tabla_mensajes_usuario", "mu", "-- MENSAJES --\n\n"},
    {&adventure_database::write_texts,
     ";;;;;;;;;;;;\n; WRITES   ;\n;;;;;;;;;;;;\n\n; TEXTOS DE WRITE\n\n", ":total_mensajes_write",
     ":tabla_mensajes_write", "mw", "-- WRITE --\n\n"},
    {&adventure_database::object_texts, "\n; DESCRIPCIONES DE OBJETOS\n\n",
     ":total_mensajes_objetos", ":tabla_desc_objetos", "do", "-- OBJETOS --\n\n"},
    {&adventure_database::location_texts, "\n; DESCRIPCIONES DE LUGARES\n\n",
     ":total_mensajes_localidades", ":tabla_desc_lugares", "dl", "-- LOCALIDADES --\n\n"},
}};

// "%i " for every byte value, as four bytes and a length: texts are most of a large listing.
// Measured on the bench's maximal source (one core), this table takes 29% off brxc's time
// against std::to_chars for each byte.
struct byte_text {
    char digits[4];
    uint32_t length;  // as wide as the digits, so that an entry is eight bytes
};

constexpr std::array<byte_text, 256> byte_texts = [] {
    std::array<byte_text, 256> texts{};
    for (int b = 0; b < 256; ++b) {
        byte_text& t = texts[b];
        if (b >= 100) t.digits[t.length++] = char('0' + b / 100);
        if (b >= 10) t.digits[t.length++] = char('0' + b / 10 % 10);
        t.digits[t.length++] = char('0' + b % 10);
        t.digits[t.length++] = ' ';
    }
    return texts;
}();

constexpr std::string_view line_start = "\ndc.b ";
constexpr size_t bytes_per_line = 8;

char* put_byte(char* out, unsigned char byte) {
    std::memcpy(out, byte_texts[byte].digits, 4);
    return out + byte_texts[byte].length;
}

bool begins_escape(std::string_view text, size_t i) {
    return text[i] == '\\' && i + 1 < text.size() && (text[i + 1] == '\\' || text[i + 1] == 'n');
}

// The bytes of one line of the encoding, from text[from] to text[to]. An escape takes two
// source characters and gives one byte; it may span two lines, when in_escape carries over.
char* encode_line(char* out, std::string_view text, size_t from, size_t to, bool& in_escape) {
    for (size_t i = from; i < to; ++i) {
        if (in_escape) {
            out = put_byte(out, text[i] == 'n' ? 10 : 92);
            in_escape = false;
        } else if (begins_escape(text, i)) {
            in_escape = true;
        } else {
            out = put_byte(out, static_cast<unsigned char>(text[i]));
        }
    }
    return out;
}

// The Glulx unencoded string: 0xE0, the bytes, a terminating zero and one padding zero. At most
// eight source characters per line keep every line within the assembler's ten tokens.
void encode_text(output_buffer& listing, std::string_view text) {
    char* out = listing.reserve_end(9 + text.size() * 4 + (text.size() / bytes_per_line + 1) * line_start.size());
    out = std::copy_n("dc.b 0xE0", 9, out);
    bool in_escape = false;
    for (size_t from = 0; from < text.size(); from += bytes_per_line) {
        out = std::copy(line_start.begin(), line_start.end(), out);
        out = encode_line(out, text, from, std::min(from + bytes_per_line, text.size()), in_escape);
    }
    listing.end_at(out);
}

// The text as a plain line: each backslash and the character after it leave two blanks, a final
// backslash one.
void write_spelling_line(output_buffer& spelling, std::string_view text) {
    char* out = spelling.reserve_end(text.size() + 1);
    for (size_t from = 0; from < text.size();) {
        size_t backslash = std::min(text.find('\\', from), text.size());
        out = std::copy(text.begin() + from, text.begin() + backslash, out);
        if (backslash == text.size()) break;
        bool pair = backslash + 1 < text.size();
        out = std::fill_n(out, pair ? 2 : 1, ' ');
        from = backslash + (pair ? 2 : 1);
    }
    *out++ = '\n';
    spelling.end_at(out);
}

// Every 0xAC becomes a blank before the text is encoded, in the database too.
void blank_not_signs(std::string& text) {
    char* at = text.data();
    char* end = at + text.size();
    while ((at = static_cast<char*>(std::memchr(at, not_sign, static_cast<size_t>(end - at))))) *at++ = ' ';
}

void write_table_index(output_buffer& listing, const text_table_format& format,
                       const text_table& table) {
    listing << format.heading << format.count_label;
    listing << "\ndc.l " << decimal{static_cast<int64_t>(table.size())} << '\n' << format.table_label << "\n";
    for (size_t i = 0; i < table.size(); ++i) {
        if (i % 4 == 0) listing << "\n dc.l";
        listing << ' ' << decimal{table[i].number} << " :" << format.text_prefix << zero_padded{i, 10};
    }
    listing << "\n";
}

void write_text_table(output_buffer& listing, output_buffer& spelling,
                      const text_table_format& format, text_table& table) {
    write_table_index(listing, format, table);
    spelling << format.spelling_title;
    for (size_t i = 0; i < table.size(); ++i) {
        std::string& text = table[i].text;
        blank_not_signs(text);
        listing << ':' << format.text_prefix << zero_padded{i, 10} << '\n';
        encode_text(listing, text);
        if (text.size() > longest_text) text.replace(cut_text_length, std::string::npos, "...");
        listing << "\ndc.b 0x00 0x00\n ; " << text << "\n";
        write_spelling_line(spelling, text);
    }
    spelling << "\n\n";
}

void write_connection_rows(output_buffer& listing, const adventure_database& db,
                           std::string_view row_label) {
    for (int location = 0; location <= db.last_location; ++location) {
        listing << row_label << zero_padded{static_cast<uint64_t>(location), 3} << '\n';
        for (int slot = 0; slot < direction_slots; ++slot)
            listing << "dc.l " << decimal{connection(db, location, slot)} << ".l\n";
        listing << "\n";
    }
}

const object_record& object(const adventure_database& db, int n) {
    return db.object_table[n];
}

void write_object_rows(output_buffer& listing, const adventure_database& db) {
    for (int n = 0; n <= db.last_object; ++n) {
        const object_record& o = object(db, n);
        listing << ":obj" << zero_padded{static_cast<uint64_t>(n), 3} << '\n';
        for (int32_t field : {o.noun, o.adjective, o.location, o.weight, o.attributes_1,
                              o.attributes_2})
            listing << " dc.l " << decimal{field} << ".l\n";
        listing << " dc.l :do" << zero_padded{static_cast<uint64_t>(n), 10} << '\n';
    }
}

void write_object_start_tables(output_buffer& listing, const adventure_database& db) {
    int carried = 0;
    for (int n = 0; n <= db.last_object; ++n) carried += object(db, n).location == LOCATION_CARRIED;
    int buffer_words = 28 * db.last_object + 1052;
    listing << ":numero_ultimo_objeto dc.l " << decimal{db.last_object} << ".l\n"
            << ":numero_inicial_de_objetos_llevados dc.l " << decimal{carried} << '\n'
            << ":tama\xF1o_buffer_ramsave dc.l " << decimal{buffer_words} << '\n'
            << ":ramsave_buffer ds.l " << decimal{buffer_words} << '\n'
            << ":localidad_inicial\n";
    for (int n = 0; n <= db.last_object; ++n) listing << " dc.l " << decimal{object(db, n).location} << ".l\n";
    listing << ":atributos_inicial\n";
    for (int n = 0; n <= db.last_object; ++n)
        listing << " dc.l " << decimal{object(db, n).attributes_1} << ".l\n dc.l "
                << decimal{object(db, n).attributes_2} << ".l\n";
}

}  // namespace

// A word is written as a quoted string, which the assembler turns into 0xE0, the characters and
// a zero byte. The language has no escape for a double quote, so a word that holds one is
// written as those same bytes.
void write_word_text(output_buffer& listing, const std::string& text) {
    if (text.find('"') == std::string::npos) {
        listing << " dc.b \"" << text << "\"\n";
        return;
    }
    listing << " dc.b 224\n";
    for (unsigned char c : text) listing << " dc.b " << decimal{c} << '\n';
    listing << " dc.b 0\n";
}

void write_vocabulary(output_buffer& listing, const adventure_database& db) {
    int k = 0;
    for (const auto& [text, word] : db.vocabulary.entries) {
        listing << ":pal" << zero_padded{static_cast<uint64_t>(k++), 4} << '\n';
        write_word_text(listing, text);
        for (int pad = static_cast<int>(text.size()); pad < word_row_bytes; ++pad)
            listing << " dc.b 0x00.b\n";
        listing << " dc.l " << decimal{word.type} << ".l\n dc.l " << decimal{word.number} << ".l\n";
    }
    listing << ":pal9999 ; ultima palabra\n"
               " dc.b 0x00.b 0x00.b 0x00.b 0x00.b 0x00.b 0x00.b 0x00.b 0x00.b 0x00.b 0x00.b 0x00.b "
               "0x00.b b 0x00.b 0x00.b 0x00.b 0x00.b\n"
               " dc.l 0.l\n dc.l 0.l\n";
}

void write_text_tables(output_buffer& listing, output_buffer& spelling, adventure_database& db) {
    for (const text_table_format& format : text_table_formats)
        write_text_table(listing, spelling, format, db.*format.table);
}

void write_connections(output_buffer& listing, const adventure_database& db) {
    listing << "\n;;;;;;;;;;;;;;\n; CONEXIONES ;\n;;;;;;;;;;;;;;\n\n:conexiones\n";
    write_connection_rows(listing, db, ":cx");
    listing << "\n\n:conexiones_copia\n";
    write_connection_rows(listing, db, ":cxc");
}

void write_objects(output_buffer& listing, const adventure_database& db) {
    listing << "\n;;;;;;;;;;;;;;;;;;;;\n; TABLA DE OBJETOS ;\n;;;;;;;;;;;;;;;;;;;;\n\n:objetos\n";
    write_object_rows(listing, db);
    listing << ":fin_de_objetos\n ds.l 1\n";
    write_object_start_tables(listing, db);
}
