#include <gtest/gtest.h>
#include <zlib.h>

#include <fstream>
#include <sstream>

#include "brx/files.h"
#include "brxweb.h"

namespace fs = std::filesystem;

namespace {

void put_word(std::string& out, uint32_t value) {
    for (int shift = 24; shift >= 0; shift -= 8) out += static_cast<char>((value >> shift) & 0xFF);
}

uint32_t word_at(const std::string& bytes, size_t at) {
    uint32_t value = 0;
    for (size_t k = 0; k < 4; ++k) value = value << 8 | static_cast<unsigned char>(bytes[at + k]);
    return value;
}

// A Glulx header over code of the given size (a multiple of 256), with its checksum: enough for
// brxweb, which never runs the story.
std::string glulx_story(size_t size = 256) {
    std::string story = "Glul";
    for (uint32_t word : {0x00030102u, 0x100u, uint32_t(size), uint32_t(size), 0x1000u, 36u, 0u, 0u}) put_word(story, word);
    story.resize(size, '\0');
    uint32_t sum = 0;
    for (size_t at = 0; at < size; at += 4) sum += word_at(story, at);
    story.replace(32, 4, std::string(4, '\0'));
    std::string checksum;
    put_word(checksum, sum);
    return story.replace(32, 4, checksum);
}

struct chunk {
    std::string usage;  // "" for a chunk the index leaves out
    uint32_t number;
    std::string type;
    std::string data;
};

// A Blorb file: the resource index, then the chunks in order.
std::string blorb(const std::vector<chunk>& chunks) {
    size_t indexed = 0;
    for (const chunk& c : chunks) indexed += !c.usage.empty();
    std::string index, body;
    size_t at = 12 + 8 + 4 + 12 * indexed;
    for (const chunk& c : chunks) {
        if (!c.usage.empty()) {
            index += c.usage;
            put_word(index, c.number);
            put_word(index, at);
        }
        body += c.type;
        put_word(body, c.data.size());
        body += c.data + (c.data.size() % 2 ? std::string(1, '\0') : "");
        at += 8 + c.data.size() + c.data.size() % 2;
    }
    std::string ridx;
    put_word(ridx, indexed);
    ridx += index;
    std::string form = "IFRSRIdx";
    put_word(form, ridx.size());
    form += ridx + body;
    std::string out = "FORM";
    put_word(out, form.size());
    return out + form;
}

const std::string png = std::string("\x89PNG\r\n\x1a\n\0\0\0\rIHDR\0\0\0\x02\0\0\0\x02\x08\x06\0\0\0portada", 36);
const std::string metadata =
    "<?xml version=\"1.0\"?><ifindex><story><bibliographic><title>\n  El faro &amp; la &lt;mar&gt; </title>"
    "<author>Yo</author></bibliographic></story></ifindex>";

std::string read(const fs::path& path) { return read_whole_file(path).value_or("<no existe>"); }

void write(const fs::path& path, const std::string& bytes) {
    fs::create_directories(path.parent_path());
    std::ofstream(path, std::ios::binary) << bytes;
}

class brxweb_test : public ::testing::Test {
protected:
    void SetUp() override {
        dir = fs::temp_directory_path() / ("brxweb_test_" + std::to_string(::getpid()) + "_" +
                                           ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(dir);
        player = dir / "player";
        write(player / "pagina.html",
              "<meta name=\"generator\" content=\"brxweb (Brelandix)\">\n<title>@TITULO@</title>@ICONO@\n@ESTILO@\n"
              "@MODULOS@\n@AJUSTES@\n@INICIO@\n@DATOS@\n@PORTADA@ @OTRO@ a@b\n");
        write(player / "un-fichero.js", "inicio();\n");
        write(player / "LICENCIAS", "MIT\n");
        write(player / "reproductor" / "main.js", "m");
        write(player / "reproductor" / "a.js", "aa");
        write(player / "reproductor" / "player.css", "p{}\n");
        write(player / "interprete" / "glulxe.js", "G");
        write(player / "interprete" / "glulxe.wasm", "W");
        write(player / "interprete" / "git.js", "T");
        write(player / "interprete" / "git.wasm", "w");
    }
    void TearDown() override { fs::remove_all(dir); }

    int run(std::vector<std::string> args) {
        args.insert(args.begin(), "brxweb");
        output.str("");
        return run_brxweb(args, output, player);
    }
    std::string last_line() const {
        std::string text = output.str();
        text.pop_back();
        return text.substr(text.rfind('\n') + 1);
    }

    fs::path dir, player;
    std::ostringstream output;
};

TEST_F(brxweb_test, errors_write_one_line_and_nothing_else) {
    write(dir / "texto.blb", "hola, no soy un juego");
    write(dir / "zcode.blb", blorb({{"Exec", 0, "ZCOD", std::string(64, 'z')}}));
    write(dir / "grande.ulx", glulx_story(largest_single_story + 256));
    write(dir / "bien.ulx", glulx_story());
    write(dir / "ajena-web" / "mio.txt", "del autor");
    struct error_case {
        std::vector<std::string> args;
        std::string line;
    };
    std::string d = dir.string() + "/";
    const error_case cases[] = {
        {{}, "brxweb: error: uso: brxweb [--un-fichero] [--git] [--salida RUTA] [--titulo TEXTO] JUEGO.blb|JUEGO.ulx"},
        {{"--raro", d + "bien.ulx"}, "brxweb: error: uso: brxweb [--un-fichero] [--git] [--salida RUTA] [--titulo TEXTO] JUEGO.blb|JUEGO.ulx"},
        {{d + "no.blb"}, d + "no.blb: error: no se puede leer el juego (No such file or directory)"},
        {{d + "texto.blb"}, d + "texto.blb: error: no es un juego Glulx (ni una historia .ulx ni un Blorb con una dentro)"},
        {{d + "zcode.blb"}, d + "zcode.blb: error: el fichero Blorb no lleva un juego Glulx"},
        {{"--un-fichero", d + "grande.ulx"},
         d + "grande.ulx: error: la historia ocupa 16384 KB, demasiado para un solo fichero (16 MB como máximo): "
             "publícala en carpeta, sin --un-fichero"},
        {{"--salida", d + "falta/juego-web", d + "bien.ulx"},
         d + "falta/juego-web: error: no se puede escribir la carpeta (No such file or directory)"},
        {{"--un-fichero", "--salida", d + "falta/juego.html", d + "bien.ulx"},
         d + "falta/juego.html: error: no se puede escribir la página (No such file or directory)"},
        {{"--salida", d + "ajena-web", d + "bien.ulx"},
         d + "ajena-web: error: ya existe y no es una página de brxweb: no se toca"},
    };
    for (const error_case& c : cases) {
        SCOPED_TRACE(c.line);
        EXPECT_EQ(run(c.args), 1);
        EXPECT_EQ(output.str(), c.line + "\n");
    }
    std::vector<std::string> left;
    for (const auto& entry : fs::recursive_directory_iterator(dir))
        if (entry.path().string().find("/player") == std::string::npos) left.push_back(entry.path().filename().string());
    std::sort(left.begin(), left.end());
    EXPECT_EQ(left, (std::vector<std::string>{"ajena-web", "bien.ulx", "grande.ulx", "mio.txt", "texto.blb", "zcode.blb"}));
    fs::remove_all(player / "reproductor");
    EXPECT_EQ(run({d + "bien.ulx"}), 1);
    EXPECT_EQ(output.str(), "brxweb: error: faltan los ficheros del reproductor en " + player.string() + "\n");
}

// Damaged stories are refused with the reason, and no page is written for them.
TEST_F(brxweb_test, damaged_stories_are_refused_and_nothing_is_written) {
    std::string good = blorb({{"Exec", 0, "GLUL", glulx_story(5120)}, {"Pict", 1, "PNG ", png}});
    std::string huge_form = good;
    huge_form.replace(4, 4, "\xff\xff\xff\xff");
    std::string bad_sum = glulx_story(512);
    bad_sum[300] = 1;
    std::string bad_picture = png;
    bad_picture[12] = 'X';
    std::string stray_index = good;
    stray_index[24 + 12 + 11] += 2;  // the picture's entry points two bytes past its chunk
    struct damaged_case {
        std::string name, bytes, reason;
    };
    const damaged_case cases[] = {
        {"corta.blb", good.substr(0, good.size() - 100),
         "el fichero Blorb está incompleto o dañado: su cabecera dice " + std::to_string(good.size()) + " bytes y ocupa " +
             std::to_string(good.size() - 100)},
        {"forma.blb", huge_form,
         "el fichero Blorb está incompleto o dañado: su cabecera dice 4294967303 bytes y ocupa " + std::to_string(good.size())},
        {"recortada.ulx", glulx_story(5120).substr(0, 5000),
         "la historia Glulx está incompleta o dañada: ocupa 5000 bytes y su cabecera dice 5120"},
        {"suma.ulx", bad_sum, "la historia Glulx está dañada: su suma de control no cuadra"},
        {"imagen.blb", blorb({{"Exec", 0, "GLUL", glulx_story()}, {"Pict", 1, "PNG ", bad_picture}}),
         "el fichero Blorb está dañado: la imagen 1 no es un PNG ni un JPEG legible"},
        {"indice.blb", stray_index, "el fichero Blorb está dañado: el recurso 1 (Pict) no apunta a ningún bloque"},
        {"dentro.blb", blorb({{"Exec", 0, "GLUL", glulx_story(512).substr(0, 508)}}),
         "la historia Glulx está incompleta o dañada: ocupa 508 bytes y su cabecera dice 512"},
    };
    for (const damaged_case& c : cases) {
        SCOPED_TRACE(c.name);
        write(dir / c.name, c.bytes);
        for (const char* mode : {"--git", "--un-fichero"}) {
            EXPECT_EQ(run({mode, (dir / c.name).string()}), 1);
            EXPECT_EQ(output.str(), (dir / c.name).string() + ": error: " + c.reason + "\n");
        }
    }
    size_t entries = std::distance(fs::directory_iterator(dir), fs::directory_iterator());
    EXPECT_EQ(entries, std::size(cases) + 1) << "only the stories and the player are there";
    write(dir / "bien.blb", good);
    EXPECT_EQ(run({(dir / "bien.blb").string()}), 0) << output.str();
}

// The single file replaces only a page brxweb wrote: never the story, nor any other file.
TEST_F(brxweb_test, single_file_never_replaces_what_it_did_not_write) {
    std::string story = glulx_story();
    write(dir / "faro.ulx", story);
    write(dir / "faro.html", "<p>la página del autor</p>");
    write(dir / "notas.txt", "mis notas");
    for (const char* target : {"faro.ulx", "faro.html", "notas.txt"}) {
        SCOPED_TRACE(target);
        std::string before = read(dir / target);
        EXPECT_EQ(run({"--un-fichero", "--salida", (dir / target).string(), (dir / "faro.ulx").string()}), 1);
        EXPECT_EQ(output.str(), (dir / target).string() + ": error: ya existe y no es una página de brxweb: no se toca\n");
        EXPECT_EQ(read(dir / target), before);
    }
    ASSERT_EQ(run({"--un-fichero", "--salida", (dir / "juego.html").string(), (dir / "faro.ulx").string()}), 0);
    std::string page = read(dir / "juego.html");
    write(dir / "juego.html", page + "<!-- viejo -->");
    EXPECT_EQ(run({"--un-fichero", "--salida", (dir / "juego.html").string(), (dir / "faro.ulx").string()}), 0)
        << output.str();
    EXPECT_EQ(read(dir / "juego.html"), page);
    // Nor does the folder mode take the story's own place.
    EXPECT_EQ(run({"--salida", (dir / "faro.ulx").string(), (dir / "faro.ulx").string()}), 1);
    EXPECT_EQ(read(dir / "faro.ulx"), story);
}

TEST_F(brxweb_test, folder_holds_page_player_interpreter_story_cover_and_licences) {
    std::string story = blorb({{"Exec", 0, "GLUL", glulx_story()}, {"Pict", 2, "PNG ", png},
                               {"", 0, "IFmd", metadata}, {"", 0, "Fspc", std::string("\0\0\0\2", 4)}});
    write(dir / "faro.blb", story);
    ASSERT_EQ(run({(dir / "faro.blb").string()}), 0) << output.str();
    EXPECT_EQ(last_line(), (dir / "faro-web").string());
    fs::path web = dir / "faro-web";
    EXPECT_EQ(read(web / "index.html"),
              "<meta name=\"generator\" content=\"brxweb (Brelandix)\">\n"
              "<title>El faro &amp; la &lt;mar&gt;</title><link rel=\"icon\" href=\"portada.png\">\n"
              "<link rel=\"stylesheet\" href=\"reproductor/player.css\">\n"
              "<script type=\"importmap\">\n"
              "{\"imports\": {\"brx/\": \"./reproductor/\", \"brx-interprete\": \"./interprete/glulxe.js\"}}\n"
              "</script>\n"
              "{\"title\": \"El faro & la \\u003cmar>\", \"story\": \"faro.blb\", \"id\": \"faro\", "
              "\"wasm\": \"interprete/glulxe.wasm\"}\n"
              "<script type=\"module\">import 'brx/main.js';</script>\n\n"
              "<img src=\"portada.png\" alt=\"\"> @OTRO@ a@b\n");
    EXPECT_EQ(read(web / "faro.blb"), story);
    EXPECT_EQ(read(web / "portada.png"), png);
    EXPECT_EQ(read(web / "reproductor" / "a.js"), "aa");
    EXPECT_EQ(read(web / "reproductor" / "player.css"), "p{}\n");
    EXPECT_EQ(read(web / "interprete" / "glulxe.wasm"), "W");
    EXPECT_EQ(read(web / "LICENCIAS"), "MIT\n");
    EXPECT_FALSE(fs::exists(web / "interprete" / "git.wasm"));

    // Published again (with Git now), the earlier page is replaced whole.
    write(web / "viejo.txt", "de antes");
    ASSERT_EQ(run({"--git", (dir / "faro.blb").string()}), 0) << output.str();
    EXPECT_FALSE(fs::exists(web / "viejo.txt"));
    EXPECT_EQ(read(web / "interprete" / "git.wasm"), "w");
    EXPECT_FALSE(fs::exists(web / "interprete" / "glulxe.wasm"));
    size_t entries = std::distance(fs::directory_iterator(dir), fs::directory_iterator());
    EXPECT_EQ(entries, 3u) << "no temporary folder is left beside the page";
}

// What the page inflates from the element with the id: its base64 decoded, then zlib's inflate.
std::string unpacked(const std::string& page, const std::string& id) {
    const std::string open = "<script id=\"" + id + "\" type=\"text/plain\">";
    size_t at = page.find(open);
    if (at == std::string::npos) return "<no está>";
    at += open.size();
    static const std::string digits = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
    std::string packed;
    uint32_t group = 0;
    int bits = 0;
    for (; page[at] != '<'; ++at) {
        if (page[at] == '=') continue;
        group = group << 6 | uint32_t(digits.find(page[at]));
        if ((bits += 6) >= 8) packed += char(group >> (bits -= 8) & 0xFF);
    }
    std::string out(1 << 16, '\0');
    uLongf size = out.size();
    if (uncompress(reinterpret_cast<Bytef*>(out.data()), &size, reinterpret_cast<const Bytef*>(packed.data()), packed.size()) != Z_OK)
        return "<no se descomprime>";
    return out.substr(0, size);
}

// The modules, the interpreter and the story travel compressed, and the page starts with the
// script that inflates them: a small page, quick to arrive even where the host compresses nothing.
TEST_F(brxweb_test, single_file_embeds_everything_compressed) {
    write(dir / "mini.ulx", glulx_story());
    ASSERT_EQ(run({"--un-fichero", (dir / "mini.ulx").string()}), 0) << output.str();
    EXPECT_EQ(last_line(), (dir / "mini.html").string());
    const std::string page = read(dir / "mini.html");
    EXPECT_EQ(page,
              "<meta name=\"generator\" content=\"brxweb (Brelandix)\">\n"
              "<title>mini</title><link rel=\"icon\" href=\"data:,\">\n"
              "<style>\np{}\n</style>\n\n"
              "{\"title\": \"mini\", \"story\": \"mini.ulx\", \"id\": \"mini\", \"wasm\": \"\"}\n"
              "<script>\ninicio();\n</script>\n"
              "<script id=\"brx-modulos\" type=\"text/plain\">eNqrVkoqqtBP1MsqVrJSUEpMVNJRAIvkJmbmQQVzoWK6mXklqUUFRaklqSBhd6VaADi+Eno=</script>\n"
              "<script id=\"brx-historia\" type=\"text/plain\">eNpzzynNYWBmZGJgYGRAYAEgZlABEe75nZMYhjEAAF3DA6M=</script>\n"
              "<script id=\"brx-wasm\" type=\"text/plain\">eNoLBwAAWABY</script>\n"
              " @OTRO@ a@b\n<!--\nMIT\n-->\n");
    EXPECT_EQ(unpacked(page, "brx-modulos"), "{\"brx/a.js\": \"aa\", \"brx/main.js\": \"m\", \"brx-interprete\": \"G\"}");
    EXPECT_EQ(unpacked(page, "brx-historia"), glulx_story());
    EXPECT_EQ(unpacked(page, "brx-wasm"), "W");
}

// The interpreter's function names (its "name" section) stay out of the single file; every other
// section stays, and bytes that are not whole sections are embedded as they are.
TEST_F(brxweb_test, single_file_leaves_out_the_interpreters_debug_names) {
    const std::string header("\0asm\1\0\0\0", 8), types("\x01\x01\x00", 3);
    const std::string names("\x00\x07\x04name\x01\x02", 9), other("\x00\x06\x05other", 8);
    write(dir / "mini.ulx", glulx_story());
    for (const auto& [wasm, embedded] : std::vector<std::pair<std::string, std::string>>{
             {header + types + names + other, header + types + other},
             {header + types + std::string("\x00\x09\x04name", 7), header + types + std::string("\x00\x09\x04name", 7)},
             {"\0as", "\0as"}}) {
        write(player / "interprete" / "glulxe.wasm", wasm);
        fs::remove(dir / "mini.html");
        ASSERT_EQ(run({"--un-fichero", (dir / "mini.ulx").string()}), 0) << output.str();
        EXPECT_EQ(unpacked(read(dir / "mini.html"), "brx-wasm"), embedded);
    }
}

TEST_F(brxweb_test, title_given_on_the_command_line_wins) {
    write(dir / "t.blb", blorb({{"Exec", 0, "GLUL", glulx_story()}, {"", 0, "IFmd", metadata}}));
    ASSERT_EQ(run({"--titulo", "Mi \"juego\" <1>", (dir / "t.blb").string()}), 0) << output.str();
    std::string page = read(dir / "t-web" / "index.html");
    EXPECT_NE(page.find("<title>Mi &quot;juego&quot; &lt;1&gt;</title>"), std::string::npos) << page;
    EXPECT_NE(page.find("{\"title\": \"Mi \\\"juego\\\" \\u003c1>\""), std::string::npos) << page;
}

}  // namespace
