// brxweb: publishes a Glulx game (a .ulx story or a Blorb holding one) as a web page that plays
// it in the browser: a folder ready to upload, or one self-contained HTML file.
#pragma once

#include <cstdint>
#include <filesystem>
#include <iosfwd>
#include <optional>
#include <string>
#include <vector>

// What the page shows of the story besides the game: the title and the cover picture.
struct story_facts {
    std::string title;                // from the Blorb's metadata; empty when it has none
    std::string description;          // headline, author and blurb from the same; may be empty
    std::string cover;                // the cover picture's bytes; empty when none
    std::string cover_type;           // "png" or "jpeg"
};

// The facts of a story file's bytes, or nothing with the reason in *error when the bytes are not
// a Glulx game.
std::optional<story_facts> read_story(const std::string& bytes, std::string* error);

// One file of the page: its path inside the output and its bytes.
struct page_file {
    std::string path;
    std::string bytes;
};

// The player's files as installed beside brxweb: the page template, the modules, the
// interpreters and the licence notices.
struct player_files {
    std::string page_template;
    std::string single_start;        // un-fichero.js: how the single-file page starts
    std::string licences;
    std::vector<page_file> modules;  // reproductor/NAME, in name order
    std::string engine_js;           // interprete/glulxe.js or git.js
    std::string engine_wasm;
};

struct page_request {
    std::string story_name;  // the story file's name, as stored beside the page
    std::string story;       // its bytes
    story_facts facts;
    std::string engine;      // "glulxe" or "git"
};

// The folder's files (index.html first) and the single-file page.
std::vector<page_file> folder_page(const page_request& request, const player_files& player);
std::string single_page(const page_request& request, const player_files& player);

// The largest story the single file embeds: beyond it the page grows too slow to open.
constexpr uint64_t largest_single_story = 16u << 20;

// The program. Exit status 0 with the path written as the last line of out, or 1 with one
// error line and nothing written. The player's files are read from player_dir, by default the
// folder web/ beside the program.
int run_brxweb(const std::vector<std::string>& args, std::ostream& out);
int run_brxweb(const std::vector<std::string>& args, std::ostream& out, const std::filesystem::path& player_dir);
