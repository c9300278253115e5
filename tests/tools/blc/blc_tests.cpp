#include <gtest/gtest.h>

#include <array>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <random>
#include <sstream>
#include <tuple>

#include "blc.h"
#include "brx/resource_types.h"
#include "brx/story_metadata.h"

namespace fs = std::filesystem;

namespace {

void put_word(std::string& out, uint32_t value) {
    for (int shift = 24; shift >= 0; shift -= 8) out += static_cast<char>((value >> shift) & 0xFF);
}

uint32_t word_at(const std::string& bytes, size_t offset) {
    uint32_t value = 0;
    for (size_t i = 0; i < 4; ++i) value = value << 8 | static_cast<unsigned char>(bytes.at(offset + i));
    return value;
}

// A complete Glulx story of 256 bytes: opens a text window, prints one line and quits.
std::string tiny_story() {
    std::string code = {'\xC1', 0, 0,
                        '\x81', '\x49', 0x01, 0x02,                       // setiosys 2 0
                        0x40, '\x80', 0x40, '\x81', 0x03, 0x40, '\x80',   // push rock 0, type 3, size 0
                        0x40, '\x80', 0x40, '\x80',                       // push method 0, split 0
                        '\x81', 0x30, 0x11, 0x08, 0x23, 0x05,             // glk window_open -> sp
                        '\x81', 0x30, 0x11, 0x00, 0x2F, 0x01};            // glk set_window
    for (char c : std::string("Hola desde Blorb\n")) code += std::string{0x70, 0x01, c};  // streamchar
    code += "\x81\x20";                                                                    // quit
    std::string story = "Glul";
    for (uint32_t word : {0x00030102u, 0x100u, 0x100u, 0x200u, 0x1000u, 36u, 0u, 0u}) put_word(story, word);
    story += code;
    story.resize(256, '\0');
    uint32_t sum = 0;
    for (size_t i = 0; i < story.size(); i += 4) sum += word_at(story, i);
    std::string checksum;
    put_word(checksum, sum);
    return story.replace(32, 4, checksum);
}

const std::string png_bytes = std::string("\x89PNG\r\n\x1a\n\0\0\0\rIHDR\1", 17);  // odd length
const std::string jpeg_bytes = "\xff\xd8\xff\xe0JFIF";
const std::string aiff_bytes = std::string("FORM\0\0\0\x0c" "AIFFCOMM\0\0\0\0", 20) + "extra";

struct temp_dir {
    fs::path path;
    temp_dir() {
        std::random_device seed;
        path = fs::temp_directory_path() / ("blc-test-" + std::to_string(seed()));
        fs::create_directories(path / "sub dir");
    }
    ~temp_dir() { fs::remove_all(path); }
    fs::path write(const std::string& name, const std::string& bytes) const {
        std::ofstream(path / name, std::ios::binary) << bytes;
        return path / name;
    }
    void write_fixtures() const {
        write("juego.ulx", tiny_story());
        write("sub dir/uno.png", png_bytes);
        write("foto.jpg", jpeg_bytes);
        write("sonido.aiff", aiff_bytes);
        write("notas.txt", "Hola\r\n");
    }
};

std::string read(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

struct indexed_chunk {
    std::string usage;
    uint32_t number;
    std::string type;
    std::string data;
};

// Reads a Blorb file back, checking the IFF rules on the way.
std::vector<indexed_chunk> read_blorb(const std::string& file) {
    EXPECT_EQ(file.substr(0, 4), "FORM");
    EXPECT_EQ(word_at(file, 4), file.size() - 8);
    EXPECT_EQ(file.substr(8, 8), "IFRSRIdx");
    uint32_t count = word_at(file, 20);
    EXPECT_EQ(word_at(file, 16), 4 + 12 * count);
    std::vector<indexed_chunk> chunks;
    size_t expected_start = 24 + 12 * count;
    for (uint32_t i = 0; i < count; ++i) {
        size_t entry = 24 + 12 * i;
        uint32_t start = word_at(file, entry + 8);
        EXPECT_EQ(start, expected_start) << "chunks follow the index in file order";
        EXPECT_EQ(start % 2, 0u);
        uint32_t length = word_at(file, start + 4);
        chunks.push_back({file.substr(entry, 4), word_at(file, entry + 4), file.substr(start, 4),
                          file.substr(start + 8, length)});
        expected_start = start + 8 + length + length % 2;
        if (length % 2) {
            EXPECT_EQ(file.at(start + 8 + length), '\0');
        }
    }
    EXPECT_EQ(expected_start, file.size());
    return chunks;
}

std::string command_output(const std::string& command) {
    std::string output;
    FILE* pipe = popen(command.c_str(), "r");
    std::array<char, 4096> buffer;
    for (size_t got; (got = fread(buffer.data(), 1, buffer.size(), pipe)) > 0;) output.append(buffer.data(), got);
    pclose(pipe);
    return output;
}

std::string glulxe_output(const fs::path& story) {
    // glulxe waits for a key before it exits; the time-out only guards against a hang.
    return command_output("printf '\\n\\n' | TERM=xterm timeout 20 '" + std::string(BRX_GLULXE) + "' '" +
                          story.string() + "' 2>&1");
}

bool found_program(const std::string& path) { return !path.empty() && !path.ends_with("NOTFOUND"); }

// Every chunk of a Blorb file, indexed or not, in file order: type and data.
std::vector<std::pair<std::string, std::string>> all_chunks(const std::string& file) {
    EXPECT_EQ(word_at(file, 4), file.size() - 8);
    std::vector<std::pair<std::string, std::string>> chunks;
    for (size_t at = 12; at + 8 <= file.size();) {
        uint32_t length = word_at(file, at + 4);
        chunks.emplace_back(file.substr(at, 4), file.substr(at + 8, length));
        at += 8 + length + length % 2;
    }
    return chunks;
}

// The iFiction record as Python's XML parser reads it: one "tag=text" line per element with text.
std::string parsed_record(const temp_dir& dir, const std::string& xml) {
    fs::path record = dir.write("record.xml", xml);
    fs::path script = dir.write("leer.py",
                                "import sys, xml.etree.ElementTree as E\n"
                                "ns = '{http://babel.ifarchive.org/protocol/iFiction/}'\n"
                                "for e in E.parse(sys.argv[1]).getroot().iter():\n"
                                "    if e.text and e.text.strip():\n"
                                "        sys.stdout.buffer.write((e.tag.replace(ns, '') + '=' + e.text + '\\n').encode())\n");
    return command_output("'" + std::string(BRX_PYTHON) + "' '" + script.string() + "' '" + record.string() + "' 2>&1");
}

std::string hex_word(uint32_t word) {
    char text[9];
    std::snprintf(text, sizeof text, "%08X", word);
    return text;
}

}  // namespace

TEST(BlcLayout, TwoSmallResourcesGiveExactlyTheseBytes) {
    std::string expected = std::string("FORM\0\0\0\x3cIFRS", 12) +
                           std::string("RIdx\0\0\0\x1c\0\0\0\x02", 12) +
                           std::string("Pict\0\0\0\x01\0\0\0\x30", 12) + std::string("Data\0\0\0\x07\0\0\0\x3a", 12) +
                           std::string("PNG \0\0\0\x01Z\0", 10) + std::string("TEXT\0\0\0\x02" "ab", 10);
    EXPECT_EQ(build_blorb({{"Pict", 1, "PNG ", "Z"}, {"Data", 7, "TEXT", "ab"}}), expected);
}

TEST(BlcTypes, FilesAreKnownByTheirOwnBytes) {
    std::string protracker(1084, '\0');
    protracker.replace(1080, 4, "M.K.");
    std::string eight_channels(1084, '\0');
    eight_channels.replace(1080, 4, "08CH");
    std::string scream_tracker(48, '\0');
    scream_tracker.replace(44, 4, "SCRM");
    const std::vector<std::tuple<std::string, std::string, std::string>> cases = {
        {"Exec", tiny_story(), "GLUL"},
        {"Pict", png_bytes, "PNG "},
        {"Pict", jpeg_bytes, "JPEG"},
        {"Snd ", "OggS\0\x02", "OGGV"},
        {"Snd ", aiff_bytes, "FORM"},
        {"Snd ", protracker, "MOD "},
        {"Snd ", eight_channels, "MOD "},
        {"Snd ", scream_tracker, "MOD "},
        {"Snd ", "Extended Module: cancion", "MOD "},
        {"Snd ", "IMPMcancion", "MOD "},
        {"Data", "texto\r\n\tcon tabulador", "TEXT"},
        {"Data", std::string("\0\1binario", 9), "BINA"},
        {"Pict", "GIF89a", ""},
        {"Snd ", std::string(1084, 'x'), ""},
        {"Exec", png_bytes, ""},
    };
    for (const auto& [usage, bytes, expected] : cases)
        EXPECT_EQ(sniff_chunk_type(usage, bytes).value_or(""), expected) << usage << " " << bytes.substr(0, 8);
}

TEST(BlcProgram, PacksEveryKindWithIndexLengthsAndPadding) {
    temp_dir dir;
    dir.write_fixtures();
    fs::path control = dir.write("juego.blc",
                                 "; generado por prexol\r\n"
                                 "! otro comentario\r\n"
                                 "\r\n"
                                 "Exec 0 GLUL juego.ulx\r\n"
                                 "Pict 1 - \"sub dir\\uno.png\"\r\n"
                                 "pict 20 JPEG foto.jpg\r\n"
                                 "Snd 3 - sonido.aiff\r\n"
                                 "Data 9 - notas.txt\r\n");
    std::ostringstream out;
    ASSERT_EQ(run_blc({"blc", control.string(), (dir.path / "juego.blb").string()}, out), 0) << out.str();
    std::vector<indexed_chunk> chunks = read_blorb(read(dir.path / "juego.blb"));
    ASSERT_EQ(chunks.size(), 5u);
    const std::array<std::array<std::string, 2>, 5> kinds{
        {{"Exec", "GLUL"}, {"Pict", "PNG "}, {"Pict", "JPEG"}, {"Snd ", "FORM"}, {"Data", "TEXT"}}};
    const std::array<uint32_t, 5> numbers{0, 1, 20, 3, 9};
    for (size_t i = 0; i < chunks.size(); ++i) {
        EXPECT_EQ(chunks[i].usage, kinds[i][0]);
        EXPECT_EQ(chunks[i].type, kinds[i][1]);
        EXPECT_EQ(chunks[i].number, numbers[i]);
    }
    EXPECT_EQ(chunks[0].data, tiny_story());
    EXPECT_EQ(chunks[1].data, png_bytes);
    EXPECT_EQ(chunks[3].data, aiff_bytes.substr(8, 12)) << "the AIFF FORM without its own header and trailing bytes";
    EXPECT_EQ(chunks[4].data, "Hola\r\n");
}

struct failure_case {
    std::string line;
    std::string message;
};

TEST(BlcProgram, ABadLineIsNamedAndNoOutputIsWritten) {
    temp_dir dir;
    dir.write_fixtures();
    const failure_case cases[] = {
        {"Imagen 1 PNG \"sub dir/uno.png\"", "uso desconocido \"Imagen\" (se esperaba Exec, Pict, Snd o Data)"},
        {"Pict uno PNG foto.jpg", "numero de recurso no valido \"uno\""},
        {"Pict 4294967296 PNG foto.jpg", "numero de recurso no valido \"4294967296\""},
        {"Exec 1 GLUL juego.ulx", "el recurso Exec debe tener el numero 0"},
        {"Pict 1 GIF foto.jpg", "tipo desconocido \"GIF\""},
        {"Pict 1 PNG foto.jpg", "el fichero \"foto.jpg\" no es de tipo PNG"},
        {"Pict 1 GLUL juego.ulx", "el tipo GLUL no sirve para un recurso Pict"},
        {"Snd 1 - foto.jpg", "no se reconoce el tipo del fichero \"foto.jpg\""},
        {"Pict 1 PNG falta.png", "no se puede leer el fichero \"falta.png\" (No such file or directory)"},
        {"Pict 1 PNG \"sub dir\"", "no se puede leer el fichero \"sub dir\" (Is a directory)"},
        {"Pict 1 PNG sub dir/uno.png", "se esperaba USO NUMERO TIPO FICHERO"},
        {"Pict 1 PNG \"sub dir/uno.png", "falta la comilla de cierre del nombre de fichero"},
        {"Pict 20 - \"sub dir/uno.png\"", "el recurso Pict 20 esta repetido"},
    };
    for (const failure_case& test : cases) {
        fs::path control = dir.write("juego.blc", "Exec 0 GLUL juego.ulx\nPict 20 JPEG foto.jpg\n" + test.line + "\n");
        fs::path output = dir.path / "juego.blb";
        std::ostringstream out;
        EXPECT_EQ(run_blc({"blc", control.string(), output.string()}, out), 1) << test.line;
        EXPECT_EQ(out.str(), control.string() + ":3: error: " + test.message + "\n");
        EXPECT_FALSE(fs::exists(output)) << test.line;
    }
}

TEST(BlcProgram, ProgramLevelFailures) {
    temp_dir dir;
    dir.write("solo.blc", "; nada\n");
    dir.write("aiff.blc", "Snd 1 AIFF corto.aiff\n");
    dir.write("corto.aiff", std::string("FORM\0\0\0\x40" "AIFF", 12));
    const std::vector<std::pair<std::vector<std::string>, std::string>> cases = {
        {{"blc"}, "blc: error: uso: blc CONTROL SALIDA\n"},
        {{"blc", (dir.path / "falta.blc").string(), (dir.path / "x.blb").string()},
         (dir.path / "falta.blc").string() + ": error: no se puede leer el fichero de control (No such file or directory)\n"},
        {{"blc", (dir.path / "solo.blc").string(), (dir.path / "x.blb").string()},
         (dir.path / "solo.blc").string() + ":1: error: el fichero de control no nombra ningun recurso\n"},
        {{"blc", (dir.path / "aiff.blc").string(), (dir.path / "x.blb").string()},
         (dir.path / "aiff.blc").string() + ":1: error: el fichero AIFF \"corto.aiff\" esta truncado\n"},
        {{"blc", (dir.path / "aiff.blc").string(), (dir.path / "no-existe" / "x.blb").string()},
         (dir.path / "aiff.blc").string() + ":1: error: el fichero AIFF \"corto.aiff\" esta truncado\n"},
    };
    for (const auto& [args, message] : cases) {
        std::ostringstream out;
        EXPECT_EQ(run_blc(args, out), 1);
        EXPECT_EQ(out.str(), message);
    }
    EXPECT_FALSE(fs::exists(dir.path / "x.blb"));
}

TEST(BlcProgram, AnUnwritableOutputIsAnError) {
    temp_dir dir;
    dir.write_fixtures();
    fs::path control = dir.write("juego.blc", "Exec 0 GLUL juego.ulx\n");
    fs::path output = dir.path / "no-existe" / "juego.blb";
    std::ostringstream out;
    EXPECT_EQ(run_blc({"blc", control.string(), output.string()}, out), 1);
    EXPECT_EQ(out.str(), output.string() + ": error: no se puede escribir el fichero Blorb (No such file or directory)\n");
}

// However the output names the control file, writing it would lose the author's control file.
TEST(BlcProgram, AnOutputThatIsTheControlFileIsRefused) {
    temp_dir dir;
    dir.write_fixtures();
    const std::string text = "Exec 0 GLUL juego.ulx\n";
    fs::path control = dir.write("juego.blc", text);
    fs::create_symlink(control, dir.path / "enlace.blc");
    fs::create_hard_link(control, dir.path / "otro.blc");
    for (fs::path output : {control, dir.path / "sub dir" / ".." / "juego.blc", dir.path / "enlace.blc",
                            dir.path / "otro.blc"}) {
        std::ostringstream out;
        EXPECT_EQ(run_blc({"blc", control.string(), output.string()}, out), 1) << output;
        EXPECT_EQ(out.str(),
                  output.string() + ": error: la salida es el propio fichero de control, que se perderia\n");
        EXPECT_EQ(read(control), text);
    }
}

// The Blorb never replaces a file it packs, however the output names it.
TEST(BlcProgram, AnOutputThatIsAPackedFileIsRefused) {
    temp_dir dir;
    dir.write_fixtures();
    fs::path control = dir.write("juego.blc", "Exec 0 GLUL juego.ulx\nPict 1 PNG \"sub dir/uno.png\"\n");
    fs::create_symlink(dir.path / "juego.ulx", dir.path / "enlace.ulx");
    const std::pair<fs::path, fs::path> cases[] = {{dir.path / "sub dir" / "uno.png", dir.path / "sub dir/uno.png"},
                                                   {dir.path / "juego.ulx", dir.path / "juego.ulx"},
                                                   {dir.path / "enlace.ulx", dir.path / "juego.ulx"}};
    for (const auto& [output, packed] : cases) {
        std::ostringstream out;
        EXPECT_EQ(run_blc({"blc", control.string(), output.string()}, out), 1) << output;
        EXPECT_EQ(out.str(), output.string() + ": error: la salida es el fichero " + packed.string() +
                                 ", que se empaqueta y se perderia\n");
    }
    EXPECT_EQ(read(dir.path / "sub dir" / "uno.png"), png_bytes);
    EXPECT_EQ(read(dir.path / "juego.ulx"), tiny_story());
}

// A control file from someone else must not publish the author's private files: resources come
// from the control file's folder and below, unless the command line allows others.
TEST(BlcProgram, AResourceOutsideTheGamesFolderNeedsTheOption) {
    temp_dir dir;
    dir.write_fixtures();
    dir.write("sub dir/juego.ulx", tiny_story());
    fs::create_directories(dir.path / "sub dir" / "fotos");
    fs::create_symlink(dir.path / "foto.jpg", dir.path / "sub dir" / "enlace.jpg");
    const std::string outside[] = {"../foto.jpg", "fotos/../../foto.jpg", (dir.path / "foto.jpg").string(),
                                   "enlace.jpg", "..\\foto.jpg", "/etc/passwd"};
    fs::path output = dir.path / "sub dir" / "juego.blb";
    for (const std::string& file : outside) {
        SCOPED_TRACE(file);
        std::string type = file == "/etc/passwd" ? "Data 1 TEXT" : "Pict 1 JPEG";
        fs::path control = dir.write("sub dir/juego.blc", "Exec 0 GLUL juego.ulx\n" + type + " \"" + file + "\"\n");
        std::ostringstream refused;
        EXPECT_EQ(run_blc({"blc", control.string(), output.string()}, refused), 1);
        EXPECT_EQ(refused.str(), control.string() + ":2: error: el fichero \"" + file +
                                     "\" esta fuera de la carpeta del juego; para empaquetarlo, da a blc la opcion "
                                     "--permitir-recursos-externos\n");
        EXPECT_FALSE(fs::exists(output));
        if (file == "/etc/passwd") continue;
        std::ostringstream allowed;
        EXPECT_EQ(run_blc({"blc", "--permitir-recursos-externos", control.string(), output.string()}, allowed), 0)
            << allowed.str();
        EXPECT_EQ(read_blorb(read(output)).at(1).data, jpeg_bytes);
        fs::remove(output);
    }
    fs::path inside = dir.write("sub dir/juego.blc", "Exec 0 GLUL juego.ulx\nPict 1 PNG fotos/../uno.png\n");
    std::ostringstream out;
    EXPECT_EQ(run_blc({"blc", inside.string(), output.string()}, out), 0) << out.str();
}

TEST(BlcProgram, AByteOrderMarkBeforeTheFirstLineIsNoText) {
    temp_dir dir;
    dir.write_fixtures();
    for (const char* first : {"; generado por prexol\n", ""}) {
        fs::path control = dir.write("juego.blc", "\xEF\xBB\xBF" + std::string(first) + "Exec 0 GLUL juego.ulx\n");
        std::ostringstream out;
        EXPECT_EQ(run_blc({"blc", control.string(), (dir.path / "juego.blb").string()}, out), 0) << out.str();
    }
}

TEST(BlcGlulxe, TheInterpreterPlaysTheStoryInsideTheBlorb) {
    if (!found_program(BRX_GLULXE))
        GTEST_SKIP() << "glulxe is not installed";
    temp_dir dir;
    dir.write_fixtures();
    fs::path control = dir.write("juego.blc", "Exec 0 GLUL juego.ulx\nPict 1 PNG \"sub dir/uno.png\"\n");
    std::ostringstream out;
    ASSERT_EQ(run_blc({"blc", control.string(), (dir.path / "juego.blb").string()}, out), 0);
    EXPECT_NE(glulxe_output(dir.path / "juego.blb").find("Hola desde Blorb"), std::string::npos);
}

// The Meta lines become the iFiction record, after the indexed chunks and not indexed itself:
// the same control file without them packs the same bytes without that chunk.
TEST(BlcMetadata, MetaLinesBecomeARecordThatAnXmlParserReadsBack) {
    if (!found_program(BRX_PYTHON)) GTEST_SKIP() << "python3 is not installed";
    temp_dir dir;
    dir.write_fixtures();
    const std::string resources = "Exec 0 GLUL juego.ulx\nPict 1 PNG \"sub dir/uno.png\"\n";
    fs::path control = dir.write("juego.blc", resources +
                                                  "Meta title \"El \"\"faro\"\" & <la mar>\" ; comentario\n"
                                                  "meta AUTHOR \"Mar\xed" "a Pe\xf1" "a\"\n"
                                                  "Meta description \"Una noche de tormenta,\"\n"
                                                  "Meta description \"  el faro est\xc3\xa1 apagado.  \"\n"
                                                  "Meta seriesnumber \"02\"\n"
                                                  "Meta forgiveness \"polite\"\n"
                                                  "Meta ifid \"0ba84358-e87b-4d56-9062-a1ed766347aa\"\n");
    std::ostringstream out;
    ASSERT_EQ(run_blc({"blc", control.string(), (dir.path / "juego.blb").string()}, out), 0) << out.str();
    std::string blorb = read(dir.path / "juego.blb");
    auto chunks = all_chunks(blorb);
    ASSERT_EQ(chunks.size(), 4u);
    EXPECT_EQ(chunks[3].first, "IFmd");
    EXPECT_EQ(word_at(blorb, 20), 2u) << "the record is not indexed";
    EXPECT_EQ(parsed_record(dir, chunks[3].second),
              "ifid=0BA84358-E87B-4D56-9062-A1ED766347AA\n"
              "ifid=GLULX-00000100-" + hex_word(word_at(tiny_story(), 32)) + "\n"
              "format=glulx\n"
              "title=El \"faro\" & <la mar>\n"
              "author=Mar\xc3\xad" "a Pe\xc3\xb1" "a\n"
              "language=es\n"
              "description=Una noche de tormenta, el faro est\xc3\xa1 apagado.\n"
              "seriesnumber=2\n"
              "forgiveness=Polite\n");
    EXPECT_EQ(out.str(), "Fichero Blorb " + (dir.path / "juego.blb").string() + " escrito: 2 recursos, los datos del juego, " +
                             std::to_string(blorb.size()) + " bytes.\n");

    fs::path plain = dir.write("solo.blc", resources);
    ASSERT_EQ(run_blc({"blc", plain.string(), (dir.path / "solo.blb").string()}, out), 0);
    std::string without = read(dir.path / "solo.blb");
    size_t record = 8 + chunks[3].second.size() + chunks[3].second.size() % 2;
    ASSERT_EQ(blorb.size(), without.size() + record);
    EXPECT_EQ(blorb.substr(8, without.size() - 8), without.substr(8));
}

// The IFID the story gives itself wins; else it is made of the header, as Inform's or as any
// other Glulx story's.
TEST(BlcMetadata, TheStorysOwnIfidFollowsItsHeader) {
    std::string story = tiny_story();
    std::string checksum = hex_word(word_at(story, 32));
    std::string with_uuid = story;
    with_uuid.replace(100, 48, "UUID://0BA84358-E87B-4D56-9062-A1ED766347AA//xyz");
    std::string bad_uuid = story;
    bad_uuid.replace(100, 11, "UUID://ab//");
    std::string inform = story;
    inform.replace(36, 4, "Info").replace(52, 8, std::string("\0\x03" "26-12a", 8));
    const std::vector<std::pair<std::string, std::string>> cases = {
        {story, "GLULX-00000100-" + checksum},
        {with_uuid, "0BA84358-E87B-4D56-9062-A1ED766347AA"},
        {bad_uuid, "GLULX-00000100-" + checksum},
        {inform, "GLULX-3-26-12a-" + checksum},
        {story.substr(0, 255), ""},
    };
    for (const auto& [bytes, ifid] : cases) EXPECT_EQ(glulx_story_ifid(bytes), ifid) << ifid;
}

TEST(BlcMetadata, BadMetaLinesAreNamedAndNoOutputIsWritten) {
    temp_dir dir;
    dir.write_fixtures();
    const std::string story = "Exec 0 GLUL juego.ulx\n";
    const std::string named = "Meta title \"T\"\nMeta author \"A\"\n";
    struct bad_case {
        std::string control;
        int line;
        std::string message;
    };
    const bad_case cases[] = {
        {story + "Meta titulo \"T\"\n", 2,
         "dato desconocido \"titulo\" (se esperaba ifid, title, author, language, headline, firstpublished, genre, "
         "group, description, series, seriesnumber, forgiveness)"},
        {story + "Meta\n", 2, "dato desconocido \"\" (se esperaba ifid, title, author, language, headline, "
                              "firstpublished, genre, group, description, series, seriesnumber, forgiveness)"},
        {story + "Meta title T\n", 2, "se esperaba el texto entre comillas en Meta title"},
        {story + "Meta title \"T\n", 2, "falta la comilla de cierre en Meta title"},
        {story + "Meta title \"El \"faro\"\"\n", 2,
         "tras la comilla de cierre solo puede ir un comentario (unas comillas dentro del texto se escriben dos "
         "veces: \"\") en Meta title"},
        {story + "Meta title \"  \"\n", 2, "Meta title no puede ir vacio"},
        {story + "Meta title \"a\tb\"\n", 2, "Meta title lleva un caracter de control"},
        {story + "Meta title \"a\xc2\x85" "b\"\n", 2, "Meta title lleva un caracter de control"},
        {story + named + "Meta title \"Otro\"\n", 4, "Meta title ya se ha dado antes: cada dato va una sola vez"},
        {story + named + "Meta ifid \"GLULX_1\"\n", 4,
         "Meta ifid no es un IFID: de 8 a 63 letras, cifras y guiones, como un UUID"},
        {story + named + "Meta language \"espa\xc3\xb1ol\"\n", 4, "Meta language no es un codigo de idioma como es o es-ES"},
        {story + named + "Meta language \"e-ES\"\n", 4, "Meta language no es un codigo de idioma como es o es-ES"},
        {story + named + "Meta firstpublished \"2027-02-29\"\n", 4,
         "Meta firstpublished no es una fecha como 2026 o 2026-12-21"},
        {story + named + "Meta firstpublished \"26\"\n", 4, "Meta firstpublished no es una fecha como 2026 o 2026-12-21"},
        {story + named + "Meta seriesnumber \"0\"\n", 4, "Meta seriesnumber tiene que ser un numero mayor que 0"},
        {story + named + "Meta forgiveness \"Amable\"\n", 4,
         "Meta forgiveness tiene que ser Merciful, Polite, Tough, Nasty o Cruel"},
        {story + "; datos\nMeta title \"T\"\n", 3, "falta Meta author: los datos del juego llevan siempre titulo y autor"},
        {story + "Meta headline \"H\"\n", 2,
         "faltan Meta title y Meta author: los datos del juego llevan siempre titulo y autor"},
        {"Pict 1 JPEG foto.jpg\n" + named, 2,
         "los datos del juego necesitan su IFID: da la historia en una linea Exec, o una linea Meta ifid"},
    };
    for (const bad_case& test : cases) {
        fs::path control = dir.write("juego.blc", test.control);
        fs::path output = dir.path / "juego.blb";
        std::ostringstream out;
        EXPECT_EQ(run_blc({"blc", control.string(), output.string()}, out), 1) << test.control;
        EXPECT_EQ(out.str(), control.string() + ":" + std::to_string(test.line) + ": error: " + test.message + "\n");
        EXPECT_FALSE(fs::exists(output)) << test.control;
    }
    // With an IFID of the author's, no story is needed.
    fs::path control = dir.write("juego.blc", "Pict 1 JPEG foto.jpg\n" + named + "Meta ifid \"ABCDEFGH\"\n");
    std::ostringstream out;
    EXPECT_EQ(run_blc({"blc", control.string(), (dir.path / "juego.blb").string()}, out), 0) << out.str();
}
