#include "TestSupport.h"

#include "platform/ProgramFolder.h"

#include <QDir>
#include <QFile>

#include <functional>

TempProgramFolder::TempProgramFolder() { ProgramFolder::setOverride(m_dir.path()); }
TempProgramFolder::~TempProgramFolder() { ProgramFolder::setOverride(QString()); }
QString TempProgramFolder::path() const { return m_dir.path() + QLatin1Char('/'); }

QByteArray readBytes(const QString& path) {
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return {};
    return f.readAll();
}

bool writeBytes(const QString& path, const QByteArray& bytes) {
    QFile f(path);
    if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return false;
    return f.write(bytes) == bytes.size();
}

QStringList filesUnder(const QString& folder) {
    QStringList out;
    const QDir root(folder);
    std::function<void(const QString&)> walk = [&](const QString& rel) {
        const QDir d(root.filePath(rel));
        for (const QString& f : d.entryList(QDir::Files | QDir::Hidden, QDir::Name))
            out << (rel.isEmpty() ? f : rel + QLatin1Char('/') + f);
        for (const QString& s : d.entryList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name))
            walk(rel.isEmpty() ? s : rel + QLatin1Char('/') + s);
    };
    walk(QString());
    return out;
}

namespace {
QByteArray literal(const QByteArray& bytes) {
    QByteArray out;
    for (const char c : bytes) {
        const auto b = static_cast<unsigned char>(c);
        if (c == '\r')
            out += "\\r";
        else if (c == '\n')
            out += "\\n";
        else if (c == '\t')
            out += "\\t";
        else if (c == '"')
            out += "\\\"";
        else if (c == '\\')
            out += "\\\\";
        else if (b < 0x20 || b >= 0x7f)
            out += "\\x" + QByteArray::number(b, 16) + "\"\"";
        else
            out += c;
    }
    return out;
}
} // namespace

bool sameBytes(const QByteArray& actual, const QByteArray& expected) {
    if (actual != expected)
        qWarning("actual:   \"%s\"\nexpected: \"%s\"", literal(actual).constData(), literal(expected).constData());
    return actual == expected;
}

QStringList testServerConfig(const QString& variable) {
    const QStringList parts = qEnvironmentVariable(qPrintable(variable)).split(QLatin1Char(';'));
    return parts.size() < 5 ? QStringList() : parts;
}

bool testServersWaived() {
    return qEnvironmentVariable("TARVELO_TEST_NO_SERVERS") == QLatin1String("1");
}

QString noTestServerText(const QString& variable) {
    return variable + QStringLiteral(" is not set: scripts/test-servers.sh starts the test servers (./test.sh does "
                                     "it); TARVELO_TEST_NO_SERVERS=1 runs without them");
}
