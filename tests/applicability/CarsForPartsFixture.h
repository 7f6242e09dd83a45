#pragma once

#include "DemoCatalogueFixture.h"
#include "ExportTestContext.h"
#include "FakeCatalogue.h"
#include "ValuesRow.h"

#include "applicability/CarsForPartsLookups.h"
#include "applicability/CarsForPartsOptions.h"
#include "catalogue/CatalogueCursor.h"

#include <QMap>

// Look-ups with fixed answers, counting the calls that cost a query.
class FakeCarsForPartsLookups : public CarsForPartsLookups {
public:
    QMap<qint64, QByteArray> prices, terms;
    int loads = 0, clears = 0, termsCalls = 0, infoCalls = 0;
    bool termsFail = false;

    void loadPrices() override { ++loads; }
    void clearPrices() override { ++clears; }
    QByteArray priceText(qint64 artId) override { return prices.value(artId); }
    QByteArray termsText(qint64 laId) override {
        ++termsCalls;
        if (termsFail)
            throw std::runtime_error("no terms");
        return terms.value(laId);
    }
    QByteArray vehicleInfoText(qint64, const VehicleTechValues& n) override {
        ++infoCalls;
        return "Number of cylinders[=>]" + n.cylinders.toLatin1();
    }
};

// Options with one tick in every list, nothing filtered, and the given part brands.
inline CarsForPartsOptions carsForPartsOptions(const QList<PartBrandItem>& brands) {
    CarsForPartsOptions o;
    o.perPart = true;
    o.makers = {{9901, true}};
    o.groups = {{1, true}};
    o.brands = brands;
    return o;
}

// An article line as the parts query gives it (N1, N2, N3, N4, N5, BRAND, USERNUMBER).
inline ValuesRow articleRow(const QByteArray& id, const QByteArray& brand = "FIX-PARTS") {
    return ValuesRow{{"N1", id},        {"N2", "NR-" + id}, {"N3", "Name " + id},    {"N4", "EAN" + id},
                     {"N5", "NR" + id}, {"BRAND", brand},   {"USERNUMBER", "U" + id}};
}

// A vehicle line of the vehicles query.
inline ValuesRow vehicleRow(const QByteArray& typId, const QByteArray& laId) {
    return ValuesRow{{"QVR_TYP_ID", typId},  {"CAR_BRAND", "VW"},     {"CAR_MODEL", "GOLF"},      {"CAR_TYP", "1.9"},
                     {"CAR_BODY", "Saloon"}, {"CAR_OF_YEAR", "1997"}, {"CAR_TO_YEAR", "2005"},    {"CAR_KW", "66"},
                     {"CAR_PM", "90"},       {"CAR_CC", "1896"},      {"TYP_CYLINDERS", "4"},     {"TYP_VALVES", "2"},
                     {"TYP_DOORS", "5"},     {"TYP_TANK", "55"},      {"TYP_MAX_WEIGHT", "1500"}, {"LAT_LA_ID", laId}};
}

// A catalogue that answers the tables' queries from counts: articles per part brand, and for every
// article its vehicle lines (cars-for-parts) or type ids (CRM tables).
struct CountedCatalogue {
    QMap<qint64, int> articlesPerBrand;
    QList<QByteArray> typeIds = {"501"};
    bool partsFail = false;
    FakeCatalogue fake;

    void install(ExportContext& ctx) {
        fake.answer = [this](const QString& sql) {
            FakeCatalogue::Rows rows;
            if (sql.contains(QLatin1String(" AS N1, "))) {
                if (partsFail)
                    throw std::runtime_error("no such table: TOF_ARTICLES");
                const int at = sql.indexOf(QLatin1String("ART_SUP_ID = "));
                const qint64 sup = sql.mid(at + 13, sql.indexOf(QLatin1Char(')'), at) - at - 13).toLongLong();
                for (int k = 0; k < articlesPerBrand.value(sup); ++k)
                    rows.push_back(articleRow(QByteArray::number(sup * 10000 + k)));
            } else if (sql.contains(QLatin1String(" AS QVR_TYP_ID, "))) {
                for (const QByteArray& t : typeIds)
                    rows.push_back(vehicleRow(t, "7" + t));
            } else if (sql.contains(QLatin1String("GROUP BY TOF_LINK_LA_TYP.LAT_TYP_ID"))) {
                for (const QByteArray& t : typeIds)
                    rows.push_back(ValuesRow{{"LAT_TYP_ID", t}});
            }
            return rows;
        };
        fake.install(ctx);
    }
};

// The small demo catalogue with one part brand of its own (9903 "FIX-PARTS") in Germany, English:
// article 990101 "A-1" with codes, two criteria, two cross numbers and three vehicle lines (type
// 990001 through linkages 990201 and 990202, type 990002 of another model through 990201), and
// article 990102 "B 2" without any linkage.
class ApplicabilityCatalogue : public DemoCatalogueFixture {
public:
    static constexpr int Language = 4; // English
    static constexpr int Country = 1;  // Germany

    ApplicabilityCatalogue() {
        const QString all = QString::fromLatin1(Everywhere);
        exec("INSERT INTO TOF_MANUFACTURERS (MFA_ID, MFA_BRAND, MFA_PC_MFC, MFA_CV_MFC, MFA_PC_CTM, MFA_CV_CTM) "
             "VALUES (9901, 'FIXMAKER', 1, 0, ?, ?)",
             {all, all});
        countryName(990010, "GOLF'S");
        countryName(990014, "PASSAT");
        for (const auto& [mod, cds] : {std::pair{9902, 990010}, std::pair{9907, 990014}})
            exec("INSERT INTO TOF_MODELS (MOD_ID, MOD_MFA_ID, MOD_CDS_ID, MOD_PC, MOD_CV, MOD_PC_CTM, MOD_CV_CTM) "
                 "VALUES (?, 9901, ?, 1, 0, ?, ?)",
                 {mod, cds, all, all});
        countryName(990011, "1.9; TDI");
        designation(990012, Language, QStringLiteral("Hatchback"));
        designation(990013, Language, QStringLiteral("Saloon"));
        exec("INSERT INTO TOF_TYPES (TYP_ID, TYP_MOD_ID, TYP_CDS_ID, TYP_KV_BODY_DES_ID, TYP_PCON_START, "
             "TYP_PCON_END, TYP_KW_FROM, TYP_HP_FROM, TYP_CCM, TYP_CYLINDERS, TYP_CTM) "
             "VALUES (990001, 9902, 990011, 990012, 199710, 200509, 66, 90, 1896, 4, ?)",
             {all});
        exec("INSERT INTO TOF_TYPES (TYP_ID, TYP_MOD_ID, TYP_CDS_ID, TYP_KV_MODEL_DES_ID, TYP_PCON_START, "
             "TYP_KW_FROM, TYP_HP_FROM, TYP_CCM, TYP_CYLINDERS, TYP_CTM) "
             "VALUES (990002, 9907, 990011, 990013, 200001, 81, 110, 1984, 6, ?)",
             {all});

        partBrand(9903, QStringLiteral("FIX-PARTS"));
        partBrand(9904, QStringLiteral("OEMAKER"));
        designation(990020, Language, QStringLiteral("Brake pad's set"));
        exec("INSERT INTO TOF_ARTICLES (ART_ID, ART_ARTICLE_NR, ART_SUP_ID, ART_COMPLETE_DES_ID, ART_CTM) "
             "VALUES (990101, 'A-1', 9903, 990020, ?), (990102, 'B 2', 9903, NULL, ?)",
             {all, all});
        lookup(990101, "A1", "1", 9903, 1);
        lookup(990101, "4006633", "5", 9903, 1);
        lookup(990101, "TR-1", "2", 9903, 1);
        lookup(990101, "OE77", "3", 9904, 1);
        lookup(990101, "NO99", "4", 9903, 1);
        lookup(990102, "B2", "1", 9903, 1);

        designation(990030, Language, QStringLiteral("Width"));
        designation(990031, Language, QStringLiteral("Color"));
        designation(990032, Language, QStringLiteral("black"));
        exec("INSERT INTO TOF_CRITERIA (CRI_ID, CRI_DES_ID) VALUES (9905, 990030), (9906, 990031)");
        exec("INSERT INTO TOF_ARTICLE_CRITERIA (ACR_ART_ID, ACR_CRI_ID, ACR_VALUE, ACR_KV_DES_ID, ACR_SORT, ACR_CTM) "
             "VALUES (990101, 9905, '17', NULL, 1, ?), (990101, 9906, 'B', 990032, 2, ?)",
             {all, all});

        designation(990040, Language, QStringLiteral("Brake pads"));
        designation(990041, Language, QStringLiteral("Brake system"));
        exec("INSERT INTO TOF_GENERIC_ARTICLES (GA_ID, GA_DES_ID_STANDARD, GA_DES_ID_ASSEMBLY) "
             "VALUES (9908, 990040, 990041)");
        exec("INSERT INTO TOF_LINK_ART_GA (LAG_ART_ID, LAG_GA_ID) VALUES (990101, 9908)");
        exec("INSERT INTO TOF_LINK_ART (LA_ID, LA_ART_ID, LA_GA_ID, LA_CTM) "
             "VALUES (990201, 990101, 9908, ?), (990202, 990101, 9908, ?)",
             {all, all});
        exec("INSERT INTO TOF_LINK_LA_TYP (LAT_TYP_ID, LAT_LA_ID, LAT_GA_ID, LAT_SUP_ID, LAT_CTM) "
             "VALUES (990001, 990201, 9908, 9903, ?), (990001, 990202, 9908, 9903, ?), "
             "(990002, 990201, 9908, 9903, ?)",
             {all, all, all});
    }

    void install(ExportContext& ctx) const {
        const QString cs = connectionString();
        TestCatalogue::in(ctx).cursors = [cs](CatalogueRoute) { return queryCursor(cs); };
    }

    using DemoCatalogueFixture::exec;

private:
    void exec(const char* sql, const QVariantList& values = {}) {
        DemoCatalogueFixture::exec(QString::fromLatin1(sql), values);
    }
    void countryName(int cdsId, const char* text) {
        exec("INSERT INTO TOF_DES_TEXTS VALUES (?, ?)", {cdsId, QString::fromLatin1(text)});
        exec("INSERT INTO TOF_COUNTRY_DESIGNATIONS (CDS_ID, CDS_LNG_ID, CDS_TEX_ID, CDS_CTM) VALUES (?, ?, ?, ?)",
             {cdsId, Language, cdsId, QString::fromLatin1(Everywhere)});
    }
    void lookup(int artId, const char* number, const char* kind, int braId, int sort) {
        exec("INSERT INTO TOF_ART_LOOKUP (ARL_ART_ID, ARL_SEARCH_NUMBER, ARL_KIND, ARL_BRA_ID, ARL_DISPLAY_NR, "
             "ARL_SORT, ARL_CTM) VALUES (?, ?, ?, ?, ?, ?, ?)",
             {artId, QString::fromLatin1(number), QString::fromLatin1(kind), braId, QString::fromLatin1(number), sort,
              QString::fromLatin1(Everywhere)});
    }
};
