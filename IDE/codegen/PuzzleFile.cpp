#include "PuzzleFile.h"

namespace {

QString flag(bool on) { return on ? QStringLiteral("1") : QStringLiteral("0"); }

const char* const load_order[] = {"EditBoxes", "EditBoxesVisible", "CheckBoxes", "RadioButtons",
                                  "ComboBoxes"};

}  // namespace

bool write_puzzle_file(const QString& path, const Puzzle& p, QString* error) {
    ProfileFile file;
    file.load(path);
    for (const PuzzleControl& c : puzzle_controls()) {
        bool ok = true;
        switch (c.kind) {
        case FieldKind::Text:
            ok = file.write("EditBoxes", c.name, p.text(c.name));
            file.write("EditBoxesVisible", c.name, flag(p.visible(c.name)));
            break;
        case FieldKind::Check: file.write("CheckBoxes", c.name, flag(p.checked(c.name))); break;
        case FieldKind::Radio: file.write("RadioButtons", c.name, flag(p.selected(c.name))); break;
        case FieldKind::Combo:
            file.write("ComboBoxes", c.name, QString::number(p.index(c.name)));
            break;
        }
        if (!ok) {
            *error = QString::fromUtf8("No se puede guardar el puzzle en %1: el campo %2 tiene "
                                       "caracteres que el archivo no admite.")
                         .arg(path, c.name);
            return false;
        }
    }
    QString cause;
    if (file.save(path, &cause)) return true;
    *error = QString::fromUtf8("No se puede guardar el puzzle en %1: %2").arg(path, cause);
    return false;
}

std::vector<PuzzleSection> read_puzzle_file(const QString& path) {
    ProfileFile file;
    file.load(path);
    std::vector<PuzzleSection> sections;
    for (const char* name : load_order) sections.push_back({name, file.section(name)});
    return sections;
}
