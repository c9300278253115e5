#include "UOptions.h"

#include <QCheckBox>
#include <QDialogButtonBox>
#include <QDir>
#include <QFileInfo>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTabWidget>
#include <QVBoxLayout>

#include "UPrompts.h"

namespace {

QLineEdit* make_field(const char* name) {
    auto* field = new QLineEdit;
    field->setObjectName(QString::fromLatin1(name));
    return field;
}

QCheckBox* make_check(const char* name, const QString& caption, const QString& hint) {
    auto* check = new QCheckBox(caption);
    check->setObjectName(QString::fromLatin1(name));
    check->setToolTip(hint);
    return check;
}

}  // namespace

TfOptions::TfOptions(const QString& programDir, QWidget* parent) : QDialog(parent), program_dir_(programDir) {
    setObjectName("fOptions");
    setWindowTitle("Opciones");
    setModal(true);
    auto* tabs = new QTabWidget;
    tabs->addTab(MakeGeneralTab(), "General");
    tabs->addTab(MakeInformationTab(), QString::fromUtf8("Información"));
    auto* buttons = new QDialogButtonBox;
    auto* ok = buttons->addButton("&Aceptar", QDialogButtonBox::AcceptRole);
    auto* cancel = buttons->addButton("&Cancelar", QDialogButtonBox::RejectRole);
    ok->setObjectName("BOk");
    cancel->setObjectName("BCancel");
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(tabs);
    layout->addWidget(buttons);
    layout->setSizeConstraint(QLayout::SetFixedSize);
}

QWidget* TfOptions::MakeGeneralTab() {
    EditCompiler = make_field("EditCompiler");
    EditAssembler = make_field("EditAssembler");
    EditPreprocesor = make_field("EditPreprocesor");
    EditInterpreter = make_field("EditInterpreter");
    EditLibrary = make_field("EditLibrary");
    EditPacker = make_field("EditPacker");
    EdithelpBasePath = make_field("EdithelpBasePath");
    EdithelpBasePath->setToolTip("Carpeta o URL donde está la documentación de Brelandix");
    struct Row {
        const char* label;
        QLineEdit* field;
        int browse;  // 0: no browse button
    };
    const Row rows[] = {
        {"Compilador", EditCompiler, 1},     {"Ensamblador", EditAssembler, 2},
        {"Preprocesador", EditPreprocesor, 3}, {"Intérprete", EditInterpreter, 4},
        {"Librería de inicio", EditLibrary, 5}, {"Empaquetador", EditPacker, 6},
        {"Inicio de la ayuda", EdithelpBasePath, 0},
    };
    auto* tab = new QWidget;
    auto* grid = new QGridLayout(tab);
    int row = 0;
    for (const Row& r : rows) {
        auto* label = new QLabel(QString::fromUtf8(r.label));
        label->setBuddy(r.field);
        grid->addWidget(label, row, 0);
        grid->addWidget(r.field, row, 1);
        if (r.browse) grid->addWidget(MakeBrowse(r.browse, r.field), row, 2);
        ++row;
    }
    CheckPreprocessor = make_check("CheckPreprocessor", "Usar preprocesador", "Preprocesar el fuente de entrada");
    CheckDelTmpFiles = make_check("CheckDelTmpFiles", "Borrar ficheros temporales",
                                  "Borra los ficheros intermedios al compilar si la compilación tuvo éxito");
    CheckExternalResources = make_check("CheckExternalResources", "Permitir recursos de fuera de la carpeta del juego",
                                        "Empaqueta también dibujos y sonidos de otras carpetas (blc "
                                        "--permitir-recursos-externos); solo para fuentes de confianza");
    grid->addWidget(CheckPreprocessor, row++, 1);
    grid->addWidget(CheckDelTmpFiles, row++, 1);
    grid->addWidget(CheckExternalResources, row, 1);
    grid->setColumnMinimumWidth(1, 360);
    return tab;
}

QWidget* TfOptions::MakeInformationTab() {
    ECoreLibraryPath = make_field("ECoreLibraryPath");
    ECoreLibraryPath->setReadOnly(true);
    ListPlugins = new QListWidget;
    ListPlugins->setObjectName("ListPlugins");
    auto* tab = new QWidget;
    auto* layout = new QVBoxLayout(tab);
    layout->addWidget(new QLabel(QString::fromUtf8("Directorio de la librería BXL")));
    layout->addWidget(ECoreLibraryPath);
    layout->addWidget(new QLabel("Plugins instalados"));
    layout->addWidget(ListPlugins);
    return tab;
}

QPushButton* TfOptions::MakeBrowse(int number, QLineEdit* field) {
    auto* button = new QPushButton("...");
    button->setObjectName(QStringLiteral("Browse%1").arg(number));
    button->setFixedWidth(32);
    connect(button, &QPushButton::clicked, this, [this, number, field] { BrowseClick(number, field); });
    return button;
}

void TfOptions::BrowseClick(int number, QLineEdit* field) {
    TFileDialogRequest request;
    // Programs on Linux have no extension, so the executables' choice shows every file.
    request.filter = number == 5 ? QStringLiteral("Todos los archivos (*.*)|*")
                                 : QStringLiteral("Ficheros ejecutables|*|Todos los archivos (*.*)|*");
    request.directory = program_dir_;
    const QString chosen = ChooseFile(this, request);
    if (!chosen.isEmpty()) field->setText(QFileInfo(chosen).absoluteFilePath());
}

void TfOptions::SetFields(const TSettings& s) {
    EditInterpreter->setText(s.Interpreter);
    EditCompiler->setText(s.Compiler);
    EditLibrary->setText(s.Library);
    EditAssembler->setText(s.Assembler);
    EditPreprocesor->setText(s.Preprocessor);
    EdithelpBasePath->setText(s.Help);
    EditPacker->setText(s.Packer);
    CheckPreprocessor->setChecked(s.UsePreprocessor);
    CheckDelTmpFiles->setChecked(s.DelTempFiles);
    CheckExternalResources->setChecked(s.ExternalResources);
}

void TfOptions::TakeFields(TSettings& s) const {
    s.Compiler = EditCompiler->text();
    s.Interpreter = EditInterpreter->text();
    s.Library = EditLibrary->text();
    s.Preprocessor = EditPreprocesor->text();
    s.Assembler = EditAssembler->text();
    s.UsePreprocessor = CheckPreprocessor->isChecked();
    s.DelTempFiles = CheckDelTmpFiles->isChecked();
    s.ExternalResources = CheckExternalResources->isChecked();
    s.Packer = EditPacker->text();
    s.Help = EdithelpBasePath->text();
}

QString TfOptions::LibraryDirectory() const {
    const QString variable = qEnvironmentVariable("BRXCLIBPATH");
    if (!variable.isEmpty()) return variable;
    const QString compiler = QString(EditCompiler->text()).replace('\\', '/');
    if (compiler.contains('/')) return QFileInfo(compiler).path();
    return program_dir_;
}

void TfOptions::FormShow() {
    const QString dir = LibraryDirectory();
    ECoreLibraryPath->setText(dir);
    ListPlugins->clear();
    const QDir bxl(dir + "/bxl");
    ListPlugins->addItems(bxl.entryList({"*.plu"}, QDir::Files | QDir::Hidden | QDir::System, QDir::Unsorted));
}

void TfOptions::showEvent(QShowEvent* event) {
    FormShow();
    QDialog::showEvent(event);
}
