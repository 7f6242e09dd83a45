#pragma once

#include <QString>

// The export log of the Export tab (ListBox1): one text line per event. Exporters only append;
// the run clears it when it starts.
class ExportLog {
public:
    virtual ~ExportLog() = default;
    virtual void append(const QString& line) = 0;
    virtual void clear() = 0;
};
