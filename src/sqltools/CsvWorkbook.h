#pragma once

#include <QString>

// Re-saves a table file as an Excel 97-2003 workbook (one worksheet): text cells as text, bare numbers as
// numbers. Nothing is written for a file of fewer than two rows, nor for one larger than a
// worksheet holds (it is refused, never cut). True when the workbook was saved; otherwise why
// tells the reason.
bool SaveCsvAsWorkbook(const QString& sourcePath, const QString& targetPath, QString* why = nullptr);

// Rows and columns a worksheet of the written format holds.
constexpr int WorkbookMaxRows = 65536;
constexpr int WorkbookMaxColumns = 256;
