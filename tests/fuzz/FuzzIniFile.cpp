// A settings file of any bytes: no crash, and what it reads survives a save and a second load;
// a key written into it reads back while every other value stays as it was; a value the code page
// cannot hold (the file's last bytes, as UTF-8) reads back whole; a list's count is never more
// than it says.
#include "FuzzSupport.h"

#include "platform/AnsiCodec.h"
#include "platform/IniFile.h"

#include <QList>

namespace {
struct Entry {
    QString section;
    QString key;
    QString value;
};

QList<Entry> readEverything(const IniFile& ini) {
    QList<Entry> out;
    for (const QString& section : ini.sections())
        for (const QString& key : ini.keys(section)) {
            out << Entry{section, key, ini.readString(section, key)};
            const int count = ini.readCount(section, key);
            if (count < 0 || count > qMax(0, ini.readInteger(section, key)))
                fuzz::finding("a count reads more than the file says");
        }
    return out;
}

bool same(const QList<Entry>& a, const QList<Entry>& b) {
    if (a.size() != b.size())
        return false;
    for (qsizetype i = 0; i < a.size(); ++i)
        if (a[i].section != b[i].section || a[i].key != b[i].key || a[i].value != b[i].value)
            return false;
    return true;
}

IniFile reloaded(const QString& path) {
    IniFile ini(path);
    if (!ini.load())
        fuzz::finding("a saved file does not load");
    return ini;
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const QString path = fuzz::file(QStringLiteral("settings.ini"), fuzz::bytes(data, size));
    IniFile ini(path);
    if (!ini.load())
        fuzz::finding("a readable file does not load");
    const QList<Entry> before = readEverything(ini);

    if (!ini.save())
        fuzz::finding("a loaded file cannot be saved");
    if (!same(before, readEverything(reloaded(path))))
        fuzz::finding("a value differs after a save");

    const QString section = QStringLiteral("FuzzSection");
    const QString key = QStringLiteral("FuzzKey");
    ini.writeString(section, key, QStringLiteral("42"));
    if (!ini.save())
        fuzz::finding("a changed file cannot be saved");
    const IniFile changed = reloaded(path);
    if (changed.readString(section, key) != QStringLiteral("42"))
        fuzz::finding("a written key does not read back");

    const QString value = QString::fromUtf8(fuzz::bytes(data + size - qMin<size_t>(size, 48), qMin<size_t>(size, 48)));
    if (fromAnsi(toAnsi(value)) != value) {
        ini.writeString(section, key, value);
        if (!ini.save())
            fuzz::finding("a changed file cannot be saved");
        if (reloaded(path).readString(section, key) != value)
            fuzz::finding("a value the code page cannot hold does not read back whole");
    }
    for (const Entry& e : before) {
        if (e.section.compare(section, Qt::CaseInsensitive) == 0 && e.key.compare(key, Qt::CaseInsensitive) == 0)
            continue;
        if (changed.readString(e.section, e.key) != e.value)
            fuzz::finding("a value not written changed");
    }
    return 0;
}
