#pragma once

#include "run/RunLog.h"

#include <QString>
#include <QStringList>

// The run log of the site build (the run window's ListBox1): one entry per line, a current row
// that the run moves to its last line when it opens a step, and the number of the log part
// (ListBox1's Tag), which grows each time a full log is saved away.
class SiteLog : public RunLog {
public:
    virtual int count() const = 0;
    virtual QString line(int row) const = 0;
    virtual void insert(int row, const QString& line) = 0;
    virtual void setLine(int row, const QString& line) = 0;
    virtual int currentRow() const = 0; // -1 when none
    virtual void setCurrentRow(int row) = 0;
    virtual int part() const = 0;
    virtual void setPart(int part) = 0;

    QStringList lines() const;
    void selectLast() { setCurrentRow(count() - 1); }
};

// The log held in memory (tests, tools).
class MemorySiteLog : public SiteLog {
public:
    QStringList rows;
    int current = -1;
    int partNumber = 1;

    int count() const override { return int(rows.size()); }
    QString line(int row) const override { return rows.value(row); }
    void append(const QString& line) override { rows << line; }
    void insert(int row, const QString& line) override { rows.insert(row, line); }
    void setLine(int row, const QString& line) override {
        if (row >= 0 && row < rows.size())
            rows[row] = line;
    }
    void clear() override {
        rows.clear();
        current = -1;
    }
    int currentRow() const override { return current; }
    void setCurrentRow(int row) override { current = row; }
    int part() const override { return partNumber; }
    void setPart(int part) override { partNumber = part; }
};

// A line of the log that the run rewrites in place (counters, the ". OK" of a page step). When
// the log was cleared by a rotation meanwhile, the line is added again.
class SiteLogLine {
public:
    SiteLogLine(SiteLog& log, const QString& text);
    void set(const QString& text);

private:
    SiteLog& m_log;
    int m_row;
    QString m_text;
};

namespace SiteLogFile {
// "LogCreatorSite.txt", and "LogCreatorSite_<n>.txt" for the parts of a rotated log.
QString name(int part = 0);
// The two lines that head part n (n > 1) of a rotated log: the file of the part before it and a
// line of 25 "=" that ends in a carriage return of its own.
QStringList partHeader(int part);
// The lines as 8-bit text, each followed by CR LF, written beside the target and renamed into
// place. False with the system's reason when it cannot be written.
bool save(const QString& path, const QStringList& lines, QString* error = nullptr);
} // namespace SiteLogFile
