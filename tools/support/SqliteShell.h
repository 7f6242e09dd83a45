#pragma once

// Shared by the benchmark tools: the sqlite3 shell (or another program) run on a script beside
// the program, with its time and its own peak memory.

#include <QByteArray>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QString>
#include <QStringList>

struct ShellFigures {
    bool ok = false;
    double seconds = 0;
    long peakKiB = -1; // the shell's own high-water mark
    QString error;
};

// The peak resident size of a running process, from its own high-water mark; -1 when it cannot
// be read. The rusage of a child once it ends would not do: a forked child starts with the size
// of its parent, and the kernel keeps that mark across the exec.
inline long peakKiBOf(qint64 pid) {
    QFile status(QStringLiteral("/proc/%1/status").arg(pid));
    if (!status.open(QIODevice::ReadOnly))
        return -1;
    for (const QByteArray& line : status.readAll().split('\n'))
        if (line.startsWith("VmHWM:"))
            return line.mid(6).trimmed().split(' ').value(0).toLong();
    return -1;
}

// A program with a file on its input and its output to a file, timed, its peak memory read while
// it runs (the mark goes with the process), every few ms.
inline ShellFigures runMeasured(const QString& program, const QStringList& args, const QString& input,
                                const QString& output) {
    ShellFigures f;
    QProcess p;
    p.setStandardInputFile(input);
    p.setStandardOutputFile(output);
    QElapsedTimer t;
    t.start();
    p.start(program, args);
    if (!p.waitForStarted(-1)) {
        f.error = p.errorString();
        return f;
    }
    do
        f.peakKiB = qMax(f.peakKiB, peakKiBOf(p.processId()));
    while (!p.waitForFinished(2));
    f.seconds = t.elapsed() / 1000.0;
    f.ok = p.exitStatus() == QProcess::NormalExit && p.exitCode() == 0;
    if (!f.ok)
        f.error = QString::fromLocal8Bit(p.readAllStandardError());
    return f;
}

// "sqlite3 -csv <database>" with the script on its input and its output to a file.
inline ShellFigures runSqliteShell(const QString& database, const QString& script, const QString& output) {
    return runMeasured(QStringLiteral("sqlite3"), {QStringLiteral("-csv"), database}, script, output);
}
