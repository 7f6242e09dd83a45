/*
 * Builds whole sites from a tiny catalogue and compares pages, logs and copied files with expected
 * bytes. fillCatalogue and goldenOptions supply the input that the page constants are written for,
 * so a change in either has to be carried over to the constants. Around the full build stand runs
 * with filters, a run stopped halfway, two runs into one folder, and tests of the buy address, the
 * logo names and the home page by themselves. A running build is steered from the host's event
 * hook, which watches the last log row to find its moment.
 */
#include "SiteDemoBuild.h"

#include "TestMain.h"

#include "site/SiteHomePage.h"
#include "site/SiteLog.h"
#include "site/SitePages.h"

#include <QRegularExpression>
#include <QTest>
#include <QUrl>
#include <QUrlQuery>

#include <optional>

namespace site_pages {

// Whole pages, byte for byte, over a catalogue of a handful of rows: one vehicle brand with two
// models and three types, one type with three parts in two product groups. Catalogue texts hold
// &, < and "; Cyrillic is written as UTF-8 hex.
namespace {

// Bound into the rows below so that the catalogue's country filter hides none of them.
const char* const E = DemoCatalogueFixture::Everywhere;

// Cyrillic texts: the model, a part brand, a part name and a vehicle brand of the home page.
const QString NivaText = QString::fromUtf8("\xD0\x9D\xD0\xB8\xD0\xB2\xD0\xB0");
// Each Cyrillic text exists twice, as a QString for the catalogue and as the bytes a page must
// hold. The two of a pair have to stay equal.
const QByteArray Niva = "\xD0\x9D\xD0\xB8\xD0\xB2\xD0\xB0";
const QString BoshText = QString::fromUtf8("\xD0\x91\xD0\x9E\xD0\xA8");
const QByteArray Bosh = "\xD0\x91\xD0\x9E\xD0\xA8";
const QString PadsText = QString::fromUtf8("\xD0\x9A\xD0\xBE\xD0\xBB\xD0\xBE\xD0\xB4\xD0\xBA\xD0\xB8");
const QByteArray Pads = "\xD0\x9A\xD0\xBE\xD0\xBB\xD0\xBE\xD0\xB4\xD0\xBA\xD0\xB8";
const QString LadaText = QString::fromUtf8("\xD0\x9B\xD0\xB0\xD0\xB4\xD0\xB0");
const QByteArray Lada = "\xD0\x9B\xD0\xB0\xD0\xB4\xD0\xB0";

// Runs through the charset line and its CR, so a page constant goes on directly with the title or,
// without one, with the bare CR.
const QByteArray DocType = "<!DOCTYPE html PUBLIC \"-//W3C//DTD XHTML 1.0 Transitional//EN\" "
                           "\"http://www.w3.org/TR/xhtml1/DTD/xhtml1-transitional.dtd\">\r"
                           "<html xmlns=\"http://www.w3.org/1999/xhtml\" xml:lang=\"en\" lang=\"en\">\r"
                           "<head>\r"
                           "<meta http-equiv=\"content-type\" content=\"text/html; charset=utf-8\" />\r";
// Includes the CR behind it. Pages without icon, scripts and sheets therefore add three more
// before the closing head tag.
const QByteArray Generator = "<meta name=\"generator\" content=\"TARVELO https://tarvelo.example/site-generator.html\">\r";

// The catalogue: every table the site reads emptied, then the rows of the pages below.
void fillCatalogue(DemoCatalogueFixture& f) {
    // The fixture arrives with rows of its own. One left in these tables could change the counts
    // in the log and the pages.
    for (const char* table :
         {"TOF_MANUFACTURERS", "TOF_MODELS", "TOF_TYPES", "TOF_COUNTRY_DESIGNATIONS", "TOF_DES_TEXTS", "TOF_DESIGNATIONS",
          "TOF_ENGINES", "TOF_LINK_TYP_ENG", "TOF_SUPPLIERS", "TOF_BRANDS", "TOF_ARTICLES", "TOF_ART_LOOKUP",
          "TOF_CRITERIA", "TOF_ARTICLE_CRITERIA", "TOF_LA_CRITERIA", "TOF_GENERIC_ARTICLES", "TOF_SEARCH_TREE",
          "TOF_LINK_GA_STR", "TOF_LINK_ART", "TOF_LINK_LA_TYP"})
        f.exec(QStringLiteral("DELETE FROM ") + QLatin1String(table));
    // An invalid QVariant is bound as SQL NULL.
    const QVariant null;
    f.exec(QStringLiteral("INSERT INTO TOF_MANUFACTURERS VALUES (1, ?, 1, 0, ?, ?)"),
           {QStringLiteral("A&B \"<V>\""), E, E});
    // Models and types are named by country designations.
    auto named = [&f](int id, const QString& text) {
        // One id serves as text id and designation id, and the callers choose it equal to the id
        // of the model or type, so name 100 belongs to type 100.
        f.exec(QStringLiteral("INSERT INTO TOF_DES_TEXTS VALUES (?, ?)"), {id, text});
        f.exec(QStringLiteral("INSERT INTO TOF_COUNTRY_DESIGNATIONS VALUES (?, 4, ?, ?)"), {id, id, E});
    };
    named(10, QStringLiteral("Golf & <II>"));
    named(11, NivaText);
    named(100, QStringLiteral("1.6 \"TD\""));
    named(101, QStringLiteral("2.0"));
    named(110, QStringLiteral("1.7"));
    // Dates come as year and month or as a bare year: 198301 is shown as 01/1983, 1995 as 1995,
    // and NULL as a non-breaking space.
    f.exec(QStringLiteral("INSERT INTO TOF_MODELS VALUES (10, 1, 10, 198301, NULL, 1, 0, ?, ?)"), {E, E});
    f.exec(QStringLiteral("INSERT INTO TOF_MODELS VALUES (11, 1, 11, 199001, 1995, 1, 0, ?, ?)"), {E, E});
    f.designation(501, 4, QStringLiteral("Diesel & more"));
    f.designation(502, 4, QStringLiteral("Saloon"));
    f.designation(503, 4, QStringLiteral("Hatch"));
    const QString types = QStringLiteral(
        "INSERT INTO TOF_TYPES (TYP_ID, TYP_MOD_ID, TYP_CDS_ID, TYP_SORT, TYP_PCON_START, TYP_PCON_END, TYP_KW_FROM, "
        "TYP_HP_FROM, TYP_CCM, TYP_CYLINDERS, TYP_KV_FUEL_DES_ID, TYP_KV_BODY_DES_ID, TYP_KV_MODEL_DES_ID, TYP_CTM, "
        "TYP_LA_CTM) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)");
    // With parts, engine code and technical values; without parts, its body from the model designation.
    f.exec(types, {100, 10, 100, 1, 198301, 199112, 40, 54, 1588, 4, 501, 502, null, E, E});
    // Has nothing but a start year and the model designation, so its page row shows what empty
    // values look like.
    f.exec(types, {101, 10, 101, 2, 1985, null, null, null, null, null, null, null, 503, E, E});
    // Power and capacity fill columns of their own, so the info cell of this type stays empty: it
    // has no engine code, cylinders or fuel.
    f.exec(types, {110, 11, 110, 1, 199001, 199512, 55, 75, 1690, null, null, 502, null, E, E});
    f.exec(QStringLiteral("INSERT INTO TOF_ENGINES VALUES (1, 'CR<1>', ?)"), {E});
    // Only type 100 has an engine, so only its row lists an engine code.
    f.exec(QStringLiteral("INSERT INTO TOF_LINK_TYP_ENG VALUES (100, 1, ?)"), {E});

    f.partBrand(1, QStringLiteral("H&R"));
    f.partBrand(2, BoshText);
    f.designation(510, 4, QStringLiteral("Brakes"));
    f.designation(511, 4, QStringLiteral("Brake pad"));
    f.designation(512, 4, QStringLiteral("Engine & oil"));
    f.designation(513, 4, QStringLiteral("Oil filter"));
    // The last designation given is the heading in the tree, the first the name below it: Brake
    // pad under Brakes, and likewise Oil filter under Engine & oil.
    f.exec(QStringLiteral("INSERT INTO TOF_GENERIC_ARTICLES VALUES (1, 511, NULL, 510, NULL)"));
    f.exec(QStringLiteral("INSERT INTO TOF_GENERIC_ARTICLES VALUES (2, 513, NULL, 512, NULL)"));
    f.designation(520, 4, QStringLiteral("Pad set \"front\""));
    f.designation(521, 4, PadsText);
    f.designation(522, 4, QStringLiteral("Filter"));
    // The markup in the code has to be escaped in the page and percent-encoded or turned into hex
    // digits in the address.
    f.exec(QStringLiteral("INSERT INTO TOF_ARTICLES VALUES (1001, 'P<1>', 1, 520, 520, ?)"), {E});
    f.exec(QStringLiteral("INSERT INTO TOF_ARTICLES VALUES (1002, '0 986', 2, 521, 521, ?)"), {E});
    f.exec(QStringLiteral("INSERT INTO TOF_ARTICLES VALUES (2003, 'OF-3', 1, 522, 522, ?)"), {E});
    // The one lookup row: article 1001 shows an EAN, the other two a non-breaking space.
    f.exec(QStringLiteral("INSERT INTO TOF_ART_LOOKUP VALUES (1001, '4006633001', '5', 1, '4006633001', 1, ?)"), {E});
    // The links get the ids 5001 to 5003 in the order of the articles. The terms of use below name
    // 5001, and the filter test changes 5003.
    int la = 5001;
    // All three links lead to type 100, which makes it the only type with a parts page.
    for (auto [art, ga] : {std::pair{1001, 1}, {1002, 1}, {2003, 2}}) {
        f.exec(QStringLiteral("INSERT INTO TOF_LINK_ART VALUES (?, ?, ?, ?)"), {la, art, ga, E});
        f.exec(QStringLiteral("INSERT INTO TOF_LINK_LA_TYP VALUES (100, ?, ?, 1, ?)"), {la, ga, E});
        ++la;
    }
    // Criteria of article 1001, one without a name; terms of use of its link to type 100.
    f.designation(530, 4, QStringLiteral("Width & size"));
    f.designation(531, 4, QStringLiteral("Fitting position"));
    f.designation(532, 4, QStringLiteral("Front axle"));
    f.exec(QStringLiteral("INSERT INTO TOF_CRITERIA VALUES (1, 530, NULL, NULL, 'A')"));
    f.exec(QStringLiteral("INSERT INTO TOF_CRITERIA VALUES (2, NULL, NULL, NULL, 'A')"));
    f.exec(QStringLiteral("INSERT INTO TOF_CRITERIA VALUES (3, 531, NULL, NULL, 'K')"));
    f.exec(QStringLiteral("INSERT INTO TOF_ARTICLE_CRITERIA VALUES (1001, 1, '<10>', NULL, 1, ?)"), {E});
    f.exec(QStringLiteral("INSERT INTO TOF_ARTICLE_CRITERIA VALUES (1001, 2, 'x\"y', NULL, 2, ?)"), {E});
    // The value is not a text but designation 532, so the page shows Front axle.
    f.exec(QStringLiteral("INSERT INTO TOF_LA_CRITERIA VALUES (5001, 3, NULL, 532, 1, ?)"), {E});
    // Product groups: 10 holds the brake pads, 20 the oil filters.
    f.exec(QStringLiteral("INSERT INTO TOF_SEARCH_TREE VALUES (10, NULL, 1, 1, 510, 1)"));
    f.exec(QStringLiteral("INSERT INTO TOF_SEARCH_TREE VALUES (20, NULL, 1, 1, 512, 2)"));
    // Joins the groups to the generic articles: without these two rows the tree would have no
    // parts to offer.
    f.exec(QStringLiteral("INSERT INTO TOF_LINK_GA_STR VALUES (10, 1)"));
    f.exec(QStringLiteral("INSERT INTO TOF_LINK_GA_STR VALUES (20, 2)"));
}

// The options behind the expected pages. Some values have blanks around them or hold markup on
// purpose, to show what is trimmed, what is escaped and what goes out as typed.
SiteOptions goldenOptions(const QString& site, const QString& assets) {
    SiteOptions o;
    o.siteFolder = site;
    // The blanks are trimmed: the file and the links to it are named index.html.
    o.homePageName = QStringLiteral(" index ");
    o.language = QStringLiteral("en");
    o.charset = QStringLiteral("utf-8");
    o.backToBrand = QStringLiteral("Brands: ");
    o.backToModel = QStringLiteral("Models: ");
    o.backToType = QStringLiteral("Types: ");
    o.upToTree = QStringLiteral("UP");
    SitePageKindOptions& models = o.kind(SitePageKind::Models);
    models.namePage = QStringLiteral("Models");
    // The line is built from the rows of the page, here brand and model for each model, joined by
    // commas.
    models.keywords = models.keywordsFromList = true;
    SitePageKindOptions& types = o.kind(SitePageKind::Types);
    types.namePage = QStringLiteral(" Types ");
    // The line takes the operator's text instead. Its quotes are escaped for the attribute, and
    // its angle brackets stay.
    types.keywords = types.keywordsOwnText = true;
    types.keywordsText = QStringLiteral("\"types\", <cars>");
    SitePageKindOptions& parts = o.kind(SitePageKind::Parts);
    parts.namePage = QStringLiteral("Parts & <more>");
    parts.keywords = parts.keywordsFromList = true;
    parts.css = {assets + QStringLiteral("/parts.css")};
    // The list calls the make VW, while the catalogue has a name full of markup. The home page and
    // the heading in the log show the list's text, the other pages the catalogue's, so a mix-up of
    // the two would be seen.
    o.carBrands = {{QStringLiteral("VW"), 1, true}};
    o.partBrands = {{QStringLiteral("H&R"), 1, true}, {BoshText, 2, true}};
    // The single ticked item names neither of the product groups 10 and 20, and still the parts of
    // both are exported.
    o.groups = {{QStringLiteral("all"), 1, true}};
    o.modelHeader = QStringLiteral("Model");
    o.modelFromHeader = QStringLiteral("From");
    o.modelToHeader = QStringLiteral("To");
    o.typeHeader = QStringLiteral("Type");
    o.typeFromHeader = QStringLiteral("From");
    o.typeToHeader = QStringLiteral("To");
    o.bodyHeader = QStringLiteral("Body");
    o.techInfoHeader = QStringLiteral("Info");
    o.codeHeader = QStringLiteral("Code");
    o.brandHeader = QStringLiteral("Brand");
    o.nameHeader = QStringLiteral("Name");
    o.eanHeader = QStringLiteral("EAN");
    o.termsHeader = QStringLiteral("Terms");
    o.infoHeader = QStringLiteral("Info");
    o.buyTarget = QStringLiteral("_blank");
    // The buy link itself and the article id in it are not switched on here, yet the expected
    // addresses have both: they rest on the defaults of SiteOptions. The code has its own switch,
    // also left alone, and is absent.
    o.buyAddress = QStringLiteral("http://shop.example/cart?x=1&id=");
    o.buyBrand = true;
    o.buyBrandSeparator = QStringLiteral(";");
    // Appends brand and code as hex digits: H&R with P<1> gives 482652503C313E. Cyrillic is turned
    // into windows-1251 bytes first, C1CED8 for the second brand, although the page and the
    // percent-encoded part use UTF-8.
    o.buyHex = true;
    o.buyHexSeparator = QStringLiteral(";h=");
    // The test's picture file ends in capital JPG. It must be found all the same, and is copied
    // with the small letters given here.
    o.pictureExtension = QStringLiteral("jpg");
    o.pictureFolders = {assets + QStringLiteral("/img")};
    // The path is used without the blanks around it.
    o.defaultPicture = QStringLiteral(" ") + assets + QStringLiteral("/none.gif ");
    return o;
}

// Heads the model, type and parts pages. The text is the catalogue's name, escaped, and the target
// is the trimmed home page name.
const QByteArray BrandLink = "<div class=\"parentpagebrandcar\">Brands: <a href=\"index.html\">A&amp;B &quot;&lt;V&gt;&quot;</a></div>\r";

// The name has no outer blanks to lose, so title and description are plain. In the keywords each
// model is preceded by its brand. Like the other pages it ends in CR LF, while its lines are
// divided by bare CRs.
const QByteArray ModelPage =
    DocType + "<title>Models</title>\r<meta name=\"description\" content=\"Models\">\r"
              "<meta name=\"keywords\" content=\"A&amp;B &quot;&lt;V&gt;&quot; Golf &amp; &lt;II&gt;, "
              "A&amp;B &quot;&lt;V&gt;&quot; " + Niva + "\">\r" +
    Generator + "\r\r\r</head>\r<body>\r" + BrandLink +
    "<hr>\r"
    "<div class=\"dataintablemodelcars\"><table class=\"tablemodelcars\">\r"
    "<tr><th class=\"thmodelcar\">Model</th><th class=\"thmodelfromyear\">From</th><th class=\"thmodeltoyear\">To</th></tr>\r"
    "\r<tr><td class=\"tdmodelcar\"><a href=\"type_10.html\">Golf &amp; &lt;II&gt;</a></td>"
    "<td class=\"tdmodelfromyear\">01/1983</td><td class=\"tdmodeltoyear\">&nbsp;</td></tr>"
    "\r<tr><td class=\"tdmodelcar\"><a href=\"type_11.html\">" + Niva + "</a></td>"
    "<td class=\"tdmodelfromyear\">01/1990</td><td class=\"tdmodeltoyear\">1995</td></tr>"
    "\r\r</table></div></body></html>\r\n";

// Common to both type pages, as neither the name nor the keywords depend on the model.
const QByteArray TypesHead = DocType + "<title>Types</title>\r<meta name=\"description\" content=\"Types\">\r"
                                       "<meta name=\"keywords\" content=\"&quot;types&quot;, <cars>\">\r" +
                             Generator + "\r\r\r</head>\r<body>\r" + BrandLink;
// The table up to its header row, again the same for both models.
const QByteArray TypesTable =
    "<hr>\r<div class=\"dataintabletypecars\"><table class=\"tabletypecars\">\r"
    "<tr><th class=\"thtypecar\">Type</th><th class=\"thtypecc\">CC</th><th class=\"thtypehp\">HP</th>"
    "<th class=\"thtypekw\">KW</th><th class=\"thtypebody\">Body</th><th class=\"thtypeinfo\">Info</th>"
    "<th class=\"thtypefromyear\">From</th><th class=\"thtypetoyear\">To</th></tr>\r";

// The link back names the brand's page, model_1, since that is where the model is listed. Type 100
// links to its parts page and type 101 is bare text, having none. Missing capacity and power give
// empty cells, whereas a missing info or end date gives a non-breaking space.
const QByteArray TypePage10 =
    TypesHead + "<div class=\"parentpagemodelcar\">Models: <a href=\"model_1.html\">Golf &amp; &lt;II&gt;</a></div>\r" +
    TypesTable +
    "\r<tr><td class=\"tdtypecar\"><a href=\"parts_100.html\">1.6 &quot;TD&quot;</a></td>"
    "<td class=\"tdtypecc\">1588</td><td class=\"tdtypehp\">54</td><td class=\"tdtypekw\">40</td>"
    "<td class=\"tdtypebody\">Saloon</td>"
    "<td class=\"tdtypeinfo\"><div class=\"infodataintabletypesofcars\"><ul>"
    "<li>Engine code - <strong>CR&lt;1&gt;</strong></li><li>Number of cylinders - <strong>4</strong></li>"
    "<li>Fuel - <strong>Diesel &amp; more</strong></li></ul></div></td>"
    "<td class=\"tdtypefromyear\">01/1983</td><td class=\"tdtypetoyear\">12/1991</td></tr>"
    "\r<tr><td class=\"tdtypecar\">2.0</td><td class=\"tdtypecc\"></td><td class=\"tdtypehp\"></td>"
    "<td class=\"tdtypekw\"></td><td class=\"tdtypebody\">Hatch</td><td class=\"tdtypeinfo\">&nbsp;</td>"
    "<td class=\"tdtypefromyear\">1985</td><td class=\"tdtypetoyear\">&nbsp;</td></tr>"
    "\r\r</table></div></body></html>\r\n";

// Its only type has no parts, so no page of this model leads any further.
const QByteArray TypePage11 =
    TypesHead + "<div class=\"parentpagemodelcar\">Models: <a href=\"model_1.html\">" + Niva + "</a></div>\r" +
    TypesTable +
    "\r<tr><td class=\"tdtypecar\">1.7</td><td class=\"tdtypecc\">1690</td><td class=\"tdtypehp\">75</td>"
    "<td class=\"tdtypekw\">55</td><td class=\"tdtypebody\">Saloon</td><td class=\"tdtypeinfo\">&nbsp;</td>"
    "<td class=\"tdtypefromyear\">01/1990</td><td class=\"tdtypetoyear\">12/1995</td></tr>"
    "\r\r</table></div></body></html>\r\n";

// Repeated in front of the rows of each product group.
const QByteArray PartsHeader = "<tr>\r<th class=\"thimage\">Images</th>\r<th class=\"thcodeparts\">Code</th>\r"
                               "<th class=\"thbrandparts\">Brand</th>\r<th class=\"thnameparts\">Name</th>\r"
                               "<th class=\"thean\">EAN</th>\r<th class=\"thtermsofuse\">Terms</th>\r"
                               "<th class=\"thinfo\">Info</th>\r</tr>\r";

// Lays out one part. The arguments are put in as they are, so the caller passes them already
// escaped; the picture appears twice, as the link and as the image.
QByteArray partRow(const QByteArray& picture, const QByteArray& url, const QByteArray& code, const QByteArray& brand,
                   const QByteArray& name, const QByteArray& ean, const QByteArray& terms, const QByteArray& info) {
    return "<tr>\r<td class=\"tdimage\"><a href=\"" + picture + "\" target=\"_blank\"><img src=\"" + picture +
           "\"></a></td>\r<td class=\"tdcodeparts\"><a class=\"linktocart\" href=\"" + url + "\" target=\"_blank\">" +
           code + "</a></td>\r<td class=\"tdbrandparts\">" + brand + "</td>\r<td class=\"tdnameparts\">" + name +
           "</td>\r<td class=\"tdean\">" + ean + "</td>\r<td class=\"tdtermsofuse\">" + terms +
           "</td>\r<td class=\"tdinfo\">" + info + "</td>\r</tr>\r";
}

// The title keeps the operator's markup, while catalogue texts are escaped throughout. A tree of
// the groups comes first and jumps to one table per generic article. Article 1001 is the rich case
// with picture, EAN, terms and criteria; the others fall back to the default picture and to
// non-breaking spaces.
const QByteArray PartsPage =
    DocType + "<title>Parts & <more></title>\r<meta name=\"description\" content=\"Parts & <more>\">\r"
              "<meta name=\"keywords\" content=\"H&amp;R P&lt;1&gt; Pad set &quot;front&quot;, " + Bosh + " 0 986 " +
    Pads + ", H&amp;R OF-3 Filter\">\r" + Generator +
    "\r\r\r<link rel=\"stylesheet\" href=\"css/parts.css\" type=\"text/css\" />\r</head>\r<body>\r" + BrandLink +
    "<div class=\"parentpagemodelcar\">Models: <a href=\"model_1.html\">Golf &amp; &lt;II&gt;</a></div>\r"
    "<div class=\"parentpagetypecar\">Types: <a href=\"type_10.html\">1.6 &quot;TD&quot;</a></div>\r"
    "<hr>\r"
    // the product-group tree
    "<a name=\"topmain\"></a>\r<div class=\"multiderevo\"><ul class=\"derevo\">\r"
    "<li class=\"linamesystem\">Brakes</li><ul class=\"boxfornamegroupsparts\">\r"
    "<li class=\"linamegroup\"><a href=\"#top(1)\">Brake pad</a></li>\r"
    "</ul>\r<li class=\"linamesystem\">Engine &amp; oil</li><ul class=\"boxfornamegroupsparts\">\r"
    "<li class=\"linamegroup\"><a href=\"#top(2)\">Oil filter</a></li>\r"
    "</ul></ul></div>\r\r"
    // the first group's table
    "<hr>\r<a class=\"linktopmain\" href=\"#topmain\">UP</a>\r<a name=\"top(1)\"></a>\r"
    "<h2 class=\"nameparts\">Brake pad</h2>\r<div class=\"listparts\"><table class=\"tablelistparts\">\r" +
    PartsHeader +
    partRow("info/img/1/1001.jpg", "http://shop.example/cart?x=1&id=1001;H%26R;h=482652503C313E", "P&lt;1&gt;",
            "H&amp;R", "Pad set &quot;front&quot;", "4006633001",
            "<div class=\"criteriatermsousefortable_listselectparts\"><table class=\"internal_table\">\r<tr>\r"
            "   <td class=\"criteria\">Fitting position</td><td class=\"value\">Front axle</td></tr>"
            "<tr><td class=\"criteria\">\r\n</td>\r</tr>\r</table></div>",
            "<div class=\"criteriaofpartsfortable_listselectparts\"><table class=\"internal_table\">\r<tr>\r"
            "   <td class=\"criteria\">Width &amp; size</td><td class=\"value\">&lt;10&gt;</td></tr>"
            "<tr><td class=\"criteria\">\r\n"
            "&nbsp;</td><td class=\"value\">x&quot;y</td></tr><tr><td class=\"criteria\">\r\n"
            "</td>\r</tr>\r</table></div>") +
    partRow("info/img/none.gif", "http://shop.example/cart?x=1&id=1002;%D0%91%D0%9E%D0%A8;h=C1CED83020393836", "0 986", Bosh,
            Pads, "&nbsp;", "&nbsp;", "&nbsp;") +
    "</table></div>\r"
    // the second group's table
    "<hr>\r<a class=\"linktopmain\" href=\"#topmain\">UP</a>\r<a name=\"top(2)\"></a>\r"
    "<h2 class=\"nameparts\">Oil filter</h2>\r<div class=\"listparts\"><table class=\"tablelistparts\">\r" +
    PartsHeader +
    partRow("info/img/none.gif", "http://shop.example/cart?x=1&id=2003;H%26R;h=4826524F462D33", "OF-3", "H&amp;R",
            "Filter", "&nbsp;", "&nbsp;", "&nbsp;") +
    "</table></div>\r\r\r</body></html>\r\n";

// The home page that the build writes at its end: no keywords, no name of page.
const QByteArray BuildHomePage = DocType + "\r\r\r" + Generator +
                                 "\r\r\r</head>\r<body>\r"
                                 "<div class=\"databrandcars\"><table class=\"tablebrandcars\">\r"
                                 "<tr>\r<td><a class=\"noimage\"  href=\"model_1.html\">VW</a></td>\r</tr>\r"
                                 "</table></div></body></html>\r\n";

// Describes one home page by the options that shape its table and by the rows expected in it.
struct HomeCase {
    // When set, the text in columns plays no part.
    bool oneColumn = true;
    // Text as the operator typed it, so a row can also hold something that is no number.
    QString columns{};
    bool logos = false;
    QList<SiteListItem> brands;
    QByteArray keywords;
    QByteArray body; // the rows of the table
};

// The cell of a make without a logo. The two blanks in front of href are part of the expected
// bytes.
QByteArray noLogo(int id, const QByteArray& brand) {
    return "<td><a class=\"noimage\"  href=\"model_" + QByteArray::number(id) + ".html\">" + brand + "</a></td>\r";
}

// What the filters of the site page leave of the same catalogue.
struct FilterCase {
    // The codes stand for the ids in the catalogue above, so a filter row reads 2 for the second
    // part brand and 10 or 20 for a group.
    int partBrand = 0;          // the one part brand ticked; 0: all
    int group = 0;              // the one product group ticked; 0: all
    QByteArray typList{};       // a TYP_ID list file; empty: none
    QByteArray artList{};       // an ART_ID list file; empty: none
    SiteCarKind kind = SiteCarKind::All;
    bool mismatchedLink = false; // the oil filter's type link names the brake pads' group
    QStringList pages{};        // besides index.html
    QStringList codes{};        // the part codes of parts_100.html, in order
    QString logLine{};          // a line the log must hold
};

// Kept in order of name, as the folder listing gives them; the home page is put in front by the
// test and sorts first.
const QStringList AllPages = {QStringLiteral("model_1.html"), QStringLiteral("parts_100.html"),
                              QStringLiteral("type_10.html"), QStringLiteral("type_11.html")};
// A type whose parts are filtered away keeps its place on the type page, so only the parts page is
// missing.
const QStringList NoParts = {QStringLiteral("model_1.html"), QStringLiteral("type_10.html"),
                             QStringLiteral("type_11.html")};

} // namespace

// Tests that build a site make a catalogue, fill it and connect it to a context before the SiteRun
// is created, because the run reads everything through that context.
class TestSitePages : public QObject {
    Q_OBJECT

private slots:
    // One build from start to end without any question: its pages, its log and its copied files
    // are compared in full.
    void wholeBuild() {
        DemoCatalogueFixture f;
        fillCatalogue(f);
        SiteTestContext t;
        useDemoCatalogue(t, f);
        const QString assets = t.path(QStringLiteral("assets"));
        QVERIFY(QDir().mkpath(assets + QStringLiteral("/img")));
        // Named by the article id. Only article 1001 has a picture, so the other two parts have to
        // show the default one.
        QVERIFY(writeBytes(assets + QStringLiteral("/img/1001.JPG"), "picture"));
        QVERIFY(writeBytes(assets + QStringLiteral("/none.gif"), "none"));
        QVERIFY(writeBytes(assets + QStringLiteral("/parts.css"), "td{}"));
        QVERIFY(QDir().mkpath(t.path(QStringLiteral("site"))));
        // The folder is given without a slash at its end, and the pages still land in build below
        // it.
        SiteRun run(t.ctx, goldenOptions(t.path(QStringLiteral("site")), assets));
        // The outcome, the questions and the error rows are checked before the pages, so that a
        // broken build is reported by its cause and not by a difference in bytes.
        QCOMPARE(run.GenerateSite(), SiteRun::End::Completed);
        QVERIFY2(t.prompter.verify(), qPrintable(t.prompter.surprises().join(QLatin1Char('\n'))));
        for (const QString& line : t.log.rows)
            QVERIFY2(!line.contains(QStringLiteral("[error:")), qPrintable(line));

        const QString build = t.path(QStringLiteral("site/build/"));
        // The list is exact: types 101 and 110 have no parts and must not leave an empty page.
        QCOMPARE(QDir(build).entryList({QStringLiteral("*.html")}, QDir::Files, QDir::Name),
                 QStringList({QStringLiteral("index.html"), QStringLiteral("model_1.html"),
                              QStringLiteral("parts_100.html"), QStringLiteral("type_10.html"),
                              QStringLiteral("type_11.html")}));
        QCOMPARE(readBytes(build + QStringLiteral("model_1.html")), ModelPage);
        QCOMPARE(readBytes(build + QStringLiteral("type_10.html")), TypePage10);
        QCOMPARE(readBytes(build + QStringLiteral("type_11.html")), TypePage11);
        QCOMPARE(readBytes(build + QStringLiteral("parts_100.html")), PartsPage);
        QCOMPARE(readBytes(build + QStringLiteral("index.html")), BuildHomePage);
        // The brand's part of the run log, every staging line as the build leaves it.
        const QString when = logDateTimeText(t.clock.when) + QStringLiteral("   ");
        // The log is plain text and shows catalogue names without escaping.
        const QString brand = QStringLiteral("A&B \"<V>\"");
        const QString golf = brand + QStringLiteral(" Golf & <II>");
        const QString niva = brand + QLatin1Char(' ') + NivaText;
        // The four rows a type leaves in the log. A type without parts keeps the starting line
        // with a zero, while one with parts shows the count of rows stored.
        auto typeLines = [](const QString& type, int stored) {
            QStringList l{QStringLiteral("        ---> loading list of terms of use for spare parts for type ") + type,
                          QStringLiteral("     the number of selected spare parts for type ") + type};
            l << (stored ? QStringLiteral("     process of creating a table of choice spare parts for car : [%1]").arg(stored)
                         : QStringLiteral("     start the process of creating a table of choice spare parts for type ") +
                               type + QStringLiteral(" : [0]"));
            l << QStringLiteral("     process of creating a table of choice spare parts for type ") + type +
                     QStringLiteral(". Ok");
            return l;
        };
        // Progress rows are replaced while a step runs, so this is what remains at the end: one
        // final row for each step. The four folder rows near the end belong to the home page,
        // which makes the folders without logging the one for images.
        const QStringList expectedLog =
            QStringList{
                QStringLiteral("----------------------------------------- brand car [VW] -----------------------------------------"),
                when + QStringLiteral("RESET THE STAGING TABLES (Attention ! This process is lengthy)"),
                QStringLiteral("         the number of selected brands : 1"),
                QStringLiteral("         the number of selected models : 2"),
                QStringLiteral("         the number of selected types : 3"),
                QStringLiteral("         the number of selected spare parts for car : 3"),
                QStringLiteral("     reset the staging tables for create a website. Ok"),
                QStringLiteral(" "),
                when + QStringLiteral("CREATING A TABLE OF CHOICE BRAND OF CARS"),
                QStringLiteral("     process of creating a table of choice brand of cars : [1]"),
                QStringLiteral("     process of creating a table of choice brand of cars. Ok"),
                QStringLiteral(" "),
                when + QStringLiteral("CREATING A TABLE OF CHOICE MODEL OF CARS"),
                QStringLiteral("     the number of selected models for brand ") + brand + QStringLiteral(" : 2"),
                QStringLiteral("     process of creating a table of choice model of cars : [2]"),
                QStringLiteral("     process of creating a table of choice model of cars for brand ") + brand +
                    QStringLiteral(". Ok"),
                QStringLiteral(" "),
                when + QStringLiteral("CREATING A TABLE OF CHOICE TYPE OF CARS"),
                QStringLiteral("     the number of selected types for model ") + golf + QStringLiteral(" : 2"),
                QStringLiteral("     process of creating a table of choice types of model cars : [2]"),
                QStringLiteral("     process of creating a table of choice types of cars for model ") + golf +
                    QStringLiteral(". Ok"),
                QStringLiteral("     the number of selected types for model ") + niva + QStringLiteral(" : 1"),
                QStringLiteral("     process of creating a table of choice types of model cars : [1]"),
                QStringLiteral("     process of creating a table of choice types of cars for model ") + niva +
                    QStringLiteral(". Ok"),
                QStringLiteral(" "),
                when + QStringLiteral("CREATING A TABLE OF SELECTION SPARE PARTS ACCORDING THE LIST PRODUCT GROUPS")} +
            typeLines(golf + QStringLiteral(" 1.6 \"TD\""), 3) + typeLines(golf + QStringLiteral(" 2.0"), 0) +
            typeLines(niva + QStringLiteral(" 1.7"), 0) +
            QStringList{QStringLiteral(" "), when + QStringLiteral("PROCESS CREATION OF PAGES FOR SITE"),
                        QStringLiteral("   PROCESS OF CREATING PAGES OF MODEL CARS CHOICE. OK"),
                        QStringLiteral("   PROCESS OF CREATING PAGES OF TYPE CARS CHOICE. OK"),
                        QStringLiteral("   PROCESS OF CREATING PAGES OF SPARE PARTS CHOICE. OK"),
                        QStringLiteral("   PROCESS OF MOVING THE IMAGES OF SPARE PARTS IN DIRECTORY FOR SITE. OK"),
                        QStringLiteral("  "), when + QStringLiteral("CREATE AND OPEN HOME PAGE TO VIEW"),
                        QStringLiteral("     create folder for css-files. Ok"),
                        QStringLiteral("     create folder for js-files. Ok"),
                        QStringLiteral("     create folder for info-files. Ok"),
                        QStringLiteral("     create folder for logos-files. Ok"),
                        when + QStringLiteral("-------------------------- END ------------------------")};
        // What comes before the make's heading is not compared. A position of 0 would mean that
        // nothing preceded it, and -1 that the heading is missing; both fail.
        const int brandLine = int(t.log.rows.indexOf(expectedLog.first()));
        QVERIFY(brandLine > 0);
        // Taken to the end of the log, so an extra row after the final one fails as well.
        QCOMPARE(t.log.rows.mid(brandLine), expectedLog);

        // The pictures the page names: the part's own under its thousand, the default once.
        QCOMPARE(readBytes(build + QStringLiteral("info/img/1/1001.jpg")), QByteArray("picture"));
        QCOMPARE(readBytes(build + QStringLiteral("info/img/none.gif")), QByteArray("none"));
        QCOMPARE(readBytes(build + QStringLiteral("css/parts.css")), QByteArray("td{}"));
    }

    // Each row changes one filter and says which pages are left and which part codes the parts
    // page still shows.
    void filters_data() {
        QTest::addColumn<FilterCase>("c");
        // Written as they stand in the page, so the first one is escaped.
        const QString code1 = QStringLiteral("P&lt;1&gt;"), code2 = QStringLiteral("0 986"), code3 = QStringLiteral("OF-3");
        QTest::addRow("everything") << FilterCase{.pages = AllPages, .codes = {code1, code2, code3}};
        QTest::addRow("one part brand") << FilterCase{.partBrand = 2, .pages = AllPages, .codes = {code2}};
        QTest::addRow("one product group") << FilterCase{.group = 20, .pages = AllPages, .codes = {code3}};
        // Both ids in the file exist and count as correct, but neither has parts. Type 100 is not
        // listed and loses its parts page.
        QTest::addRow("a TYP_ID list without the type")
            << FilterCase{.typList = "101\r\n110\r\n",
                          .pages = NoParts,
                          .logLine = QStringLiteral("[Initializing the initial data] File [%1] is successfully connected. "
                                                    "The number of correct values [2 out of 2]")};
        QTest::addRow("an ART_ID list")
            << FilterCase{.artList = "2003\r\n",
                          .pages = AllPages,
                          .codes = {code3},
                          .logLine = QStringLiteral("     the actual number of parts that have been exported with the "
                                                    "filter for parts : [1]")};
        // The id lies within the range set for articles but belongs to none of them: the list is
        // accepted and matches nothing.
        QTest::addRow("an ART_ID list without the type's parts")
            << FilterCase{.artList = "1003\r\n",
                          .pages = NoParts,
                          .logLine = QStringLiteral("     the actual number of parts that have been exported with the "
                                                    "filter for parts : [0]")};
        // With no model left there is nothing below the home page, so index.html is the only file.
        QTest::addRow("commercial vehicles: no model") << FilterCase{.kind = SiteCarKind::Commercial};
        // The count filters the article link's group, the part query the type link's: a row
        // beyond the count is left out with its line.
        QTest::addRow("more parts than counted")
            << FilterCase{.group = 10,
                          .mismatchedLink = true,
                          .pages = AllPages,
                          .codes = {code1, code2},
                          .logLine = QStringLiteral("     [error:CreatorSite(Table list of selection spare parts according "
                                                    "the list product group)] More spare parts than counted for type "
                                                    "A&B \"<V>\" Golf & <II> 1.6 \"TD\". Skipping the rest of the type.")};
    }
    // Sets up the row's filters on top of the golden options, builds, and reads the result back
    // from the file names, the log, the type page and the parts page.
    void filters() {
        QFETCH(FilterCase, c);
        DemoCatalogueFixture f;
        fillCatalogue(f);
        // Now the count for group 10 finds two parts, but the part query finds three. The third is
        // the surplus that must be left out with a log row.
        if (c.mismatchedLink)
            f.exec(QStringLiteral("UPDATE TOF_LINK_LA_TYP SET LAT_GA_ID = 1 WHERE LAT_LA_ID = 5003"));
        SiteTestContext t;
        useDemoCatalogue(t, f);
        const QString assets = t.path(QStringLiteral("assets"));
        QVERIFY(QDir().mkpath(assets + QStringLiteral("/img")));
        QVERIFY(writeBytes(assets + QStringLiteral("/parts.css"), "td{}"));
        QVERIFY(QDir().mkpath(t.path(QStringLiteral("site"))));
        SiteOptions o = goldenOptions(t.path(QStringLiteral("site")), assets);
        // With 0 the ticks stay as the golden options have them, on both brands.
        if (c.partBrand)
            for (SiteListItem& i : o.partBrands)
                i.ticked = i.id == c.partBrand;
        // Replaces the single item of the golden options by the two real groups, so that either
        // can be ticked alone.
        o.groups = {{QStringLiteral("Brakes"), 10, c.group == 0 || c.group == 10},
                    {QStringLiteral("Engine"), 20, c.group == 0 || c.group == 20}};
        o.carKind = c.kind;
        // Covers the ids of the types, 100 to 110, and of the articles, 1001 to 2003, so those in
        // a list file are taken as correct.
        t.setRanges(100, 200, 1000, 3000);
        QString list;
        // A row may fill only one of the two lists. The non-empty one decides which path and which
        // switch are set; with both filled, everything would go to the list of types.
        if (!c.typList.isEmpty() || !c.artList.isEmpty()) {
            list = t.path(QStringLiteral("ids.txt"));
            QVERIFY(writeBytes(list, c.typList + c.artList));
            (c.typList.isEmpty() ? o.partListPath : o.carListPath) = list;
            (c.typList.isEmpty() ? o.onlyListedParts : o.onlyListedCars) = true;
        }
        SiteRun run(t.ctx, o);
        QCOMPARE(run.GenerateSite(), SiteRun::End::Completed);
        QVERIFY(t.prompter.verify());
        const QString build = t.path(QStringLiteral("site/build/"));
        // The home page is written whatever the filters leave, so it is always expected first.
        QCOMPARE(QDir(build).entryList({QStringLiteral("*.html")}, QDir::Files, QDir::Name),
                 QStringList{QStringLiteral("index.html")} + c.pages);
        // Only the line about the list file has a %1, which takes the file's path; the other lines
        // pass through arg unchanged.
        if (!c.logLine.isEmpty())
            QVERIFY2(t.log.rows.contains(c.logLine.arg(list)), qPrintable(c.logLine.arg(list)));
        if (c.pages.isEmpty())
            return;
        // The type links its parts page exactly when there is one.
        const QString types = QString::fromUtf8(readBytes(build + QStringLiteral("type_10.html")));
        // Checked from both sides: with codes expected the name must be a link, and without them
        // it must be bare text, so no link leads to a missing page.
        QCOMPARE(types.contains(QStringLiteral("<td class=\"tdtypecar\"><a href=\"parts_100.html\">1.6 &quot;TD&quot;</a></td>")),
                 !c.codes.isEmpty());
        QCOMPARE(types.contains(QStringLiteral("<td class=\"tdtypecar\">1.6 &quot;TD&quot;</td>")), c.codes.isEmpty());
        if (c.codes.isEmpty())
            return;
        // Captures the text of each buy link. The code is escaped in the page, so it holds no
        // angle bracket and the capture ends at the closing tag.
        static const QRegularExpression code(QStringLiteral("class=\"linktocart\" href=\"[^\"]*\" target=\"_blank\">([^<]*)</a>"));
        QStringList codes;
        const QString parts = QString::fromUtf8(readBytes(build + QStringLiteral("parts_100.html")));
        for (auto m = code.globalMatch(parts); m.hasNext();)
            codes << m.next().captured(1);
        // Lists compare with their order, so the sorting of the parts is covered too.
        QCOMPARE(codes, c.codes);
    }

    // Each row puts characters into brand or code that would change the meaning of the address if
    // they went out bare.
    void buyUrl_data() {
        QTest::addColumn<QString>("brand");
        QTest::addColumn<QString>("code");
        QTest::addColumn<QString>("url");
        // The address and separators are the operator's, as typed; brand and code are data.
        QTest::addRow("plain") << "BOSCH" << "0 986" << "http://shop.example/cart?x=1&id=5;BOSCH&c=0%20986";
        // Bare, the ampersand would end the brand and begin a new parameter named R.
        QTest::addRow("& in the brand starts no parameter") << "H&R" << "P1" << "http://shop.example/cart?x=1&id=5;H%26R&c=P1";
        // Bare, the hash sign would start the fragment, and the rest of the code would never reach
        // the shop.
        QTest::addRow("# in the code cuts nothing off") << "AB" << "12#3/4" << "http://shop.example/cart?x=1&id=5;AB&c=12%233%2F4";
        QTest::addRow("quotes and markup") << "A\"<B>" << "x=y" << "http://shop.example/cart?x=1&id=5;A%22%3CB%3E&c=x%3Dy";
        // The brand is encoded byte by byte from UTF-8, six bytes for three letters. The four
        // marks in the code need no encoding and stay.
        QTest::addRow("Cyrillic as UTF-8") << BoshText << "-._~" << "http://shop.example/cart?x=1&id=5;%D0%91%D0%9E%D0%A8&c=-._~";
    }
    // Composes the address without a catalogue or a build, since the function needs only the
    // options and the values of one part.
    void buyUrl() {
        QFETCH(QString, brand);
        QFETCH(QString, code);
        QFETCH(QString, url);
        SiteOptions o;
        o.buyLink = true;
        o.buyAddress = QStringLiteral("http://shop.example/cart?x=1&id=");
        o.buyArtId = true;
        o.buyBrand = true;
        // The brand follows the article id behind this separator, giving 5;BOSCH in the first row.
        o.buyBrandSeparator = QStringLiteral(";");
        o.buyCode = true;
        o.buyCodeSeparator = QStringLiteral("&c=");
        const QString composed = SitePages::ComposeBuyUrl(o, 5, brand, code);
        QCOMPARE(composed, url);
        // What a browser reads from the attribute gives the values back.
        const QUrlQuery query(QUrl(composed).query());
        // Asked for fully encoded, so that the query class decodes nothing itself; undoing the
        // percent signs once must then give back the code exactly.
        QCOMPARE(QUrl::fromPercentEncoding(query.queryItemValue(QStringLiteral("c"), QUrl::FullyEncoded).toLatin1()), code);
    }

    // A build stopped at the model pages of a make leaves no parts page of it, staged or placed.
    void stoppedBeforeThePartsPages() {
        // Starts with remains of an earlier run in place, then stops the build at a chosen moment
        // and looks at what is left in the folder.
        DemoCatalogueFixture f;
        fillCatalogue(f);
        SiteTestContext t;
        useDemoCatalogue(t, f);
        const QString assets = t.path(QStringLiteral("assets"));
        QVERIFY(QDir().mkpath(assets + QStringLiteral("/img")));
        QVERIFY(writeBytes(assets + QStringLiteral("/parts.css"), "td{}"));
        QVERIFY(QDir().mkpath(t.path(QStringLiteral("site/build"))));
        // A page half-written by a killed build, and a style sheet whose copy it cut short.
        const QStringList killed = {t.path(QStringLiteral("site/build/.parts_9.html.tarvelo-part")),
                                    t.path(QStringLiteral("site/build/css/.parts.css.tarvelo-Ab12Cd"))};
        // The folders are made by hand because the remains have to be there before the run starts.
        QVERIFY(QDir().mkpath(t.path(QStringLiteral("site/build/css"))));
        QVERIFY(writeBytes(killed.at(0), "<html"));
        QVERIFY(writeBytes(killed.at(1), "td"));
        bool partsStaged = false;
        // Called by the build while it works. The last log row shows that the model pages are
        // being made; clearing the flag is then the request to stop, and the flag being 0
        // afterwards keeps this from happening twice.
        t.host.onEvents = [&t, &partsStaged](FakeSiteHost& h) {
            if (h.flag == 1 && !t.log.rows.isEmpty() &&
                t.log.rows.last() == QStringLiteral("   PROCESS OF CREATING PAGES OF MODEL CARS CHOICE ...")) {
                h.flag = 0;
                // Looks for the hidden, staged form of the page: at this point the parts page is
                // written but still waits for its turn.
                partsStaged = QDir(t.path(QStringLiteral("site/build")))
                                  .entryList({QStringLiteral(".parts_100.html.tarvelo-*")}, QDir::Files | QDir::Hidden)
                                  .size() == 1;
            }
        };
        // Clearing the flag alone does not end the build; it asks first, and Yes confirms the
        // stop.
        t.prompter.expect(QStringLiteral("Stop the create files for webshop"), Prompter::Answer::Yes);
        SiteRun run(t.ctx, goldenOptions(t.path(QStringLiteral("site")), assets));
        QCOMPARE(run.GenerateSite(), SiteRun::End::Ended);
        QVERIFY2(t.prompter.verify(), qPrintable(t.prompter.surprises().join(QLatin1Char('\n'))));
        // Without this the empty folder below would prove little, as it would also be empty if no
        // parts page had been staged at all.
        QVERIFY(partsStaged);
        // Neither finished pages nor staged ones, the lock or the old remains may be left.
        // Subfolders are not part of this list, so the style sheet is checked by itself.
        QCOMPARE(QDir(t.path(QStringLiteral("site/build"))).entryList(QDir::Files | QDir::Hidden), QStringList());
        QVERIFY(!QFile::exists(killed.at(1)));
        // One line for what the sweep of the build folder took, however many files.
        const QStringList removed = t.log.rows.filter(QStringLiteral("   Removed the unfinished file"));
        // The two remains lay in different folders, yet they are reported together, with their
        // number and the build folder.
        QCOMPARE(removed, QStringList{logDateTimeText(t.clock.when) +
                                      QStringLiteral("   Removed the unfinished files of interrupted writes: 2 [") +
                                      t.path(QStringLiteral("site/build/")) + u']'});
    }

    // Two copies of the program build into one site folder. While the first holds its parts pages
    // staged, with no descriptor open on any of them (a build of any size keeps within a limit of
    // descriptors), another process's sweep (a start) takes none of them, and a second build runs
    // from start to end; both finish, and every page is whole.
    void twoCopiesBuildIntoOneFolder() {
        DemoCatalogueFixture f;
        fillCatalogue(f);
        // Two contexts give each build its own log, prompter and host, while catalogue, assets and
        // site folder are shared.
        SiteTestContext first;
        SiteTestContext second;
        useDemoCatalogue(first, f);
        useDemoCatalogue(second, f);
        const QString assets = first.path(QStringLiteral("assets"));
        QVERIFY(QDir().mkpath(assets + QStringLiteral("/img")));
        QVERIFY(writeBytes(assets + QStringLiteral("/img/1001.JPG"), "picture"));
        QVERIFY(writeBytes(assets + QStringLiteral("/none.gif"), "none"));
        QVERIFY(writeBytes(assets + QStringLiteral("/parts.css"), "td{}"));
        const QString site = first.path(QStringLiteral("site"));
        QVERIFY(QDir().mkpath(site));
        const QString build = site + QStringLiteral("/build/");

        // Stays at -1 if the sweep is never reached, so the 0 expected later means that it ran and
        // took nothing.
        int sweptElsewhere = -1;
        // Also guards the hook: once the second build has ended, the first one's further events do
        // nothing.
        std::optional<SiteRun::End> secondEnd;
        QStringList stagedMeanwhile, openMeanwhile;
        // Runs the whole second build inside an event of the first, so the first is certain to be
        // halfway through with its parts page staged. The second has a host of its own and does
        // not enter this hook.
        first.host.onEvents = [&](FakeSiteHost&) {
            if (secondEnd || first.log.rows.isEmpty() ||
                first.log.rows.last() != QStringLiteral("   PROCESS OF CREATING PAGES OF MODEL CARS CHOICE ..."))
                return;
            stagedMeanwhile = QDir(build).entryList({QStringLiteral(".parts_*")}, QDir::Files | QDir::Hidden);
            QStringList open;
            // Linux lists the open descriptors of the process here as links to their files, which
            // makes an open staged page visible by its path.
            for (const QString& fd : QDir(QStringLiteral("/proc/self/fd"))
                                         .entryList(QDir::AllEntries | QDir::System | QDir::NoDotAndDotDot))
                open << QFile::symLinkTarget(QStringLiteral("/proc/self/fd/") + fd);
            // Only canonical paths can be compared, because the link targets are already resolved.
            for (const QString& page : std::as_const(stagedMeanwhile))
                if (open.contains(QFileInfo(build + page).canonicalFilePath()))
                    openMeanwhile << page;
            // Done before the second build, while the first one's staged page is the thing at
            // stake.
            sweptElsewhere = sweepFromAnotherProcess(build);
            SiteRun other(second.ctx, goldenOptions(site, assets));
            secondEnd = other.GenerateSite();
        };
        SiteRun run(first.ctx, goldenOptions(site, assets));
        QCOMPARE(run.GenerateSite(), SiteRun::End::Completed);
        // Makes sure there was a staged page to look at; with none, the two checks below would
        // hold by themselves.
        QCOMPARE(stagedMeanwhile.size(), 1);
        QCOMPARE(openMeanwhile, QStringList());
        QCOMPARE(sweptElsewhere, 0);
        QCOMPARE(secondEnd, std::optional(SiteRun::End::Completed));
        // Neither build may log an error or a removed file: each has to leave the other's staged
        // pages alone.
        for (SiteTestContext* t : {&first, &second}) {
            QVERIFY2(t->prompter.verify(), qPrintable(t->prompter.surprises().join(QLatin1Char('\n'))));
            for (const QString& line : t->log.rows)
                QVERIFY2(!line.contains(QStringLiteral("[error:")) && !line.contains(QStringLiteral("Removed the")),
                         qPrintable(line));
        }
        // Both have ended, so no staged page and no lock may remain beside the five pages.
        QCOMPARE(
            QDir(build).entryList(QDir::Files | QDir::Hidden, QDir::Name),
            QStringList({QStringLiteral("index.html"), QStringLiteral("model_1.html"), QStringLiteral("parts_100.html"),
                         QStringLiteral("type_10.html"), QStringLiteral("type_11.html")}));
        // Both builds use the same options, so the bytes are the same whichever of them placed a
        // page last.
        QCOMPARE(readBytes(build + QStringLiteral("model_1.html")), ModelPage);
        QCOMPARE(readBytes(build + QStringLiteral("type_10.html")), TypePage10);
        QCOMPARE(readBytes(build + QStringLiteral("type_11.html")), TypePage11);
        QCOMPARE(readBytes(build + QStringLiteral("parts_100.html")), PartsPage);
        QCOMPARE(readBytes(build + QStringLiteral("index.html")), BuildHomePage);
    }

    // The stem is the name in capitals with everything but Latin letters left out. A name without
    // any gives an empty stem, and so no logo can be found for it.
    void logoFileStem_data() {
        QTest::addColumn<QString>("brand");
        QTest::addColumn<QString>("stem");
        QTest::addRow("blank between words") << " ASTON MARTIN " << "ASTONMARTIN";
        QTest::addRow("hyphen, small letters") << "Mercedes-Benz" << "MERCEDESBENZ";
        QTest::addRow("digits dropped") << "Alfa 147" << "ALFA";
        QTest::addRow("Cyrillic only") << LadaText << "";
    }
    void logoFileStem() {
        QFETCH(QString, brand);
        QFETCH(QString, stem);
        QCOMPARE(SiteHomePage::LogoFileStem(brand), stem);
    }

    // Rows vary the number of columns, the logos and the names; body holds the table rows expected
    // for each.
    void homePage_data() {
        QTest::addColumn<HomeCase>("c");
        // The item without a tick must appear neither in the table nor in the keywords.
        const QList<SiteListItem> two = {{QStringLiteral("VW"), 1, true},
                                         {QStringLiteral("Skipped"), 9, false},
                                         {LadaText, 2, true}};
        // VW has a file in the logo folder. The Cyrillic name yields an empty stem, so its cell is
        // the one without an image.
        QTest::addRow("one column, a logo and a missing one")
            << HomeCase{.logos = true,
                        .brands = two,
                        .keywords = "VW, " + Lada,
                        .body = "<tr>\r<td><a class=\"yesimage\" href=\"model_1.html\"><img class=\"imgbrancar\" "
                                "src=\"info/logo/VW.png\"><br>VW</a></td>\r</tr>\r<tr>\r" +
                                noLogo(2, Lada) + "</tr>\r"};
        // Six makes, the third with markup in its name, shared by the rows below.
        QList<SiteListItem> six;
        for (int id = 1; id <= 6; ++id)
            six.append({id == 3 ? QStringLiteral("A&B <\"C\">") : QStringLiteral("B%1").arg(id), id, true});
        // Six makes in rows of four: the closing row tag comes after the fourth cell, and the
        // second row ends with two cells and no closing tag.
        QTest::addRow("four columns, the last row left open")
            << HomeCase{.oneColumn = false,
                        .columns = QStringLiteral("4"),
                        .brands = six,
                        .keywords = "B1, B2, A&amp;B &lt;&quot;C&quot;&gt;, B4, B5, B6",
                        .body = "<tr>\r" + noLogo(1, "B1") + noLogo(2, "B2") + noLogo(3, "A&amp;B &lt;&quot;C&quot;&gt;") +
                                noLogo(4, "B4") + "</tr>\r<tr>\r" + noLogo(5, "B5") + noLogo(6, "B6")};
        // Text that is no number counts as one column, so each make gets a row that is opened and
        // closed.
        QTest::addRow("a count that is not a number: one column")
            << HomeCase{.oneColumn = false,
                        .columns = QStringLiteral("x"),
                        .brands = {six[0], six[1]},
                        .keywords = "B1, B2",
                        .body = "<tr>\r" + noLogo(1, "B1") + "</tr>\r<tr>\r" + noLogo(2, "B2") + "</tr>\r"};
        // Unlike the text above, a zero is a number: no cell ever completes a row, and both makes
        // share one that stays open.
        QTest::addRow("zero columns: one row never closed")
            << HomeCase{.oneColumn = false,
                        .columns = QStringLiteral("0"),
                        .brands = {six[0], six[1]},
                        .keywords = "B1, B2",
                        .body = "<tr>\r" + noLogo(1, "B1") + noLogo(2, "B2")};
        // An empty name and one made of blanks are treated alike: the id stands in for it in the
        // cell and in the keywords.
        QTest::addRow("a make without a name shows its id")
            << HomeCase{.oneColumn = true,
                        .columns = QString(),
                        .logos = false,
                        .brands = {{QString(), 7, true}, {QStringLiteral("  "), 8, true}},
                        .keywords = "7, 8",
                        .body = "<tr>\r" + noLogo(7, "7") + "</tr>\r<tr>\r" + noLogo(8, "8") + "</tr>\r"};
    }
    // Writes just the home page, without a build or a catalogue: the makes come from the options.
    void homePage() {
        QFETCH(HomeCase, c);
        SiteTestContext t;
        const QString logos = t.path(QStringLiteral("logos"));
        QVERIFY(QDir().mkpath(logos));
        QVERIFY(writeBytes(logos + QStringLiteral("/VW.png"), "png"));
        // Only the site folder exists beforehand; the build folder and those below it have to be
        // made by the call.
        QVERIFY(QDir().mkpath(t.path(QStringLiteral("site"))));
        SiteOptions o;
        o.siteFolder = t.path(QStringLiteral("site"));
        o.homePageName = QStringLiteral("start");
        o.language = QStringLiteral("en");
        o.charset = QStringLiteral("utf-8");
        o.carBrands = c.brands;
        o.oneColumn = c.oneColumn;
        o.columns = c.columns;
        o.logos = c.logos;
        o.logoFolder = logos;
        o.logoExtension = QStringLiteral("png");
        SitePageKindOptions& home = o.kind(SitePageKind::Home);
        home.namePage = QStringLiteral("Brands");
        home.keywords = home.keywordsFromList = true;
        // Keywords come from the ticked makes, in the order of the list.
        QVERIFY(SiteHomePage::write(t.ctx, o));
        const QByteArray expected = DocType + "<title>Brands</title>\r<meta name=\"description\" content=\"Brands\">\r"
                                              "<meta name=\"keywords\" content=\"" + c.keywords + "\">\r" + Generator +
                                    "\r\r\r</head>\r<body>\r<div class=\"databrandcars\"><table class=\"tablebrandcars\">\r" +
                                    c.body + "</table></div></body></html>\r\n";
        const QString page = t.path(QStringLiteral("site/build/start.html"));
        QCOMPARE(readBytes(page), expected);
        // The finished page is handed to the opener once, by its path behind the file scheme.
        QCOMPARE(t.opener.opened, QStringList{QStringLiteral("file:") + page});
        // The logo is copied only when logos are switched on, though its folder is set in each
        // row.
        QCOMPARE(QFile::exists(t.path(QStringLiteral("site/build/info/logo/VW.png"))), c.logos);
    }
};

TARVELO_TEST_GUILESS_MAIN(TestSitePages)
} // namespace site_pages
#include "TestSitePages.moc"
