// The Blorb 2.0 layout: FORM IFRS, the resource index first, then one
// chunk per resource, each padded to an even length, and the unindexed IFmd last.
#include "blc.h"

namespace {

void put_word(std::string& out, uint32_t value) {
    for (int shift = 24; shift >= 0; shift -= 8) out += static_cast<char>((value >> shift) & 0xFF);
}

uint32_t usage_word(const std::string& usage) {
    uint32_t word = 0;
    for (char c : usage) word = word << 8 | static_cast<unsigned char>(c);
    return word;
}

void put_chunk(std::string& out, const std::string& type, const std::string& data) {
    out += type;
    put_word(out, static_cast<uint32_t>(data.size()));
    out += data;
    if (data.size() % 2) out += '\0';
}

}  // namespace

std::string build_blorb(const std::vector<blorb_resource>& resources, const std::string& metadata_record) {
    uint32_t index_length = 4 + 12 * static_cast<uint32_t>(resources.size());
    std::string index = "RIdx";
    put_word(index, index_length);
    put_word(index, static_cast<uint32_t>(resources.size()));
    std::string chunks;
    uint32_t offset = 12 + 8 + index_length;
    for (const blorb_resource& resource : resources) {
        put_word(index, usage_word(resource.usage));
        put_word(index, resource.number);
        put_word(index, offset + static_cast<uint32_t>(chunks.size()));
        put_chunk(chunks, resource.chunk_type, resource.data);
    }
    if (!metadata_record.empty()) put_chunk(chunks, "IFmd", metadata_record);
    std::string file = "FORM";
    put_word(file, static_cast<uint32_t>(4 + index.size() + chunks.size()));
    file += "IFRS";
    return file + index + chunks;
}
