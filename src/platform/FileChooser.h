#pragma once

#include <QString>

class QWidget;

// The one file-open dialog of the main window. The real one is a non-native QFileDialog, so a
// desktop and Xvfb show the same; tests answer with a prepared path.
class FileChooser {
public:
    virtual ~FileChooser() = default;
    // Full path of the chosen file, empty when the operator cancels. The filter uses the
    // "Title|pattern" form of the settings and messages.
    virtual QString openFile(QWidget* parent, const QString& startFolder, const QString& filter) = 0;
    // Full path of the chosen folder, empty when the operator cancels. Choosers that know no
    // folders answer as a cancel.
    virtual QString chooseFolder(QWidget* parent, const QString& title, const QString& startFolder) {
        (void)parent, (void)title, (void)startFolder;
        return {};
    }
};

class QtFileChooser : public FileChooser {
public:
    QString openFile(QWidget* parent, const QString& startFolder, const QString& filter) override;
    QString chooseFolder(QWidget* parent, const QString& title, const QString& startFolder) override;
};
