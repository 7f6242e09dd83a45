/*
 * Turns query rows into the lines of a CSV or HTML result and writes such lines to disk.
 * runQuery() fills the rows, csvLines() or htmlLines() joins them into one text and cuts that with
 * splitLines(), and writeLines() saves what it is given. No state is kept between calls: the
 * caller carries rows and lines from step to step.
 */
#include "sqltools/SqlEditorResult.h"

#include "common/TextHelpers.h"
#include "platform/AnsiCodec.h"
#include "platform/SaveFile.h"

#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>

namespace {

using TextChars::CR;

// The rows as one text: delimiter between cells, row delimiter after every row.
QString joined(const SqlEditorResult::Rows& rows, const QString& column, const QString& row, const QString& null) {
    // The delimiter after the last row opens one more, which the caller handles: csvLines() cuts
    // it off, htmlLines() closes it.
    QString text;
    for (const QList<QVariant>& r : rows) {
        for (int i = 0; i < r.size(); ++i) {
            if (i > 0)
                text += column;
            text += r[i].isNull() ? null : r[i].toString();
        }
        text += row;
    }
    return text;
}

bool allBlank(const QStringList& lines) {
    for (const QString& l : lines)
        if (!l.trimmed().isEmpty())
            return false;
    return true;
}

} // namespace

namespace SqlEditorResult {

QStringList splitLines(const QString& text) {
    QStringList lines;
    QString current;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text[i];
        if (c == u'\r' || c == u'\n') {
            lines << current;
            current.clear();
            // CR LF is one break, so "a\r\n\nb" gives "a", "" and "b".
            if (c == u'\r' && i + 1 < text.size() && text[i + 1] == u'\n')
                ++i;
        } else {
            current += c;
        }
    }
    if (!current.isEmpty())
        lines << current;
    return lines;
}

QStringList csvLines(const Rows& rows) {
    if (rows.isEmpty())
        return {};
    // Every row closed by its own quote: no row delimiter after the last row, which would
    // leave two lines of a lone quote at the end of the file.
    QString text = joined(rows, QStringLiteral("\";=\""), QStringLiteral("\"\r\""), QString());
    text.chop(2); // the CR and the quote that would open a row after the last
    // Rows (1, 2) and (3, null) give the lines "1";="2" and "3";="".
    return splitLines(QLatin1Char('"') + text);
}

QStringList htmlLines(const Rows& rows) {
    const QStringList lines = splitLines(
        joined(rows, QStringLiteral("</td><td>"), QStringLiteral("</td></tr><tr><td>"), QStringLiteral("&nbsp;")));
    // No rows join to an empty text and so to an empty list, which counts as blank; a row of empty
    // cells still brings its tags.
    if (allBlank(lines))
        return {};
    QString text =
        QStringLiteral("<table border=1 width=100%>") + CR + QStringLiteral("<tr>") + CR + QStringLiteral("   <td>");
    for (const QString& l : lines)
        text += l + QStringLiteral("\r\n");
    // Closes the cell and row that the last row delimiter opened.
    text += QStringLiteral("</td>") + CR + QStringLiteral("</tr>") + CR + QStringLiteral("</table>");
    return splitLines(text);
}

bool runQuery(QSqlDatabase db, const QString& sql, Rows* rows, QString* error, int maxRows) {
    rows->clear();
    QSqlQuery query(db);
    // Must be set before exec() to take effect; the rows are read once, front to back.
    query.setForwardOnly(true);
    if (!query.exec(sql)) {
        const QSqlError e = query.lastError();
        if (error)
            *error = e.databaseText().trimmed().isEmpty() ? e.text().trimmed() : e.databaseText().trimmed();
        return false;
    }
    if (!query.isSelect())
        return true;
    const int columns = query.record().count();
    // The count is tested before next(), so no record past maxRows is fetched.
    while (rows->size() < maxRows && query.next()) {
        QList<QVariant> row;
        row.reserve(columns);
        for (int i = 0; i < columns; ++i)
            row << query.value(i);
        rows->append(row);
    }
    return true;
}

bool writeLines(const QString& path, const QStringList& lines) {
    SaveFile f(path);
    if (!f.open(QIODevice::WriteOnly))
        return false;
    for (const QString& l : lines)
        f.write(toAnsi(l) + "\r\n");
    return f.commit();
}

} // namespace SqlEditorResult
