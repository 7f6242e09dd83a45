#pragma once

#include "platform/Prompter.h"

#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QRadioButton>
#include <QToolButton>
#include <QWidget>

#include <optional>

class MainWindowFrame;

// SQL editor and test window: queries kept as ".sql" files in a folder, run on the connection
// string of the main window's SQL editor tab, their rows shown as a CSV or HTML file. While it is
// open the main window is disabled; closing it releases the connection.
class TForm2 : public QWidget {
    Q_OBJECT
public:
    explicit TForm2(QWidget* parent = nullptr);
    ~TForm2() override;

    // Wires the main window's "Test" button (SpeedButton66) to this window.
    void attachTo(MainWindowFrame& mainWindow);

    void SpeedButton66Click(); // main window: test the connection string, then show the editor
    bool TestEditorConnection();
    void SpeedButton2Click(); // folder picker
    void SpeedButton1Click(); // list of saved queries
    void TntListBox1Click();
    void SpeedButton3Click(); // save the query
    void SpeedButton4Click(); // run the query

    QString connectionName() const { return m_connectionName; }

    QLabel* Label1;
    QLineEdit* TntEdit1;
    QToolButton* SpeedButton2;
    QToolButton* SpeedButton1;
    QListWidget* TntListBox1;
    QLabel* Label2;
    QPlainTextEdit* TntMemo1;
    QLineEdit* TntEdit2;
    QLabel* Label4;
    QToolButton* SpeedButton3;
    QLabel* Label3;
    QRadioButton* RadioButton1;
    QRadioButton* RadioButton2;
    QToolButton* SpeedButton4;

protected:
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void FormShow();
    void FormClose();
    void releaseConnection();
    QString text(const char* russian, const char* english) const;
    QString folderWithSeparator() const;

    MainWindowFrame* m_main = nullptr;
    std::optional<WindowPrompter> m_prompter; // the main window's, owned by this window
    QString m_connectionName;
};
