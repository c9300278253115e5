// The .sce as edits on its source. A preprocessed source is nearly all its own bytes: only the
// lines prexol changes are held apart, and the rest is written straight from the source's buffer.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

class atomic_file;

class sce_text {
public:
    // The source must outlive the text.
    explicit sce_text(std::string_view source) : source_(source) {}

    // The source's bytes [at, at + length) become bytes. Edits come in the source's order and
    // do not overlap.
    void replace(std::size_t at, std::size_t length, std::string_view bytes);

    std::string joined() const;
    bool write_to(atomic_file& file) const;

private:
    struct edit {
        std::size_t at;
        std::size_t length;
        std::size_t added_end;  // the edit's bytes end here in added_
    };

    template <class Emit>
    void for_each_run(Emit emit) const;

    std::string_view source_;
    std::string added_;
    std::vector<edit> edits_;
};
