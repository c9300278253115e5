#include "sce_text.h"

#include "brx/files.h"

namespace {

// Edits closer than this become one that takes the source's bytes between them along, so a
// source changed on every short line holds one copy of its text and not an edit per line.
constexpr std::size_t shortest_kept_run = 64;

}  // namespace

void sce_text::replace(std::size_t at, std::size_t length, std::string_view bytes) {
    if (!edits_.empty()) {
        edit& last = edits_.back();
        std::size_t last_end = last.at + last.length;
        if (at - last_end < shortest_kept_run) {
            added_.append(source_.substr(last_end, at - last_end));
            added_.append(bytes);
            last.length = at + length - last.at;
            last.added_end = added_.size();
            return;
        }
    }
    added_.append(bytes);
    edits_.push_back({at, length, added_.size()});
}

// The text's runs in order, alternately the source's and an edit's; empty ones are left out.
template <class Emit>
void sce_text::for_each_run(Emit emit) const {
    std::size_t from = 0;
    std::size_t added_from = 0;
    auto emit_run = [&emit](std::string_view run) {
        if (!run.empty()) emit(run);
    };
    for (const edit& change : edits_) {
        emit_run(source_.substr(from, change.at - from));
        emit_run(std::string_view(added_).substr(added_from, change.added_end - added_from));
        from = change.at + change.length;
        added_from = change.added_end;
    }
    emit_run(source_.substr(from));
}

std::string sce_text::joined() const {
    std::string text;
    text.reserve(source_.size() + added_.size());
    for_each_run([&text](std::string_view run) { text.append(run); });
    return text;
}

// A run of a megabyte or more goes from the source to the file with no copy; the writer
// gathers the small ones.
bool sce_text::write_to(atomic_file& file) const {
    bool written = true;
    for_each_run([&](std::string_view run) { written = written && file.write(run); });
    return written;
}
