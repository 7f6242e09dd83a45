#pragma once

// A whole program start in a temporary program folder, with scripted prompts, a recording
// opener and a file dialog that answers with a prepared path; plus the small demo catalogue.
#include "DemoCatalogue.h"
#include "RecordingOpener.h"
#include "ScriptedPrompter.h"
#include "TestSupport.h"
#include "catalogue/ui/SettingsPage.h"
#include "main/ui/Application.h"
#include "main/ui/TForm7.h"
#include "platform/FileChooser.h"
#include "platform/ProgramFolder.h"

#include <QDir>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QtTest>

#include <memory>

class FakeFileChooser : public FileChooser {
public:
    QString answer;
    QString lastFilter;
    int asked = 0;
    QString openFile(QWidget*, const QString&, const QString& filter) override {
        ++asked;
        lastFilter = filter;
        return answer;
    }
};

// The small demo catalogue, written once per test program.
inline const QString& demoDsn() {
    static QTemporaryDir dir;
    static const QString dsn = [] {
        QString error;
        const QString path = DemoCatalogue::writeSmall(dir.path(), &error);
        if (path.isEmpty())
            qFatal("demo catalogue: %s", qPrintable(error));
        return path;
    }();
    return dsn;
}

inline QString demoDatabase() {
    return QFileInfo(demoDsn()).absolutePath() + QStringLiteral("/demo.sqlite");
}

// The string the settings page builds for the demo catalogue with the built-in account.
inline QString demoBuiltString() {
    return QStringLiteral(
               "Provider=MSDASQL.1;Password=pwk_fault_5;User ID=tecdoc;Extended Properties=\"Driver={SQLite3};"
               "Database=") +
           demoDatabase() + QStringLiteral(";UID=tecdoc;PWD=pwk_fault_5\"");
}

struct UiFixture {
    TempProgramFolder folder;
    ScriptedPrompter prompter;
    RecordingOpener opener;
    FakeFileChooser chooser;
    std::unique_ptr<Application> app;

    ~UiFixture() { stop(); }

    QString settingsPath() const { return folder.file(QStringLiteral("SetAdminDorventa.ini")); }

    // Creates the ten objects and shows the main window, as the entry does.
    void start() {
        stop();
        app = std::make_unique<Application>(Services{prompter, opener, chooser});
        app->Form7().show();
    }
    void stop() { app.reset(); }

    TForm7& w() const { return app->Form7(); }
    SettingsPage& page() const { return app->Form7().settingsPage(); }

    bool verifyPrompts() {
        QString why;
        const bool ok = prompter.verify(&why);
        if (!ok)
            qWarning("%s", qPrintable(why));
        prompter.clear();
        return ok;
    }
};

// A copy of the demo catalogue in folder, changed by the given statements (straight SQLite, not
// the program's route), and the connection string the settings page would build for it.
inline QString changedDemoCatalogue(const QString& folder, const QStringList& statements) {
    const QString path = QDir(folder).filePath(QStringLiteral("changed.sqlite"));
    QFile::remove(path);
    if (!QFile::copy(demoDatabase(), path))
        qFatal("cannot copy the demo catalogue");
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("fixture"));
        db.setDatabaseName(path);
        if (!db.open())
            qFatal("cannot open the copy");
        for (const QString& s : statements) {
            QSqlQuery q(db);
            if (!q.exec(s))
                qFatal("%s", qPrintable(q.lastError().text()));
        }
        db.close();
    }
    QSqlDatabase::removeDatabase(QStringLiteral("fixture"));
    return QString(demoBuiltString()).replace(demoDatabase(), path);
}

// A settings file with the catalogue string and, when given, the kept language and country.
inline void writeSettingsFile(const QString& path, const QString& connectionString, int keep = -1, int lng = 0,
                              int cou = 0) {
    QByteArray text = "[SET_QVR]\r\nCONNECTIONSTRING=" + connectionString.toUtf8() + "\r\n";
    if (keep >= 0)
        text += "[SETLOCALIZATION]\r\nSAVESETTING=" + QByteArray::number(keep) +
                "\r\nUSSLNGID=" + QByteArray::number(lng) + "\r\nUSSCOUID=" + QByteArray::number(cou) + "\r\n";
    if (!writeBytes(path, text))
        qFatal("cannot write the settings file");
}
