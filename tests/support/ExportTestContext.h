#pragma once

#include "ExportFakes.h"
#include "FailingFile.h"
#include "ScriptedPrompter.h"
#include "TestCatalogue.h"
#include "TestSupport.h"

#include "export/engine/ExportContext.h"
#include "run/CellLook.h"
#include "run/IdFilter.h"

#include <QDir>
#include <QMap>
#include <QTemporaryDir>

// Everything an exporter needs, headless: a temporary program folder, an export folder beside
// it, a scripted prompter, a fixed clock, a recording log and progress, plain run flags, real
// file operations that tests can make fail, id filters, a cell look (a test changes the look
// between rows as the look dialog would) and a catalogue session of its own.
class ExportTestContext {
public:
    ExportTestContext() {
        QDir(m_out.path()).mkpath(QStringLiteral("out"));
        ctx.exportFolder = m_out.path() + QStringLiteral("/out");
        // The window's events between rows only, as many as the rows: a test that reads in its
        // reads too sets a pace.
        ctx.readPaceMs = -1;
    }
    QString outputDir() const { return m_out.path() + QStringLiteral("/out/"); }
    QString out(const QString& name) const { return outputDir() + name; }
    QString program(const QString& name) const { return folder.file(name); }
    QStringList outputFiles() const {
        return QDir(outputDir()).entryList(QDir::Files | QDir::Dirs | QDir::Hidden | QDir::NoDotAndDotDot, QDir::Name);
    }
    // Every output file's bytes by name, to compare two runs whole.
    QMap<QString, QByteArray> outputBytes() const {
        QMap<QString, QByteArray> files;
        for (const QString& name : outputFiles())
            files[name] = readBytes(out(name));
        return files;
    }

    TempProgramFolder folder;
    ScriptedPrompter prompter;
    RecordingLog log;
    FakeProgress progress;
    FakeRunControl run;
    FakeClock clock;
    FaultyFileOps files;
    IdFilters ids;
    CellLook look;
    TestCatalogue catalogue;
    WindowLanguage language = WindowLanguage::English;
    bool equalsOpener = false;
    ExportContext ctx{prompter,
                      log,
                      progress,
                      run,
                      clock,
                      files,
                      ids,
                      look,
                      catalogue,
                      folder.path(),
                      QString(),
                      [this] { return language; },
                      [this] { return equalsOpener; }};

private:
    QTemporaryDir m_out;
};
