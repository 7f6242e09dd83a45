#pragma once

#include <QByteArray>
#include <QList>
#include <QPair>
#include <QString>

// A zip archive of the given entries (name, bytes), compressed, in memory: packages such as
// .xlsx workbooks built entry by entry in tests.
QByteArray zipArchive(const QList<QPair<QString, QByteArray>>& entries);

// A one-sheet .xlsx package around a sheetData body, with optional shared strings and styles; the
// relationship target of the sheet as given. xlsxEntries gives its parts, to be changed first.
QList<QPair<QString, QByteArray>> xlsxEntries(const QByteArray& sheetData, const QByteArray& sharedStrings = {},
                                              const QByteArray& styles = {},
                                              const QString& sheetTarget = QStringLiteral("worksheets/sheet1.xml"),
                                              const QString& sheetEntry = QStringLiteral("xl/worksheets/sheet1.xml"));
QByteArray xlsxPackage(const QByteArray& sheetData, const QByteArray& sharedStrings = {},
                       const QByteArray& styles = {},
                       const QString& sheetTarget = QStringLiteral("worksheets/sheet1.xml"),
                       const QString& sheetEntry = QStringLiteral("xl/worksheets/sheet1.xml"));
