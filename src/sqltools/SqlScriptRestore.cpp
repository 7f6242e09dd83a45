#include "sqltools/SqlScriptRestore.h"

#include "platform/AnsiCodec.h"

#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QSqlDriver>
#include <QSqlError>
#include <QSqlQuery>
#include <QStringDecoder>

namespace {

constexpr qint64 ChunkSize = 1 << 20;

bool isValidUtf8(QFile& file) {
    Utf8Validator v;
    file.seek(0);
    while (!file.atEnd()) {
        const QByteArray chunk = file.read(ChunkSize);
        if (chunk.isEmpty() && file.error() != QFile::NoError)
            return false;
        if (!v.feed(chunk))
            return false;
    }
    return v.complete();
}

bool connectionAnswers(QSqlDatabase& db, const QSqlError& error) {
    if (!db.isOpen())
        return false;
    const QString driver = db.driverName();
    if (driver == QLatin1String("QODBC")) // SQLSTATE class 08: connection exceptions
        return !error.nativeErrorCode().startsWith(QLatin1String("08"));
    if (driver == QLatin1String("QSQLITE"))
        return true;
    QSqlQuery probe(db);
    return probe.exec(driver == QLatin1String("QIBASE") ? QStringLiteral("SELECT 1 FROM RDB$DATABASE")
                                                        : QStringLiteral("SELECT 1"));
}

} // namespace

bool Utf8Validator::feed(QByteArrayView bytes) {
    for (const char ch : bytes) {
        const auto b = static_cast<unsigned char>(ch);
        if (m_pending > 0) {
            if (b < m_lo || b > m_hi)
                return m_ok = false;
            m_lo = 0x80;
            m_hi = 0xBF;
            --m_pending;
            continue;
        }
        if (b < 0x80)
            continue;
        if (b >= 0xC2 && b <= 0xDF) {
            m_pending = 1;
        } else if (b >= 0xE0 && b <= 0xEF) {
            m_pending = 2;
            if (b == 0xE0)
                m_lo = 0xA0;
            else if (b == 0xED)
                m_hi = 0x9F;
        } else if (b >= 0xF0 && b <= 0xF4) {
            m_pending = 3;
            if (b == 0xF0)
                m_lo = 0x90;
            else if (b == 0xF4)
                m_hi = 0x8F;
        } else {
            return m_ok = false;
        }
    }
    return m_ok;
}

QString decodeUtf8OrAnsi(const QByteArray& bytes) {
    Utf8Validator v;
    if (v.feed(bytes) && v.complete())
        return QString::fromUtf8(bytes.startsWith("\xEF\xBB\xBF") ? bytes.mid(3) : bytes);
    return fromAnsi(bytes);
}

QString sqlErrorMessage(const QSqlError& error) {
    const QString server = error.databaseText().trimmed();
    return server.isEmpty() ? error.text().trimmed() : server;
}

QString sqlErrorKey(const QString& message) {
    static const QRegularExpression prefix(
        QStringLiteral("^(\\s+|ERROR:|FATAL:|Dynamic SQL Error|SQL error code\\s*=\\s*-?\\d+|\\[[^\\]]*\\])"),
        QRegularExpression::CaseInsensitiveOption);
    QString text = message;
    for (;;) {
        const QRegularExpressionMatch m = prefix.match(text);
        if (!m.hasMatch() || m.capturedLength() == 0)
            break;
        text.remove(0, m.capturedLength());
    }
    if (text.isEmpty())
        text = message;
    return QLatin1Char('{') + text.left(6) + QLatin1Char('}');
}

SqlDialect dialectOfDriver(const QString& driverName) {
    if (driverName == QLatin1String("QMYSQL") || driverName == QLatin1String("QMARIADB"))
        return SqlDialect::MySql;
    if (driverName == QLatin1String("QPSQL"))
        return SqlDialect::PostgreSql;
    return SqlDialect::Standard;
}

SqlRestoreResult restoreSqlScript(QSqlDatabase db, const QString& path, SqlDialect dialect,
                                  const SqlRestoreCallbacks& callbacks) {
    SqlRestoreResult result;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        result.outcome = SqlRestoreResult::Outcome::Unreadable;
        result.message = file.errorString();
        return result;
    }
    const bool utf8 = isValidUtf8(file);
    file.seek(0);
    QStringDecoder decoder(QStringConverter::Utf8);
    const QString fileName = QFileInfo(path).fileName();

    SqlStatementSplitter splitter(dialect);
    QSqlQuery query(db);
    // Runs what the splitter has ready; false when the file must end here.
    auto runReady = [&]() -> bool {
        while (splitter.hasStatement()) {
            const SqlStatement s = splitter.take();
            if (query.exec(s.text)) {
                ++result.done;
            } else {
                const QSqlError error = query.lastError();
                const SqlStatementFailure failure{fileName, s.line, s.text, sqlErrorMessage(error)};
                ++result.failed;
                if (!connectionAnswers(db, error)) {
                    result.outcome = SqlRestoreResult::Outcome::ConnectionLost;
                    result.message = failure.message;
                    if (callbacks.connectionLost)
                        callbacks.connectionLost(failure);
                    return false;
                }
                if (callbacks.error && callbacks.error(failure) == SqlErrorAction::Abort) {
                    result.outcome = SqlRestoreResult::Outcome::Aborted;
                    return false;
                }
            }
            query.finish();
            if (callbacks.progress)
                callbacks.progress();
        }
        return true;
    };

    while (!file.atEnd()) {
        const QByteArray chunk = file.read(ChunkSize);
        if (chunk.isEmpty() && file.error() != QFile::NoError) {
            // Statements before the failed read have run; the file counts as not restored.
            result.outcome = SqlRestoreResult::Outcome::Unreadable;
            result.message = file.errorString();
            return result;
        }
        splitter.feed(utf8 ? decoder(chunk) : fromAnsi(chunk));
        if (!runReady())
            return result;
    }
    splitter.finish();
    runReady();
    return result;
}
