// The options dialog: the programs of the build chain, the starter library, the help home, the
// two build switches, and where the template library and its plug-ins are.
#pragma once

#include <QDialog>

#include "UInifile.h"

class QCheckBox;
class QLineEdit;
class QListWidget;
class QPushButton;

class TfOptions : public QDialog {
    Q_OBJECT
public:
    TfOptions(const QString& programDir, QWidget* parent);

    void SetFields(const TSettings& settings);
    // The fields into the settings; the recent files are left alone.
    void TakeFields(TSettings& settings) const;
    void FormShow();  // fills the information tab

    QLineEdit *EditCompiler, *EditAssembler, *EditPreprocesor, *EditInterpreter, *EditLibrary, *EditPacker;
    QLineEdit* EdithelpBasePath;
    QCheckBox *CheckPreprocessor, *CheckDelTmpFiles, *CheckExternalResources;
    QLineEdit* ECoreLibraryPath;
    QListWidget* ListPlugins;

protected:
    void showEvent(QShowEvent* event) override;

private:
    QWidget* make_general_tab();
    QWidget* make_information_tab();
    QPushButton* make_browse(int number, QLineEdit* field);
    void BrowseClick(int number, QLineEdit* field);
    QString library_directory() const;

    QString program_dir_;
};
