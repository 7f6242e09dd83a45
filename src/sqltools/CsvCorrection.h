#pragma once

#include <QByteArray>
#include <QString>

#include <functional>

// Removes the "=" that the spreadsheet-safe form puts before text cells: every ;=" of a line
// becomes ;". A line's first cell has no ";" before it and stays as it is.
QByteArray correctCsvLine(const QByteArray& line);

// Corrects one file line by line into outputPath (replacing an earlier file only once the new one
// is complete). lineDone is called after every written line with the number of lines so far and
// returns true to stop: what was written is kept. Throws CsvToolError with the system's text when
// the input cannot be read or the output cannot be written. Returns false when stopped.
bool correctCsvFile(const QString& inputPath, const QString& outputPath, const std::function<bool(qint64)>& lineDone);
