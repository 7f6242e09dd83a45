#include "ebay/EbayIdFilter.h"

#include "catalogue/CatalogueCursor.h"
#include "catalogue/CatalogueRow.h"
#include "ebay/EbayLog.h"
#include "export/engine/ExportError.h"
#include "export/engine/ExportText.h"
#include "platform/AnsiCodec.h"

#include <QFile>
#include <QFileInfo>

const EbayIdFilter::Kind EbayIdFilter::KType = {"SELECT max(TYP_ID) as MaxTypID FROM TOF_TYPES", "MaxTypID",
                                                "File-filter for types of cars ["};
const EbayIdFilter::Kind EbayIdFilter::ArtId = {"SELECT max(ART_ID) as MaxAtrID FROM TOF_ARTICLES", "MaxAtrID",
                                                "File-filter for spare parts ["};

void EbayIdFilter::load(const Kind& kind, bool use, const QString& path, CatalogueCursor& rs, EbayLog& log,
                        const Clock& clock) {
    clear();
    if (!use)
        return;
    const QFileInfo info(path);
    if (!info.exists() || !info.isFile()) {
        log.append(
            EbayLog::stamped(clock, QString::fromLatin1(kind.logSubject) + path + QStringLiteral("] not found !")));
        return;
    }

    rs.open(QString::fromLatin1(kind.maxQuery));
    if (!rs.atEnd()) {
        const CatalogueRow& row = rs.row();
        const std::optional<int> high = parseInteger(row.text(row.column(kind.maxField)));
        if (high && *high > 0) {
            m_high = *high;
            m_flags.assign(size_t(m_high) + 1, false);
        }
    }
    if (m_high == 0)
        return;

    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        throw ExportError(QStringLiteral("EInOutError"),
                          QStringLiteral("Cannot open file \"") + path + QStringLiteral("\". ") + file.errorString());
    int accepted = 0;
    while (!file.atEnd()) {
        QByteArray line = file.readLine();
        if (line.endsWith('\n'))
            line.chop(1);
        if (line.endsWith('\r'))
            line.chop(1);
        const std::optional<int> id = parseInteger(fromAnsi(line));
        if (!id || *id < 0 || *id > m_high)
            continue;
        m_flags[size_t(*id)] = true;
        ++accepted;
    }
    if (file.error() != QFileDevice::NoError)
        throw ExportError(QStringLiteral("EInOutError"),
                          QStringLiteral("Cannot read file \"") + path + QStringLiteral("\". ") + file.errorString());
    if (accepted == 0) {
        log.append(EbayLog::stamped(clock, QString::fromLatin1(kind.logSubject) + path +
                                               QStringLiteral("] is malformed data !")));
        clear();
    }
}
