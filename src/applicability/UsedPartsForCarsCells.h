#pragma once

// What the files of the parts-for-cars table share: the cells of a row, the look-ups of a brand
// and the readers of article lists that fill them.

#include "applicability/CataloguePrices.h"
#include "applicability/TableUsedPartsForCars.h"
#include "applicability/VehicleInfo.h"
#include "catalogue/CatalogueRow.h"
#include "common/TextHelpers.h"
#include "export/TextCell.h"
#include "platform/AnsiCodec.h"
#include "run/CellLook.h"
#include "run/ExportText.h"

#include <QByteArray>
#include <QHash>
#include <QString>
#include <QStringList>

#include <algorithm>
#include <array>
#include <charconv>
#include <exception>
#include <functional>
#include <limits>
#include <memory>
#include <vector>

class CatalogueCursor;
struct ExportContext;

namespace UsedPartsDetail {

inline const QString Tag = QStringLiteral("ExportTableUsePartsForCars_TYP_ID");
using TextChars::CR;

// After a failure: a cursor that cannot close either has nothing more to tell.
inline void closeQuietly(CatalogueCursor& q) {
    try {
        q.close();
    } catch (...) {
    }
}

// The field as an integer whose text is the integer's own, as the row would write it.
inline bool plainInteger(const CatalogueRow& r, int index, qint64& value) {
    if (r.heldInteger(index, value))
        return true;
    if (r.isNull(index))
        return false;
    const QByteArrayView text = r.utf8(index);
    const char* end = text.data() + text.size();
    const std::from_chars_result read = std::from_chars(text.data(), end, value);
    if (read.ec != std::errc() || read.ptr != end)
        return false;
    // No leading zero, no "-0": the text QByteArray::number gives.
    const qsizetype digit = text.startsWith('-') ? 1 : 0;
    return text.at(digit) != '0' || (text.size() == 1);
}

// The FROM and WHERE lines of the brand's vehicle types.
QStringList vehicleSource(const UsedPartsForCarsOptions& o, qint64 mfaId, int country);

std::unique_ptr<CatalogueCursor> lookupCursor(ExportContext& ctx);
// The seven lines of a failed catalogue query.
void logSqlFailure(ExportContext& ctx, const std::exception& e, const QString& sql);

// A vehicle row of the brand: the fifteen fields, trimmed.
constexpr int VehicleFieldCount = 15;
using VehicleFields = std::array<QString, VehicleFieldCount>;
inline QString priceText(qint64 hundredths) {
    return hundredths < 0 ? QString() : PriceText(hundredths);
}
inline QByteArray ansi(const QString& s) {
    return toAnsi(s);
}
inline QByteArray quoteCleaned(const QString& s) {
    QByteArray b = toAnsi(s);
    b.replace('\'', '`').replace('"', '`');
    return b;
}
inline QByteArray bare(const QString& s) {
    return ';' + ansi(s);
}
inline QByteArray quoted(const QString& s) {
    return TextCell(QByteArrayLiteral(";\""), s);
}
// A code written as it stands, in the opener's quotes.
inline QByteArray rawOpened(const QByteArray& opener, const QString& s) {
    return OpenerCell(opener, ansi(s));
}
inline QByteArray criteriaCell(const CellLook& look, const QString& text) {
    return QByteArrayLiteral(";\"") + look.FormatCriteriaCell(CleanLinesText(ansi(text))) + '"';
}

// The cells of an article, built where its texts are read: from the brand to the user number,
// and from the name to the picture name (the price goes between).
struct ArticleCells {
    QByteArray codes, names;
};
ArticleCells articleCells(const QByteArray& opener, bool imageName, const QString& brand, const QString& code1,
                          const QString& code2, const QString& name, const QString& ean, const QString& userNumber);

// The cross numbers of an article as the row carries them: in one cell or at the row's end.
QByteArray crossCells(const UsedPartsForCarsOptions& o, const CellLook& look, const QString& cross);

// Multi-line texts by id turned into their cells.
QHash<qint64, QByteArray> linesCells(QHash<qint64, QString>&& texts, const CellLook& look);

// What a row takes of its article, gathered in one place so that a row looks its article up once.
// Its cells are kept one after the other in one block: a brand holds many articles.
struct ArticleEntry {
    QByteArray cells;                           // codes, names, criteria, cross
    quint32 names = 0, criteria = 0, cross = 0; // where each starts
    qint64 price = -1;                          // hundredths, of the brand's own prices
    bool texts = false, hasCriteria = false, hasCross = false;

    QByteArrayView codesCell() const { return QByteArrayView(cells).first(names); }
    QByteArrayView namesCell() const { return QByteArrayView(cells).sliced(names, criteria - names); }
    QByteArrayView criteriaCell() const { return QByteArrayView(cells).sliced(criteria, cross - criteria); }
    QByteArrayView crossCell() const { return QByteArrayView(cells).sliced(cross); }
    void set(QByteArrayView codes, QByteArrayView names, QByteArrayView criteria, QByteArrayView cross) {
        QByteArray c;
        c.reserve(codes.size() + names.size() + criteria.size() + cross.size());
        c += codes;
        this->names = quint32(c.size());
        c += names;
        this->criteria = quint32(c.size());
        c += criteria;
        this->cross = quint32(c.size());
        c += cross;
        cells = std::move(c);
    }
};

// The entries of a brand's articles in parts by id: part i holds ids from first[i] on.
struct ArticleEntries {
    std::vector<qint64> first;
    std::vector<QHash<qint64, ArticleEntry>> parts;

    // One part for every id.
    QHash<qint64, ArticleEntry>& whole() {
        if (parts.empty()) {
            first = {std::numeric_limits<qint64>::min()};
            parts.resize(1);
        }
        return parts.front();
    }
    const ArticleEntry* find(qint64 art) const {
        const auto after = std::upper_bound(first.begin(), first.end(), art);
        if (after == first.begin())
            return nullptr;
        const QHash<qint64, ArticleEntry>& part = parts[size_t(after - first.begin() - 1)];
        const auto it = part.constFind(art);
        return it == part.constEnd() ? nullptr : &*it;
    }
};

// The look-ups of one vehicle brand.
struct BrandLookups {
    qint64 mfaId = 0;
    QHash<qint64, VehicleFields> vehicles;
    QHash<qint64, ArticleCells> articles;
    // A failed vehicle or article query: the brand's rows are dropped.
    std::exception_ptr textsError;
    QString textsSql;
    QHash<qint64, QByteArray> cross, criteria;
    QHash<qint64, QByteArray> terms; // by LA_ID
    std::exception_ptr termsError;
    QString linkages;
    VehicleInfoSet vehicleInfo;
    // When the run reads the prices of each brand's articles.
    CataloguePrices prices;
    std::exception_ptr pricesError;
    // The articles' texts, criteria, cross numbers and prices by ART_ID (see joinArticles()).
    ArticleEntries entries;
    // The suppliers' brands, for the article texts read on lists of ids.
    std::shared_ptr<const QHash<qint64, QString>> suppliers;
    // The cross numbers' brands, when the article texts of a list read its cross numbers too.
    std::shared_ptr<const QHash<qint64, QByteArray>> crossBrands;
    // The cells of every generic article (the run's).
    std::shared_ptr<const QHash<qint64, QByteArray>> genericArticles;
};

extern const QString SuppliersQuery;
// Every supplier's brand by SUP_ID.
QHash<qint64, QString> suppliersOf(CatalogueCursor& q);

// The lines of an article, handed on as soon as they are whole so that a list's texts are never
// held all at once.
using ArticleLines = std::function<void(qint64 art, const QString& lines)>;

// What one read of the look-up rows gives beside the article numbers: the cross numbers' lines
// of some kinds by article.
struct CrossRead {
    QList<QByteArray> kinds; // as the rows hold them, unquoted
    QString kindsList;       // "'2', '3'" ...
    const QHash<qint64, QByteArray>* brands = nullptr;
    ArticleLines store;
};
CrossRead crossRead(const QString& kindsList, const QHash<qint64, QByteArray>* brands, ArticleLines store);

// The criteria lines of the articles of an id list by article, as articleCriteriaQuery() read
// line by line gives them (see the definition for how its DISTINCT is kept).
void criteriaTexts(CatalogueCursor& q, const QString& ids, int language, int country, QString& sql,
                   const ArticleLines& store);

// The cells of the articles of an id list into b.articles; with `cross`, its lines from the same
// read.
void readArticleTexts(BrandLookups& b, CatalogueCursor& q, const QString& ids, int language, int country,
                      const QByteArray& opener, bool imageName, QString& sql, CrossRead* cross = nullptr);

// A row of a brand's four ids (type, generic article, article, linkage) as the ids query gives it.
class IdsRow final : public CatalogueRow {
public:
    IdsRow(const QByteArrayList& names, const UsedPartsIds& ids) : m_names(names), m_ids(ids) {}
    int fieldCount() const override { return int(m_ids.size()); }
    QByteArray fieldName(int index) const override { return m_names.value(index); }
    bool isNull(int) const override { return false; }
    QByteArrayView utf8(int index) const override {
        QByteArray& text = m_texts.at(size_t(index));
        text = QByteArray::number(m_ids.at(size_t(index)));
        return text;
    }
    qint64 integer(int index, bool* ok) const override {
        if (ok)
            *ok = true;
        return m_ids.at(size_t(index));
    }
    bool heldInteger(int index, qint64& value) const override {
        value = m_ids.at(size_t(index));
        return true;
    }

private:
    const QByteArrayList& m_names;
    const UsedPartsIds& m_ids;
    // One text per field: a caller may hold the view of one field while it reads the next.
    mutable std::array<QByteArray, std::tuple_size_v<UsedPartsIds>> m_texts;
};

// Moves the article texts, criteria and cross numbers of b into one entry per article, each with
// its price in b; done where the look-ups were read, off the thread that builds the rows.
void joinArticles(BrandLookups& b, QHash<qint64, ArticleEntry>& entries);

} // namespace UsedPartsDetail
