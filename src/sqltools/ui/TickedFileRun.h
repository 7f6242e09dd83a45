#pragma once

#include "platform/WindowLanguage.h"

#include <QString>
#include <QStringList>

#include <functional>

class CsvImportPage;
class Prompter;
class QListWidget;
class QToolButton;

// The entries of a folder for a file list: "." and ".." and sub-folders included, names sorted
// without regard to case, the mask matched without regard to case ("*.sql" finds ".SQL").
QStringList listFolderEntries(const QString& folder, const QString& mask = QStringLiteral("*"));

// A folder as the runs use it: trimmed, with the separator at its end; empty stays empty.
QString runFolder(const QString& text);

// True when two folder texts name the same folder (compared as canonical paths where they exist).
bool sameFolder(const QString& a, const QString& b);

// Fills a file list with the folder's entries, unticked.
void fillFileList(QListWidget* list, const QString& folder, const QString& mask = QStringLiteral("*"));
// Sets every item to the opposite of the selected item's tick (the first item's without a
// selection); an empty list stays as it is.
void toggleFileList(QListWidget* list);

// One member of the ticked-file run of the CSV page: its buttons, checks, texts and per-file work.
struct TickedRunMember {
    enum class Outcome { Done, Failed, Stopped };
    enum class Gauge { Own, Index, IndexPlusOne };

    QToolButton* start = nullptr; // Tag: running flag
    QToolButton* stop = nullptr;  // Tag: stop flag
    QString runName;
    bool refuseSameFolders = false;
    bool untickDone = true;    // a file done is unticked
    bool countFailures = true; // a failed file counts an error (otherwise a failure ends the run)
    bool resetGauge = true;
    Gauge gauge = Gauge::Index;
    QString notice;                // shown before the start, when not empty
    QString stopQuestionAfterFile; // asked after every file while a stop is requested, when not empty
    QString summary;               // the closing message
    QString errorText;             // before the error count
    QString closingText;           // after it
    // Per-file work on input folder + name, output folder + name. Throwing CsvToolError is a
    // failure: counted (its text closes the summary), or ending the run with its text
    // (countFailures false).
    std::function<Outcome(const QString& inputPath, const QString& outputFolder, const QString& name)> work;
};

// The run over the ticked files of CheckListBox7 (Edit25 to Edit26), with the page's shared
// panel, labels and gauge. Everything happens on the window thread; the window processes events
// between steps.
class TickedFileRun {
public:
    TickedFileRun(CsvImportPage& page, Prompter& prompter, std::function<WindowLanguage()> language);

    void run(const TickedRunMember& member);

    // For the per-file work: when the stop flag of the member is set, asks the question; Yes
    // returns true, No clears the flag.
    bool stopConfirmed(const TickedRunMember& member, const QString& question);
    // Lets the window process events, at most every few milliseconds.
    static void processEvents(bool force = false);
    // A line for the end of the summary, from the per-file work (something the operator should
    // know about a file that did not fail).
    void addNote(const QString& line) { m_notes << line; }

    // Common messages of the page.
    QString text(const char* russian, const char* english) const;

private:
    CsvImportPage& m_page;
    Prompter& m_prompter;
    std::function<WindowLanguage()> m_language;
    QStringList m_notes;
};
