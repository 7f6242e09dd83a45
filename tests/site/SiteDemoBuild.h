/*
 * Prepares a site build over the demo catalogue in three independent steps. demoSiteOptions fills
 * the options, writeDemoAssets creates the files they point to, and useDemoCatalogue turns a
 * SiteTestContext from its empty catalogue to the demo database. The first two must get the same
 * assets path, without a slash at the end, because both append the same relative names to it.
 */
#pragma once

#include "DemoCatalogueFixture.h"
#include "SiteTestContext.h"
#include "TestSupport.h"

#include "site/SiteRun.h"

#include <QDir>

// Every option of the site page on, over the demo catalogue: two vehicle brands, all part brands
// and groups, pictures from a folder and a default picture, a style sheet and a script per kind.
inline SiteOptions demoSiteOptions(const QString& folder, const QString& assets) {
    SiteOptions o;
    o.siteFolder = folder;
    o.homePageName = QStringLiteral("index");
    o.language = QStringLiteral("en");
    o.charset = QStringLiteral("utf-8");
    o.backToBrand = QStringLiteral("Change the brand of car");
    o.backToModel = QStringLiteral("Change the model of car");
    o.backToType = QStringLiteral("Change the type of car");
    o.upToTree = QStringLiteral("UP");
    // LADA is in the list with its flag off, so a build has a brand to leave out as well as two to
    // take.
    o.carBrands = {{QStringLiteral("VW"), 1, true}, {QStringLiteral("LADA"), 2, false},
                   {QStringLiteral("MERCEDES-BENZ"), 3, true}};
    // Gives B1 to B12 with the ids 1 to 12, all switched on.
    for (int sup = 1; sup <= 12; ++sup)
        o.partBrands.append({QStringLiteral("B%1").arg(sup), sup, true});
    o.groups = {{QStringLiteral("all"), 1, true}};
    o.modelHeader = QStringLiteral("Model of car");
    o.modelFromHeader = QStringLiteral("Initial year create car");
    o.modelToHeader = QStringLiteral("Final year create car");
    o.typeHeader = QStringLiteral("Type of car");
    o.typeFromHeader = QStringLiteral("Initial year create car");
    o.typeToHeader = QStringLiteral("Final year create car");
    o.bodyHeader = QStringLiteral("Body type of car");
    o.techInfoHeader = QStringLiteral("Technical information");
    o.codeHeader = QStringLiteral("Code parts");
    o.brandHeader = QStringLiteral("Brand of parts");
    o.nameHeader = QStringLiteral("Name of parts");
    o.eanHeader = QStringLiteral("EAN");
    o.termsHeader = QStringLiteral("Terms of use");
    o.infoHeader = QStringLiteral("Information");
    o.buyTarget = QStringLiteral("_blank");
    o.buyAddress = QStringLiteral("http://shop.example/cart?id=");
    o.buyBrand = true;
    o.buyBrandSeparator = QStringLiteral("&brand=");
    o.pictureExtension = QStringLiteral("jpg");
    o.pictureFolders = {assets + QStringLiteral("/img")};
    o.defaultPicture = assets + QStringLiteral("/none.gif");
    o.iconPath = assets + QStringLiteral("/favicon.ico");
    // Bounded by SitePageKindCount, so a page kind added later gets the same sheet, script and
    // keyword settings.
    for (int k = 0; k < SitePageKindCount; ++k) {
        SitePageKindOptions& kind = o.kinds[k];
        kind.namePage = QStringLiteral("Parts catalogue");
        kind.css = {assets + QStringLiteral("/site.css")};
        kind.js = {assets + QStringLiteral("/site.js")};
        kind.keywords = true;
        kind.keywordsFromList = true;
    }
    o.logos = true;
    o.logoFolder = assets + QStringLiteral("/logos");
    o.logoExtension = QStringLiteral("png");
    return o;
}

// The files the options name: a sheet, a script, an icon, a logo for VW, two part pictures.
inline void writeDemoAssets(const QString& assets) {
    // The folders come first, since the files below are written into them. mkpath also creates
    // assets itself and accepts folders that exist, so a second call does no harm.
    QDir().mkpath(assets + QStringLiteral("/img"));
    QDir().mkpath(assets + QStringLiteral("/logos"));
    writeBytes(assets + QStringLiteral("/site.css"), "table { border-collapse: collapse; } td, th { border: 1px solid #888; padding: 2px 4px; }\n");
    writeBytes(assets + QStringLiteral("/site.js"), "var site = 1;\n");
    writeBytes(assets + QStringLiteral("/favicon.ico"), QByteArray(16, '\0'));
    // A 1x1 GIF.
    const QByteArray gif = QByteArray::fromHex("47494638396101000100800000ffffff00000021f90401000000002c00000000010001000002024401003b");
    writeBytes(assets + QStringLiteral("/none.gif"), gif);
    // Named after the VW entry of the car brands. MERCEDES-BENZ is switched on too but gets no
    // file here, which leaves a brand without a logo.
    writeBytes(assets + QStringLiteral("/logos/VW.png"), QByteArray::fromHex(
        "89504e470d0a1a0a0000000d4948445200000001000000010806000000"
        "1f15c4890000000d49444154789c6300010000050001"
        "0d0a2db40000000049454e44ae426082"));
    // The names end in .JPG while the options say jpg, so on a case-sensitive file system only a
    // lookup that ignores case finds them. The content is the GIF from above, so these files suit
    // copying and linking, not decoding as JPEG.
    for (int art : {1, 2, 10, 11, 21})
        writeBytes(assets + QStringLiteral("/img/%1.JPG").arg(art), gif);
}

// Call it after the context is built, because the SiteTestContext constructor installs the cursors
// that give no rows. Range queries do not go through this catalogue: they are still answered by
// rangeAnswers, so a test that needs ranges must call setRanges as well.
inline void useDemoCatalogue(SiteTestContext& t, DemoCatalogueFixture& f) {
    // Removes the factory for empty cursors, which would otherwise go on answering in place of the
    // database.
    t.catalogue.cursors = nullptr;
    t.catalogue.use(f.connectionString());
    t.catalogue.setConnected(true);
    t.catalogue.setExportLanguageId(DemoCatalogue::Ids::English);
    t.catalogue.setExportCountryId(DemoCatalogue::Ids::Germany);
}
