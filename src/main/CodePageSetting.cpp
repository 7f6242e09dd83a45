#include "main/CodePageSetting.h"

#include "platform/AnsiCodec.h"
#include "platform/IniFile.h"

namespace CodePageSetting {

void apply(const QString& settingsPath) {
    AnsiCodec& codec = AnsiCodec::instance();
    codec.setCodePage(AnsiCodec::DefaultCodePage);
    IniFile ini(settingsPath);
    if (!ini.load())
        return;
    // The section and key names and the value are ASCII: the same bytes in every code page.
    const QString name = ini.readString(QString::fromLatin1(Section), QString::fromLatin1(Key)).trimmed();
    if (name.isEmpty())
        return;
    if (!codec.setCodePage(name.toLatin1()))
        qWarning("settings: unknown code page \"%s\", windows-1251 is used", qPrintable(name));
}

void save(IniFile& ini) {
    ini.writeString(QString::fromLatin1(Section), QString::fromLatin1(Key),
                    QString::fromLatin1(AnsiCodec::instance().codePage()));
}

} // namespace CodePageSetting
