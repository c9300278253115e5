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

protected:
    void showEvent(QShowEvent* event) override;

private:
    // Each field has its own name as object name, so that tests find it by it.
    QLineEdit *EditCompiler, *EditAssembler, *EditPreprocesor, *EditInterpreter, *EditLibrary, *EditPacker;
    QLineEdit* EdithelpBasePath;
    QCheckBox *CheckPreprocessor, *CheckDelTmpFiles, *CheckExternalResources;
    QLineEdit* ECoreLibraryPath;
    QListWidget* ListPlugins;

    QWidget* MakeGeneralTab();
    QWidget* MakeInformationTab();
    QPushButton* MakeBrowse(int number, QLineEdit* field);
    void BrowseClick(int number, QLineEdit* field);
    QString LibraryDirectory() const;

    QString program_dir_;
};
