/*
 * Fills the demo catalogue with a small shop stock at fixed ids. The constructor writes brands,
 * texts, articles, numbers and criteria through helpers inherited from DemoCatalogueFixture.
 * addVehicle() is a separate step that hangs article 9001 on two vehicle types; it inserts the
 * same ids each time, so call it once per fixture. The rows refer to one another by literal ids,
 * so an id changed in one insert must be changed wherever it is repeated.
 */
#pragma once

#include "DemoCatalogueFixture.h"

// The demo catalogue with two articles of a brand whose name needs cleaning: 9001 with an EAN,
// two criteria and two cross numbers, 9000 in no country.
class ShopCatalogue : public DemoCatalogueFixture {
public:
    static constexpr int Country = DemoCatalogue::Ids::Germany;
    static constexpr int Language = DemoCatalogue::Ids::English;

    ShopCatalogue() {
        // The apostrophe and the semicolon have a meaning in SQL text and in semicolon-separated
        // tables, so they show whether a reader of the brand quotes or strips them.
        partBrand(9101, QStringLiteral("BO'SCH;X"));
        partBrand(9102, QStringLiteral("VAG"));
        designation(770001, Language, QStringLiteral("Brake pad"));
        designation(770010, Language, QStringLiteral("Width"));
        designation(770011, Language, QStringLiteral("Fitting position"));
        designation(770012, Language, QStringLiteral("front axle"));
        // The two articles share brand and text and differ in number and country mask, so 9000
        // turning up in a result means the mask was not tested.
        exec("INSERT INTO TOF_ARTICLES VALUES (9001, '0 986', 9101, NULL, 770001, ?)", {Everywhere});
        exec("INSERT INTO TOF_ARTICLES VALUES (9000, 'Z-2', 9101, NULL, 770001, ?)", {Nowhere});
        // The number is stored twice: first without blanks and dots, then as written, for example
        // 1K0698151 and 1K0 698 151.
        exec("INSERT INTO TOF_ART_LOOKUP VALUES (9001, '4047024', '5', 9101, '4047024', 1, ?)", {Everywhere});
        exec("INSERT INTO TOF_ART_LOOKUP VALUES (9001, '1K0698151', '3', 9102, '1K0 698 151', 1, ?)", {Everywhere});
        exec("INSERT INTO TOF_ART_LOOKUP VALUES (9001, '13046', '4', 9102, '13.046', 1, ?)", {Everywhere});
        exec("INSERT INTO TOF_CRITERIA VALUES (7701, 770010, NULL, NULL, 'A')");
        exec("INSERT INTO TOF_CRITERIA VALUES (7702, 770011, NULL, NULL, 'K')");
        // Inserted against the sort column: this row has sort 2 and the width below has 1, so
        // insertion order alone gives the wrong order.
        exec("INSERT INTO TOF_ARTICLE_CRITERIA VALUES (9001, 7702, '1', 770012, 2, ?)", {Everywhere});
        exec("INSERT INTO TOF_ARTICLE_CRITERIA VALUES (9001, 7701, '17.5', NULL, 1, ?)", {Everywhere});
    }

    // A vehicle for the shop product table: VW GOLF IV 1.4 16V (type 95001, engine AXP) linked to
    // 9001 through two linkages of one generic article; the first has terms of use.
    void addVehicle() {
        // Writes the bare text only; the model and type names get their TOF_COUNTRY_DESIGNATIONS
        // row, with its country mask, by hand.
        const auto text = [this](int id, const char* t) {
            exec("INSERT INTO TOF_DES_TEXTS VALUES (?, ?)", {id, QString::fromUtf8(t)});
        };
        exec("INSERT INTO TOF_MANUFACTURERS VALUES (950, 'VW', 1, 0, ?, NULL)", {Everywhere});
        exec("INSERT INTO TOF_MODELS VALUES (9500, 950, 771001, 199708, NULL, 1, 0, ?, NULL)", {Everywhere});
        text(771001, "GOLF IV");
        exec("INSERT INTO TOF_COUNTRY_DESIGNATIONS VALUES (771001, ?, 771001, ?)", {Language, Everywhere});
        text(771002, "1.4 16V");
        exec("INSERT INTO TOF_COUNTRY_DESIGNATIONS VALUES (771002, ?, 771002, ?)", {Language, Everywhere});
        designation(771003, Language, QStringLiteral("Hatchback"));
        exec("INSERT INTO TOF_TYPES (TYP_ID, TYP_MOD_ID, TYP_CDS_ID, TYP_PCON_START, TYP_PCON_END, TYP_KW_FROM, "
             "TYP_HP_FROM, TYP_CCM, TYP_KV_BODY_DES_ID, TYP_CTM, TYP_LA_CTM) "
             "VALUES (95001, 9500, 771002, 199709, 200506, 55, 75, 1390, 771003, ?, ?)",
             {Everywhere, Everywhere});
        exec("INSERT INTO TOF_ENGINES VALUES (9801, 'AXP', ?)", {Everywhere});
        exec("INSERT INTO TOF_LINK_TYP_ENG VALUES (95001, 9801, ?)", {Everywhere});
        designation(771010, Language, QStringLiteral("Brake pad set"));
        designation(771011, Language, QStringLiteral("Pads"));
        designation(771012, Language, QStringLiteral("Brakes"));
        exec("INSERT INTO TOF_GENERIC_ARTICLES VALUES (9601, 771010, 771011, 771012, NULL)");
        // Linkages 96001 and 96002 join the same article and generic article, so a plain join over
        // the type returns 9001 twice.
        exec("INSERT INTO TOF_LINK_ART VALUES (96001, 9001, 9601, ?)", {Everywhere});
        exec("INSERT INTO TOF_LINK_ART VALUES (96002, 9001, 9601, ?)", {Everywhere});
        exec("INSERT INTO TOF_LINK_LA_TYP VALUES (95001, 96001, 9601, 9101, ?)", {Everywhere});
        exec("INSERT INTO TOF_LINK_LA_TYP VALUES (95001, 96002, 9601, 9101, ?)", {Everywhere});
        // The linkage says 12 where the article's own criterion 7701 says 17.5, so a mix-up of the
        // two sources shows in the text.
        exec("INSERT INTO TOF_LA_CRITERIA (LAC_LA_ID, LAC_CRI_ID, LAC_VALUE, LAC_KV_DES_ID, LAC_SORT, LAC_CTM) "
             "VALUES (96001, 7701, '12', NULL, 1, ?)",
             {Everywhere});
        // A second brand whose name needs normalising in file names, linked to the same article.
        exec("INSERT INTO TOF_MANUFACTURERS VALUES (952, 'MERCEDES-BENZ', 1, 0, ?, NULL)", {Everywhere});
        exec("INSERT INTO TOF_MODELS VALUES (9520, 952, 771001, 199708, NULL, 1, 0, ?, NULL)", {Everywhere});
        // Years, power, capacity and body stay null here and no engine is linked, which covers a
        // type with hardly any data.
        exec("INSERT INTO TOF_TYPES (TYP_ID, TYP_MOD_ID, TYP_CDS_ID, TYP_CTM, TYP_LA_CTM) "
             "VALUES (95201, 9520, 771002, ?, ?)",
             {Everywhere, Everywhere});
        exec("INSERT INTO TOF_LINK_ART VALUES (96003, 9001, 9601, ?)", {Everywhere});
        exec("INSERT INTO TOF_LINK_LA_TYP VALUES (95201, 96003, 9601, 9101, ?)", {Everywhere});
    }
};
