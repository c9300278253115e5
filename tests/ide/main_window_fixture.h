// The editor's main window as a test opens it: a folder of its own for the settings file and the
// games, the message boxes collected, and its parts found by their control names.
#pragma once

#include <QListWidget>
#include <QStringList>
#include <QTabWidget>
#include <QTemporaryDir>

#include <memory>

#include "UMain.h"
#include "UPrompts.h"

struct TMainWindowFixture {
    std::unique_ptr<QTemporaryDir> dir;
    std::unique_ptr<TfMain> w;
    QStringList boxes;  // the text of every message box shown, each answered yes

    // A new folder, before the window opens, so that a test can put files in it first.
    void NewFolder() { dir = std::make_unique<QTemporaryDir>(); }
    void CollectBoxes() {
        boxes.clear();
        SetBoxHandler([this](TBoxKind, const QString&, const QString& text) {
            boxes << text;
            return true;
        });
    }
    // The window, started with the files of its command line.
    void OpenWindow(const QStringList& files = {}) {
        w = std::make_unique<TfMain>(dir->filePath("BrelandixED.ini"));
        w->FormShow(files);
    }
    void CloseWindow() {
        w.reset();
        SetBoxHandler({});
    }

    // The pages' tabs; the puzzle generator has tabs of the same name, outside the central widget.
    QTabWidget* page_control() const { return w->centralWidget()->findChild<QTabWidget*>("PageControl"); }
    QListWidget* compile_box() const { return w->findChild<QListWidget*>("CompileBox"); }
    QListWidget* results_list() const { return w->findChild<QListWidget*>("Results"); }
};
