#pragma once

#include "run/OutputFile.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <exception>
#include <functional>

struct ExportContext;
struct SeriesItem;

// The steps shared by the exporters that write files of their own (pictures, documents, logos)
// rather than table rows, as ExportTableFile is for the tables: start and end lines, the export
// folder, the brand-list checks, the stop question, the ART_ID filter and the dated failure lines
// "<date time>   [error:<tag>] <text>". Each export keeps its own order of steps.
class ExportFileRun {
public:
    struct Texts {
        QString tag;       // "ExportImages"
        QString startText; // " START EXPORT IMAGES ..."
        QString endText;   // " END EXPORT IMAGES ..."
    };

    ExportFileRun(ExportContext& ctx, Texts texts);

    // A message in the window language.
    void message(const QString& russian, const QString& english);
    // The list has items and at least one is ticked; false after saying which is not so.
    bool brandsChosen(const QList<SeriesItem>& brands);

    void logStart();
    void logEnd(int saved);

    // The export folder with its trailing separator; empty after the log line saying there is none,
    // so that nothing is written anywhere else.
    QString exportFolder();
    // parent + name + separator, made when missing. When it cannot be made, the log line names it
    // "for <kind> BRAND [<label>]" and parent is used.
    QString brandFolder(const QString& parent, const QString& name, const QString& kind, const QString& label);

    // Progress of the brand under way: its index as the step, its label as the table.
    void brandStarts(int index, const QString& label);
    // The stop question when a stop was asked for: true when the operator confirmed it (the flag
    // stays set); No clears the flag.
    bool stopConfirmed();
    // After an item of a brand: the stop question, then the item's index as the row; true when the
    // stop was confirmed.
    bool itemDone(int index);
    // True when the run's ART_ID list passes this article over; an id that is no integer passes.
    bool artRefused(const QString& artId);
    // After a failed save: false when a full disk was answered No (the stop flag is then set).
    bool goOnAfterSaveFailure(const WriteResult& failure);

    // Writes a converter batch file; false after the log line of a failure.
    bool saveBatch(const QString& path, const QStringList& lines);
    // A batch file that would be started: no shell runs batch files here.
    void logNotStarted(const QString& batchPath);

    QString now() const;
    // "<date time>   [error:<tag>] " + text, after the exception's line when there is one.
    void logError(const QString& text);
    void logFailure(const std::exception& e, const QString& text);
    // A row whose values could not be read: "<column>:[<key>] Error in the assignment of variable
    // data for writing <what>."
    void logItemFailure(const std::exception& e, const QString& column, const QString& key, const QString& what);
    // The catalogue's parameter table or the list query of a brand could not be read.
    void logParametersFailure(const std::exception& e);
    void logListFailure(const std::exception& e);
    void logUnknownError(const std::exception& e);
    // Runs the export; whatever it throws ends in the unknown-error lines.
    void guarded(const std::function<void()>& run);

    ExportContext& context() const { return m_ctx; }

private:
    void log(const QString& line);

    ExportContext& m_ctx;
    Texts m_texts;
};
