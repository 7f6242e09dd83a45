#include "applicability/CarsForPartsLookups.h"

#include "applicability/CataloguePrices.h"
#include "applicability/LinkageTerms.h"
#include "applicability/VehicleInfo.h"
#include "catalogue/CatalogueConnection.h"
#include "catalogue/CatalogueCursor.h"
#include "catalogue/CatalogueQuery.h"
#include "export/engine/ExportContext.h"
#include "platform/AnsiCodec.h"

#include <exception>

namespace {

// The building blocks on a cursor of their own, beside the table's.
class CatalogueLookups : public CarsForPartsLookups {
public:
    CatalogueLookups(ExportContext& ctx, int language, int country)
        : m_ctx(ctx), m_language(language), m_country(country) {}

    void loadPrices() override {
        LoadCataloguePrices(m_prices, [this]() -> CatalogueCursor& { return cursor(); }, m_country, m_ctx.log);
    }
    void clearPrices() override { m_prices.clear(); }
    QByteArray priceText(qint64 artId) override { return toAnsi(PriceText(m_prices, artId)); }
    QByteArray termsText(qint64 laId) override {
        if (m_brandTermsLoaded) {
            if (m_termsFailure)
                std::rethrow_exception(m_termsFailure);
            return m_brandTerms.value(laId);
        }
        return toAnsi(LinkageTermsText(cursor(), laId, m_language, m_country));
    }
    void startPartBrand(qint64 supId, bool terms, bool vehicleInfo) override {
        // One query for the terms of every linkage of the brand's articles, two for the technical
        // texts of every type linked to them, in place of one or two per linkage or type. A failure
        // of the terms is met where the first linkage's own query would have failed.
        const QString linkages = QStringLiteral("SELECT TOF_LINK_ART.LA_ID FROM TOF_LINK_ART JOIN TOF_ARTICLES ON "
                                                "(TOF_ARTICLES.ART_ID=TOF_LINK_ART.LA_ART_ID) WHERE "
                                                "(TOF_ARTICLES.ART_SUP_ID = ") +
                                 QString::number(supId) + QLatin1Char(')');
        if (terms) {
            m_brandTerms.clear();
            m_termsFailure = nullptr;
            m_brandTermsLoaded = true;
            try {
                const QHash<qint64, QString> texts = LinkageTermsOf(cursor(), linkages, m_language, m_country);
                m_brandTerms.reserve(texts.size());
                for (auto it = texts.cbegin(); it != texts.cend(); ++it)
                    m_brandTerms.insert(it.key(), toAnsi(it.value()));
            } catch (...) {
                m_termsFailure = std::current_exception();
            }
        }
        if (vehicleInfo) {
            m_brandInfo.load(cursor(),
                             QStringLiteral("SELECT TOF_LINK_LA_TYP.LAT_TYP_ID FROM TOF_LINK_LA_TYP WHERE "
                                            "(TOF_LINK_LA_TYP.LAT_LA_ID IN (") +
                                 linkages + QStringLiteral("))"),
                             m_language, m_country);
            m_brandInfoLoaded = true;
        }
    }
    QByteArray vehicleInfoText(qint64 typId, const VehicleTechValues& numbers) override {
        if (m_brandInfoLoaded)
            return toAnsi(m_brandInfo.text(typId, numbers, m_ctx.windowLanguage(), m_ctx.log,
                                           QStringLiteral("ExportTableUsePartsForCars_TYP_ID")));
        // A type comes back with article after article: its text is read once. A text whose reading
        // failed is not kept, so the failure is logged again where the type comes again.
        const QString key = QString::number(typId) + QLatin1Char('\n') + numbers.cylinders + QLatin1Char('\n') +
                            numbers.valves + QLatin1Char('\n') + numbers.doors + QLatin1Char('\n') + numbers.tank +
                            QLatin1Char('\n') + numbers.maxWeight;
        if (const auto it = m_vehicleInfo.constFind(key); it != m_vehicleInfo.constEnd())
            return *it;
        bool failed = false;
        // Its failure line carries the tag the building block has always logged with.
        const QByteArray text =
            toAnsi(VehicleInfoText(cursor(), typId, numbers, m_language, m_country, m_ctx.windowLanguage(), m_ctx.log,
                                   QStringLiteral("ExportTableUsePartsForCars_TYP_ID"), &failed));
        if (!failed)
            m_vehicleInfo.insert(key, text);
        return text;
    }

private:
    CatalogueCursor& cursor() {
        if (!m_cursor)
            m_cursor = m_ctx.catalogue.cursor(CatalogueRoute::Query);
        return *m_cursor;
    }

    ExportContext& m_ctx;
    int m_language, m_country;
    CataloguePrices m_prices;
    QHash<QString, QByteArray> m_vehicleInfo;
    QHash<qint64, QByteArray> m_brandTerms;
    std::exception_ptr m_termsFailure;
    bool m_brandTermsLoaded = false;
    VehicleInfoSet m_brandInfo;
    bool m_brandInfoLoaded = false;
    std::unique_ptr<CatalogueCursor> m_cursor;
};

} // namespace

std::unique_ptr<CarsForPartsLookups> catalogueCarsForPartsLookups(ExportContext& ctx, int language, int country) {
    return std::make_unique<CatalogueLookups>(ctx, language, country);
}
