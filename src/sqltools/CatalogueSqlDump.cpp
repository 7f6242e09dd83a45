/*
 * Exports six catalogue tables as SQL scripts, one block number per table. DumpCatalogueTables
 * picks the blocks and hands each to runBlock, which opens a ScriptFile, runs the text from
 * blockQuery and turns rows into statements with rowStatement, or with linkRow for block 6. Fields
 * travel by position only, so the column order of a query, the field count in runBlock and the
 * order in the row builder must change together. All blocks share one query object, one after the
 * other. Errors leave runBlock as exceptions and are logged per block.
 */
#include "sqltools/CatalogueSqlDump.h"

#include "catalogue/CatalogueError.h"
#include "catalogue/CatalogueQuery.h"
#include "common/TextHelpers.h"
#include "platform/AnsiCodec.h"
#include "platform/SaveFile.h"
#include "run/Clock.h"
#include "sqltools/SqlNumberLiteral.h"
#include "sqltools/SqlScriptHeader.h"

#include <QDateTime>
#include <QDir>
#include <QFile>

#include <cerrno>
#include <exception>
#include <stdexcept>

namespace {

using TextChars::CR;

// The CR stands between lines only, none after the last; blocks 1 to 5 put one in front of the
// first line themselves.
QString joinLines(const QStringList& lines) {
    return lines.join(CR);
}

// The file of a block, written beside the earlier one and put in its place only when whole: a
// failed query or a full disk leaves the earlier script as it was. A failed write or commit
// throws, so that the block ends with its error lines.
class ScriptFile {
public:
    // The header line is written at once, before any query runs, so a table without rows still
    // gets a script holding that line.
    explicit ScriptFile(const QString& path) : m_file(path) {
        if (!m_file.open(QIODevice::WriteOnly))
            fail("EFCreateError");
        // Its texts hold no backslash: they read alike whichever way the server reads strings.
        writeLine(QString::fromLatin1(sqlScriptHeaderLine({AnsiCodec::instance().codePage(), false, {}})));
    }
    // Converts to the ANSI code page and adds CR LF. A result of -1 and a short count both differ
    // from the size, so either one throws. errno is cleared first so that fail cannot report a
    // value left by an earlier call.
    void writeLine(const QString& line) {
        const QByteArray bytes = toAnsi(line) + "\r\n";
        errno = 0;
        if (m_file.write(bytes) != bytes.size())
            fail("EInOutError", errno);
    }
    // Must be the last call on a finished block; leaving the scope without it, as an exception
    // does, keeps the earlier script.
    void commit() {
        errno = 0;
        if (!m_file.commit())
            fail("EInOutError", errno);
    }

private:
    // A write the disk takes only in part fails with no text of its own ("Unknown error"): the
    // system's reason is then the errno of the write that found the disk full.
    [[noreturn]] void fail(const char* kind, int sysErrno = 0) {
        // The errno was read at the call, before errorString() or anything else here could change
        // it. The text of a fresh QFile serves as the sample of "no reason known", which avoids
        // comparing with a fixed wording. With sysErrno 0, as on a failed open, the file's own
        // text is used whatever it says.
        QString why = m_file.errorString();
        if (sysErrno != 0 && (m_file.error() == QFileDevice::NoError || why == QFile().errorString()))
            why = qt_error_string(sysErrno);
        // toStdString gives UTF-8, and the std::exception handler in DumpCatalogueTables reads it
        // back as UTF-8; change both together.
        throw std::runtime_error((QLatin1String(kind) + QStringLiteral(" : ") +
                                  QDir::toNativeSeparators(m_file.targetName()) + QStringLiteral(": ") + why)
                                     .toStdString());
    }
    SaveFile m_file;
};

QString nowText() {
    return logDateTimeText(QDateTime::currentDateTime());
}

// The same five characters that StripQuotes removes, but tested on converted bytes. A character
// added to one list belongs in the other as well.
bool isUnsafeByte(char b) {
    return b == '"' || b == '\'' || b == '`' || b == '\\' || b == '\0';
}

bool hasUnsafeByte(const QByteArray& bytes) {
    for (char b : bytes)
        if (isUnsafeByte(b))
            return true;
    return false;
}

} // namespace

namespace CatalogueSqlDump {

QString StripQuotes(const QString& text) {
    QString s = text;
    s.remove(QLatin1Char('"'));
    s.remove(QLatin1Char('\''));
    s.remove(QLatin1Char('`'));
    s.remove(QLatin1Char('\\'));
    s.remove(QChar(0));
    return s;
}

QString textValue(const QString& value) {
    // Two passes are needed: StripQuotes works on Unicode characters, the test after it on the
    // bytes they become. In code page 932, for example, U+8868 is written as 95 5C, and 5C is a
    // backslash, so that character passes the first pass and is dropped by the second. The loop
    // runs only when the whole text showed such a byte.
    QString v = StripQuotes(value);
    if (hasUnsafeByte(toAnsi(v))) {
        // Characters the code page writes with such a byte: a best fit, or a trail byte of a
        // multi-byte code page.
        QString kept;
        kept.reserve(v.size());
        for (qsizetype i = 0; i < v.size(); ++i) {
            // A surrogate pair is one character in two units and has to be converted as a whole.
            // For a pair at 3 and 4, n is 2, i moves to 4 below and the loop goes on at 5.
            const qsizetype n = v[i].isHighSurrogate() && i + 1 < v.size() && v[i + 1].isLowSurrogate() ? 2 : 1;
            const QString c = v.mid(i, n);
            if (!hasUnsafeByte(toAnsi(c)))
                kept += c;
            i += n - 1;
        }
        v = kept;
    }
    // An empty text, or one of which nothing is left, becomes '' and not null, unlike the number
    // forms.
    return QLatin1Char('\'') + v + QLatin1Char('\'');
}

// Ids follow the same rule as other numbers, so an empty id is written as null and not refused
// here.
QString plainValue(const QString& value) {
    return numberOrNull(value);
}

// Blanks only give null, a number that isPortableSqlNumber accepts goes out bare, and something
// like 12a becomes '12a'. Trimming serves the blank test alone: the value itself is passed on with
// its surrounding blanks.
QString numberOrNull(const QString& value) {
    if (value.trimmed().isEmpty())
        return EmptyToNull(value);
    return isPortableSqlNumber(value) ? value : textValue(value);
}

QString EmptyToNull(const QString& text) {
    return text.trimmed().isEmpty() ? QStringLiteral("null") : text;
}

// Block 3 reads tables[2], CARS_TYPES; 0 or 7 gives an empty string. The order here fixes what
// each block number means in blockQuery and rowStatement.
QString blockTable(int block) {
    static const char* const tables[] = {"CARS_MANUFACTURER", "CARS_MODELS", "CARS_TYPES",
                                         "SUPPLIERS",         "GAINFO",      "LINKTYPIDTOGAID"};
    return block >= 1 && block <= 6 ? QString::fromLatin1(tables[block - 1]) : QString();
}

// The two ids are put into the text as plain decimal numbers. Each column keeps the place its row
// builder expects, since the names are not looked up later. A block outside 1 to 6 gives an empty
// query.
QString blockQuery(int block, int countryId, int languageId) {
    const QString c = QString::number(countryId);
    const QString l = QString::number(languageId);
    switch (block) {
    case 1:
        // arg() replaces both %1 marks with the country id, which is the position tested in the
        // value: for id 10 the text reads MFA_CV_CTM SUBRANGE(10 CAST INTEGER) =1. A row passes
        // when either of the two columns has a 1 there.
        return CR + joinLines({
                        QStringLiteral("SELECT DISTINCT MFA_ID, MFA_BRAND FROM TOF_MANUFACTURERS"),
                        QStringLiteral("WHERE ((MFA_CV_CTM SUBRANGE(%1 CAST INTEGER) =1) OR (MFA_PC_CTM SUBRANGE(%1 "
                                       "CAST INTEGER) =1))")
                            .arg(c),
                        QStringLiteral(" AND ((MFA_PC_MFC=1) OR (MFA_CV_MFC=1))"),
                        QStringLiteral("ORDER BY MFA_ID"),
                    });
    case 2:
        // In arg(c, l) the country is %1 and the language %2, although %2 comes first in the text.
        // min() brings several matching names down to the single value a column can take.
        // MOD_TYPEBODY is 0 whenever MOD_PC is 1, even if MOD_CV is 1 too; since the WHERE asks
        // for one of them, a 1 means a row with MOD_CV alone.
        return CR + joinLines({
                        QStringLiteral("SELECT DISTINCT"),
                        QStringLiteral("   MOD_ID, "),
                        QStringLiteral("   MOD_MFA_ID, "),
                        QStringLiteral("   (SELECT min(TOF_DES_TEXTS1.TEX_TEXT) FROM TOF_DES_TEXTS TOF_DES_TEXTS1 JOIN "
                                       "TOF_COUNTRY_DESIGNATIONS TOF_COUNTRY_DESIGNATIONS1 ON "
                                       "((TOF_DES_TEXTS1.TEX_ID=TOF_COUNTRY_DESIGNATIONS1.CDS_TEX_ID) AND "
                                       "(TOF_COUNTRY_DESIGNATIONS1.CDS_LNG_ID = %2) AND "
                                       "(TOF_COUNTRY_DESIGNATIONS1.CDS_ID=TOF_MODELS.MOD_CDS_ID) AND "
                                       "(TOF_COUNTRY_DESIGNATIONS1.CDS_CTM SUBRANGE(%1 CAST INTEGER) =1))) AS "
                                       "MOD_MODEL, ")
                            .arg(c, l),
                        QStringLiteral("   MOD_PCON_START, "),
                        QStringLiteral("   MOD_PCON_END, "),
                        QStringLiteral("   CASE"),
                        QStringLiteral("      WHEN MOD_PC=1 THEN 0 ELSE 1"),
                        QStringLiteral("   END AS MOD_TYPEBODY "),
                        QStringLiteral("FROM TOF_MODELS"),
                        QStringLiteral("WHERE ((MOD_CV_CTM SUBRANGE(%1 CAST INTEGER) =1) OR (MOD_PC_CTM SUBRANGE(%1 "
                                       "CAST INTEGER) =1))")
                            .arg(c),
                        QStringLiteral(" AND ((MOD_PC=1) OR (MOD_CV=1))"),
                        QStringLiteral("ORDER BY MOD_ID"),
                    });
    case 3: {
        // One subquery text serves two columns: %1 is the language and %2 the TOF_TYPES column
        // that holds the designation id.
        const QString body = QStringLiteral(
            "(SELECT min(TOF_DES_TEXTS3.TEX_TEXT) FROM TOF_DES_TEXTS TOF_DES_TEXTS3 JOIN TOF_DESIGNATIONS "
            "TOF_DESIGNATIONS3 ON ((TOF_DES_TEXTS3.TEX_ID=TOF_DESIGNATIONS3.DES_TEX_ID) AND "
            "(TOF_DESIGNATIONS3.DES_LNG_ID = %1) AND (TOF_DESIGNATIONS3.DES_ID=TOF_TYPES.%2)))");
        const QString bodyText = body.arg(l, QStringLiteral("TYP_KV_BODY_DES_ID"));
        const QString modelText = body.arg(l, QStringLiteral("TYP_KV_MODEL_DES_ID"));
        // The body subquery appears twice, as the test and as the ELSE value, so TYP_BODY falls
        // back to the model text only where there is no body text. The query gives ten columns,
        // TYP_ID as field 0 and TYP_BODY as field 9.
        return CR + joinLines({
                        QStringLiteral("SELECT DISTINCT"),
                        QStringLiteral("   TYP_ID, "),
                        QStringLiteral("   TYP_MOD_ID, "),
                        QStringLiteral("   (SELECT min(TOF_DES_TEXTS2.TEX_TEXT) FROM TOF_DES_TEXTS TOF_DES_TEXTS2 JOIN "
                                       "TOF_COUNTRY_DESIGNATIONS TOF_COUNTRY_DESIGNATIONS2 ON "
                                       "((TOF_DES_TEXTS2.TEX_ID=TOF_COUNTRY_DESIGNATIONS2.CDS_TEX_ID) AND "
                                       "(TOF_COUNTRY_DESIGNATIONS2.CDS_LNG_ID = %2) AND "
                                       "(TOF_COUNTRY_DESIGNATIONS2.CDS_ID=TOF_TYPES.TYP_CDS_ID) AND "
                                       "(TOF_COUNTRY_DESIGNATIONS2.CDS_CTM SUBRANGE(%1 CAST INTEGER) =1))) AS "
                                       "TYP_TYPE, ")
                            .arg(c, l),
                        QStringLiteral("   TYP_PCON_START AS TYP_START, "),
                        QStringLiteral("   TYP_PCON_END AS TYP_END, "),
                        QStringLiteral("   (SELECT TOF_DES_TEXTS7.TEX_TEXT FROM TOF_DES_TEXTS TOF_DES_TEXTS7 JOIN "
                                       "TOF_DESIGNATIONS TOF_DESIGNATIONS7 ON "
                                       "((TOF_DES_TEXTS7.TEX_ID=TOF_DESIGNATIONS7.DES_TEX_ID) AND "
                                       "((TOF_DESIGNATIONS7.DES_LNG_ID=%1)) AND (TOF_DESIGNATIONS7.DES_ID = "
                                       "TOF_TYPES.TYP_KV_FUEL_DES_ID))) AS TYP_TYPENGINE, ")
                            .arg(l),
                        QStringLiteral("   TYP_KW_FROM AS TYP_KW, "),
                        QStringLiteral("   TYP_CCM, "),
                        QStringLiteral("   TYP_HP_FROM AS TYP_PM, "),
                        QStringLiteral("   CASE"),
                        QStringLiteral("      WHEN ") + bodyText + QStringLiteral(" IS NULL "),
                        QStringLiteral("      THEN ") + modelText,
                        QStringLiteral("      ELSE ") + bodyText,
                        QStringLiteral("   END AS TYP_BODY "),
                        QStringLiteral("FROM TOF_TYPES"),
                        QStringLiteral("WHERE (TYP_CTM SUBRANGE(%1 CAST INTEGER) =1)").arg(c),
                        QStringLiteral("ORDER BY TYP_ID"),
                    });
    }
    case 4:
        // Neither id is used: the suppliers come out the same for every country and language.
        return CR + joinLines({
                        QStringLiteral("SELECT DISTINCT"),
                        QStringLiteral("   SUP_ID, "),
                        QStringLiteral("   SUP_BRAND "),
                        QStringLiteral("FROM TOF_SUPPLIERS"),
                        QStringLiteral("ORDER BY SUP_ID"),
                    });
    case 5: {
        // %1 is a digit that keeps the aliases of the three subqueries apart, %2 the language, %3
        // the id column and %4 the result name. The first use gives TOF_DES_TEXTS7 joined on
        // GA_DES_ID, as GA_NAME. The comma is part of %4, so the last column is passed without
        // one.
        const QString name = QStringLiteral(
            "  (SELECT (TOF_DES_TEXTS%1.TEX_TEXT) FROM TOF_DES_TEXTS TOF_DES_TEXTS%1 JOIN TOF_DESIGNATIONS "
            "TOF_DESIGNATIONS%1 ON ((TOF_DES_TEXTS%1.TEX_ID=TOF_DESIGNATIONS%1.DES_TEX_ID) AND "
            "(TOF_DESIGNATIONS%1.DES_LNG_ID = %2) AND (TOF_DESIGNATIONS%1.DES_ID=TOF_GENERIC_ARTICLES.%3))) %4");
        return CR + joinLines({
                        QStringLiteral("SELECT DISTINCT "),
                        QStringLiteral("  GA_ID, "),
                        name.arg(QStringLiteral("7"), l, QStringLiteral("GA_DES_ID"), QStringLiteral("as GA_NAME, ")),
                        name.arg(QStringLiteral("8"), l, QStringLiteral("GA_DES_ID_STANDARD"),
                                 QStringLiteral("as GA_STANDARD, ")),
                        name.arg(QStringLiteral("9"), l, QStringLiteral("GA_DES_ID_ASSEMBLY"),
                                 QStringLiteral("as GA_ASSEMBLY ")),
                        QStringLiteral("FROM TOF_GENERIC_ARTICLES "),
                        QStringLiteral("ORDER BY GA_ID "),
                    });
    }
    case 6:
        // The column order is type, GA, supplier, as linkRow writes it, while the sorting is by
        // type and then supplier.
        return joinLines({
            QStringLiteral("SELECT DISTINCT "),
            QStringLiteral("  LAT_TYP_ID AS LTG_TYP_ID, "),
            QStringLiteral("  LAT_GA_ID AS LTG_GA_ID, "),
            QStringLiteral("  LAT_SUP_ID AS LTG_SUP_ID "),
            QStringLiteral("FROM  TOF_LINK_LA_TYP"),
            QStringLiteral("WHERE (LAT_CTM SUBRANGE(%1 CAST INTEGER) =1)").arg(c),
            QStringLiteral("ORDER BY LTG_TYP_ID, LTG_SUP_ID"),
        });
    }
    return {};
}

QString rowStatement(int block, const QStringList& fields) {
    // value(i) gives an empty string for a missing field, so a short row yields null or '' in that
    // place and not a read past the end.
    auto t = [&fields](int i) { return fields.value(i); };
    switch (block) {
    case 1:
        // Fields 5 and AB'C give VALUES (5, 'ABC'); with the apostrophe removed, not escaped.
        return QStringLiteral("INSERT INTO `CARS_MANUFACTURER` (`MFA_ID`, `MFA_BRAND`) VALUES (") + plainValue(t(0)) +
               QStringLiteral(", ") + textValue(t(1)) + QStringLiteral(");");
    case 2:
        // The target names differ from the source in places, such as MOD_PCON_START going to
        // MOD_START; only the position links them.
        return QStringLiteral("INSERT INTO `CARS_MODELS` (`MOD_ID`, `MOD_MFA_ID`, `MOD_MODEL`, `MOD_START`, "
                              "`MOD_END`, `MOD_TYPEBODY`) VALUES(") +
               QStringList{plainValue(t(0)),   plainValue(t(1)),   textValue(t(2)),
                           numberOrNull(t(3)), numberOrNull(t(4)), plainValue(t(5))}
                   .join(QStringLiteral(", ")) +
               QStringLiteral(");");
    case 3:
        // Fields 2, 5 and 9 are texts, the other seven ids or numbers.
        return QStringLiteral("INSERT INTO `CARS_TYPES` (`TYP_ID`, `TYP_MOD_ID`, `TYP_TYPE`, `TYP_START`, "
                              "`TYP_END`, `TYP_TYPENGINE`, `TYP_KW`, `TYP_CCM`, `TYP_PM`, `TYP_BODY`) VALUES(") +
               QStringList{plainValue(t(0)),   plainValue(t(1)), textValue(t(2)),    numberOrNull(t(3)),
                           numberOrNull(t(4)), textValue(t(5)),  numberOrNull(t(6)), numberOrNull(t(7)),
                           numberOrNull(t(8)), textValue(t(9))}
                   .join(QStringLiteral(", ")) +
               QStringLiteral(");");
    case 4:
        return QStringLiteral("INSERT INTO `SUPPLIERS` (`SUP_ID`, `SUP_BRAND`) VALUES(") + plainValue(t(0)) +
               QStringLiteral(", ") + textValue(t(1)) + QStringLiteral(");");
    case 5:
        return QStringLiteral("INSERT INTO `GAINFO` (`GA_ID`, `GA_NAME`, `GA_STANDARD`, `GA_ASSEMBLY`) VALUES(") +
               QStringList{plainValue(t(0)), textValue(t(1)), textValue(t(2)), textValue(t(3))}.join(
                   QStringLiteral(", ")) +
               QStringLiteral(");");
    }
    return {};
}

// Neither form ends the statement: runBlock adds the semicolon. Rows 1, 2, 3 and 1, 5, 3 join to
// VALUES (1, 2, 3),(1, 5, 3).
QString linkRow(const QStringList& fields, bool first) {
    const QString values = plainValue(fields.value(0)) + QStringLiteral(", ") + numberOrNull(fields.value(1)) +
                           QStringLiteral(", ") + numberOrNull(fields.value(2));
    if (first)
        return QStringLiteral("INSERT INTO `LINKTYPIDTOGAID` (`LTG_TYP_ID`, `LTG_GA_ID`, `LTG_SUP_ID`) VALUES (") +
               values + QLatin1Char(')');
    return QStringLiteral(",(") + values + QLatin1Char(')');
}

namespace {

// The fields of the current row, as many as the block's query gives.
QStringList rowFields(const CatalogueQuery& q, int count) {
    QStringList fields;
    fields.reserve(count);
    for (int i = 0; i < count; ++i)
        fields << q.text(i);
    return fields;
}

void runBlock(int block, CatalogueQuery& query, const QString& folder, int countryId, int languageId,
              const CatalogueSqlDump::Sink& sink, int linkRows) {
    const QString table = CatalogueSqlDump::blockTable(block);
    ScriptFile file(folder + table + QStringLiteral(".SQL"));
    // The block before leaves the query open, whether it finished or failed, so it is closed here
    // before the next text is opened.
    if (query.isOpen())
        query.close();
    // Goes out before open(), because block 6 reports nothing more until its first full group is
    // written.
    if (block == 6)
        sink.progress(QStringLiteral("Ждіть, експорт таблиці [LINKTYPIDTOGAID] : завантаження першої групи даних"));
    query.open(CatalogueSqlDump::blockQuery(block, countryId, languageId));
    // No rows is a normal result: the script with just its header line replaces the earlier one.
    if (query.isEmpty()) {
        file.commit();
        return;
    }
    if (block != 6) {
        // Indexed by block - 1, so block 3 takes 10 fields. Each count must equal the number of
        // columns in blockQuery.
        static const int fieldCount[] = {2, 6, 10, 2, 4};
        qint64 written = 0;
        for (; !query.eof(); query.next()) {
            file.writeLine(rowStatement(block, rowFields(query, fieldCount[block - 1])));
            ++written;
            sink.progress(QStringLiteral("Ждіть, експорт таблиці [") + table + QStringLiteral("] : ") +
                          QString::number(written));
            // Events are handled in the middle of the read loop, so whatever runs from here must
            // leave this query alone.
            sink.processEvents();
        }
        file.commit();
        return;
    }
    // Block 6 packs many rows into one INSERT and holds the whole statement in memory until it is
    // written, so linkRows also bounds that memory.
    QString statement;
    int inStatement = 0;
    qint64 handled = 0;
    for (; !query.eof(); query.next()) {
        statement += CatalogueSqlDump::linkRow(rowFields(query, 3), inStatement == 0);
        ++inStatement;
        ++handled;
        // With linkRows at 100000 and 250000 rows, statements are written here at 100000 and
        // 200000. Setting inStatement back to 0 makes the next row start a new INSERT head.
        if (inStatement == linkRows) {
            file.writeLine(statement + QLatin1Char(';'));
            statement.clear();
            inStatement = 0;
            sink.progress(QStringLiteral("Ждіть, експорт таблиці [LINKTYPIDTOGAID] : ") + QString::number(handled));
            sink.processEvents();
        }
    }
    // Writes the last, partly filled group, 50000 rows in that example. When the rows divide
    // evenly nothing is left, and the test prevents a lone semicolon.
    if (inStatement > 0)
        file.writeLine(statement + QLatin1Char(';'));
    file.commit();
}

} // namespace

// The selector is compared as a whole: "3" runs block 3 alone, while "all" or "13" matches no
// block. The sink's log, progress and processEvents are called without a test, so all three must
// be set.
void DumpCatalogueTables(const QString& selector, CatalogueQuery& query, const QString& folder, int countryId,
                         int languageId, const Sink& sink, int linkRowsPerStatement) {
    for (int block = 1; block <= 6; ++block) {
        if (selector != QLatin1String("ALL") && selector != QString::number(block))
            continue;
        const QString table = blockTable(block);
        sink.log(QLatin1Char('[') + nowText() + QStringLiteral("] СТАРТ ЕКСПОРТ ТАБЛИЦІ [") + table + QLatin1Char(']'));
        try {
            // A limit of 0 or less becomes 1, one statement per row; unclamped, the count would
            // never equal it and all rows would gather in a single statement.
            runBlock(block, query, folder, countryId, languageId, sink, qMax(1, linkRowsPerStatement));
        } catch (const CatalogueError& e) {
            // The block's new file was never committed at this point. After these lines the loop
            // goes on with the next block.
            const QString line(42, QLatin1Char('-'));
            sink.log(line);
            sink.log(QLatin1Char('[') + nowText() + QStringLiteral("] ПОМИЛКА ПІД ЕКСПОРТА ТАБЛИЦІ [") + table +
                     QLatin1Char(']'));
            sink.log(CatalogueError::className() + QStringLiteral(" : ") + e.message());
            sink.log(line);
        } catch (const std::exception& e) {
            const QString line(42, QLatin1Char('-'));
            sink.log(line);
            sink.log(QLatin1Char('[') + nowText() + QStringLiteral("] ПОМИЛКА ПІД ЕКСПОРТА ТАБЛИЦІ [") + table +
                     QLatin1Char(']'));
            // The text from ScriptFile already begins with its error kind, so no class name is put
            // in front as above.
            sink.log(QString::fromUtf8(e.what()));
            sink.log(line);
        }
    }
    // The last block that ran can leave the query open; the caller gets it back closed.
    if (query.isOpen())
        query.close();
}

} // namespace CatalogueSqlDump
