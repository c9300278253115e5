// blc, the Blorb packer: a control file of resources in, an IFF FORM IFRS file with its resource
// index out, and the game's bibliographic data (Meta lines) as its iFiction record.
#pragma once

#include <cstdint>
#include <filesystem>
#include <iosfwd>
#include <optional>
#include <string>
#include <vector>

struct blorb_resource {
    std::string usage;       // "Exec", "Pict", "Snd " or "Data"
    uint32_t number = 0;
    std::string chunk_type;  // "GLUL", "PNG ", ... ("FORM" for AIFF)
    std::string data;        // the chunk's data bytes
};

struct control_error {
    int line = 0;
    std::string text;
};

struct control_result {
    std::vector<blorb_resource> resources;
    std::vector<std::filesystem::path> files;  // where each resource was read: no output may replace one
    std::string metadata_record;  // the iFiction XML of the Meta lines; "" when there are none
    std::optional<control_error> error;
};

// Reads the control file's text; resource files are relative to base_dir, and must lie in it or
// below unless outside_allowed (a control file from someone else could name a private file).
control_result read_control_file(const std::string& text, const std::filesystem::path& base_dir,
                                 bool outside_allowed = false);

// The whole Blorb file: resources in the order given, each chunk indexed once, then the IFmd
// chunk of the metadata record when there is one.
std::string build_blorb(const std::vector<blorb_resource>& resources, const std::string& metadata_record = "");

// The option that lets resources come from outside the control file's folder.
inline constexpr std::string_view outside_option = "--permitir-recursos-externos";

// The program: blc [--permitir-recursos-externos] CONTROL OUTPUT. Exit status 0, or 1 with no
// output file.
int run_blc(const std::vector<std::string>& args, std::ostream& out);
