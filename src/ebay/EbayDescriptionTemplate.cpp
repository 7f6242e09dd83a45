/*
 * Turns a template file into the description of one part: the file's bytes become one text with
 * in-cell newlines, placeholders in braces are swapped for the part's values, a banner is added,
 * and the result goes into a table row where the cell mark stands. The loaded template is kept
 * apart from the per-part values, so one reading can serve many parts. The template must be read
 * before the default picture is tested, because reading clears that picture. The help text is
 * built from the same options, so it names the placeholders that filling looks for.
 */
#include "ebay/EbayDescriptionTemplate.h"

#include "common/TextHelpers.h"
#include "ebay/EbayArticleRecords.h"
#include "ebay/EbayLog.h"
#include "ebay/EbayTableFile.h"
#include "ebay/EbayTitle.h"
#include "platform/AnsiCodec.h"

#include <QFile>
#include <QFileInfo>

namespace {

// The name is taken exactly as given, blanks included: "Title" gives "{Title}", and an empty name
// gives "{}".
QString braced(const QString& name) {
    return u'{' + name + u'}';
}

const QString Blanks5 = QStringLiteral("     ");
const QString Separator = QStringLiteral("-----------------------------");
const QString ValueOpening = QStringLiteral("     - In the text pattern to necessarily be value");

} // namespace

namespace EbayDescriptionTemplate {

// Without this between parts, a part with no picture or title of its own would show those of the
// part before it.
void ClearTemplateValues(YourTemplate& t, EbayTemplateValues& values) {
    t.PhotoUrl.clear();
    t.Title.clear();
    values.clear();
}

// Walks the bytes line by line and decodes each line on its own. Empty input gives an empty text,
// and an empty line still yields one newLine. Indentation is lost, since each line is trimmed at
// both ends.
QString templateText(const QByteArray& bytes, const QString& newLine) {
    QString text;
    qsizetype from = 0;
    while (from < bytes.size()) {
        // A line ends at CR LF, LF or CR; the file's last line needs no end.
        qsizetype end = from;
        while (end < bytes.size() && bytes[end] != '\r' && bytes[end] != '\n')
            ++end;
        text += EbayTitle::trimmed(fromAnsi(bytes.mid(from, end - from))) + newLine;
        // CR LF counts as one line end: for "a\r\nb", end moves from 1 to 2 and the next line
        // starts at 3. Without this step the LF would be read as an extra empty line.
        if (end < bytes.size() && bytes[end] == '\r' && end + 1 < bytes.size() && bytes[end + 1] == '\n')
            ++end;
        // Steps over the line end. After a final line end this equals the size, so the loop stops
        // and no empty line is added.
        from = end + 1;
    }
    return text;
}

// Returns no value on success and the message on failure. The old template is dropped first, so
// after a failure the template text is empty, not that of an earlier file.
std::optional<QString> readTemplate(const EbayTemplateOptions& o, YourTemplate& t, EbayTemplateValues& values) {
    ClearTemplateValues(t, values);
    t.TemplateText.clear();
    t.DefaultPhotoUrl.clear();
    // isFile also turns away a directory, which exists but holds no text.
    if (o.path.trimmed().isEmpty() || !QFileInfo(o.path).isFile())
        return QStringLiteral("Template file [") + o.path +
               QStringLiteral("] not found to create the description of parts");
    QFile file(o.path);
    if (!file.open(QIODevice::ReadOnly))
        return file.errorString();
    const QByteArray bytes = file.readAll();
    // readAll returns whatever it got and reports no failure itself, so only the error state tells
    // a template cut short from a whole one.
    if (file.error() != QFileDevice::NoError)
        return file.errorString();
    t.TemplateText = templateText(bytes, o.inCellNewLine);
    return std::nullopt;
}

void testDefaultPicture(const EbayTemplateOptions& o, YourTemplate& t,
                        const std::function<bool(const QString&)>& urlExists, RunLog& log, const Clock& clock) {
    // Cleared before the option is looked at, so an address accepted earlier does not survive
    // switching the pictures off.
    t.DefaultPhotoUrl.clear();
    if (!o.photo)
        return;
    if (urlExists(o.defaultPhoto))
        t.DefaultPhotoUrl = o.defaultPhoto;
    else
        log.append(EbayLog::stamped(clock, QStringLiteral("Image [") + o.defaultPhoto +
                                               QStringLiteral("] by default is not found for the template !")));
}

QString banner(const EbayTemplateOptions& o) {
    return QStringLiteral("<P align=\"right\"><a href=\"") + o.bannerLink + QStringLiteral("\"><IMG border=0 src=\"") +
           o.bannerPicture + QStringLiteral("\"></a></P>");
}

QString filled(const EbayTemplateOptions& o, const YourTemplate& t, const EbayTemplateValues& v) {
    QString text = t.TemplateText;
    // The part's own picture wins if pictures are on; otherwise the default is used, which may be
    // empty. The placeholder is then replaced by nothing and does not stay in the text.
    const QString photo = o.photo && !t.PhotoUrl.isEmpty() ? t.PhotoUrl : t.DefaultPhotoUrl;
    text = ReplaceAllText(text, QStringLiteral("{PhotoOneURL}"), photo);
    text = ReplaceAllText(text, braced(o.titleName), t.Title);
    // Each row is a switch, then the column name and the value, held as pointers into o and v so
    // that no string is copied. The rows run in this order on the text already changed, so a value
    // put in early is itself searched for the later placeholders.
    const std::pair<bool, std::pair<const QString*, const QString*>> fields[] = {
        {o.brandName, {&o.brandNameName, &v.BrandName}},
        {o.tradeNumber, {&o.tradeNumberName, &v.TradeNumber}},
        {o.ean, {&o.eanName, &v.Ean}},
        {o.replacement, {&o.replacementName, &v.ReplacementNumbers}},
        {o.criteria, {&o.criteriaName, &v.Criteria}},
        {o.cross, {&o.crossName, &v.CrossNumbers}},
        {o.cars, {&o.carsName, &v.CarUse}},
    };
    for (const auto& [on, field] : fields)
        if (on)
            text = ReplaceAllText(text, braced(*field.first), *field.second);

    const QString b = banner(o);
    // The search is for the bare tag in all lower or all upper case. A tag with attributes or in
    // mixed case does not match, and the banner then goes before the whole text.
    if (text.contains(QStringLiteral("<body>")))
        return ReplaceAllText(text, QStringLiteral("<body>"), QStringLiteral("<body>") + b);
    if (text.contains(QStringLiteral("<BODY>")))
        return ReplaceAllText(text, QStringLiteral("<BODY>"), QStringLiteral("<BODY>") + b);
    return b + text;
}

QString FillDescriptionTemplate(const QString& row, const EbayTemplateOptions& o, const YourTemplate& t,
                                const EbayTemplateValues& values) {
    // Only the filled text has its quotes doubled; those already in the row stay as they are.
    return ReplaceAllText(row, QString::fromLatin1(CellMark), EbayTableFile::QuoteTableText(filled(o, t, values)));
}

QStringList helpText(const EbayTemplateOptions& o) {
    QStringList l;
    l << QStringLiteral("Description of how to properly configure your template for the possibility of substitution "
                        "of the data from the program.");
    l << Separator << QStringLiteral("Path to your template : ") + o.path << Separator
      << QStringLiteral("Options that are active for substitution :") << Blanks5;
    if (o.photo) {
        l << QStringLiteral("     -----") << QStringLiteral("     Add images :")
          << QStringLiteral("     - Add image only for remote images")
          << QStringLiteral("     - In the text pattern to necessarily be value {PhotoOneURL}, ")
          << QStringLiteral("       instead of which will be substituted for the url-reference to image.")
          << QStringLiteral("       For example : src=\"{PhotoOneURL}\" will be replaced on : "
                            "src=\"http://www.your-site.com/images/101/1234567.jpg\"")
          << QStringLiteral("     - if the image is not found, replace on the image the by default : ") + o.defaultPhoto
          << Blanks5;
    }
    l << QStringLiteral("     -----") << QStringLiteral("     Add data as text :");
    // Adds one line, or none when the option is off. With the name "Brand" it ends: {Brand} will
    // be replaced on : BREMBO.
    auto asText = [&](bool on, const QString& what, const QString& name, const QString& middle, const QString& ending) {
        if (on)
            l << ValueOpening + QStringLiteral(" for ") + what + QStringLiteral(" {") + name +
                     QStringLiteral("}, which will be substituted on the ") + middle +
                     QStringLiteral(". For example : {") + name + QStringLiteral("} will be replaced on : ") + ending;
    };
    // The title has no switch, here or in filled, so its line is always listed.
    asText(true, QStringLiteral("title"), o.titleName, QStringLiteral("title of spare parts"),
           QStringLiteral("BREMBO  M 61 100  Master Cylinder, brakes"));
    asText(o.brandName, QStringLiteral("brand name"), o.brandNameName, QStringLiteral("brand name"),
           QStringLiteral("BREMBO"));
    asText(o.tradeNumber, QStringLiteral("trade number"), o.tradeNumberName, QStringLiteral("trade number"),
           QStringLiteral("M 61 100"));
    asText(o.ean, QStringLiteral("EAN"), o.eanName, QStringLiteral("EAN"), QStringLiteral("1234567890"));
    asText(o.replacement, QStringLiteral("replacement numbers"), o.replacementName,
           QStringLiteral("replacement number"), QStringLiteral("M61100, M61100-1, M61100-2"));
    // Criteria and cross numbers appear here or in the table section, never in both, by their
    // as-text choice. The choice affects only this help: filled inserts the value in whichever
    // form it already has.
    asText(o.criteria && o.criteriaAsText, QStringLiteral("List of criteria for spare parts"), o.criteriaName,
           QStringLiteral("List of criteria for spare parts"),
           QStringLiteral("Thread Size:3/8 24 UNF,for article number:M 61 100,Bore O [mm]:19,05,Material:Cast Iron"));
    asText(o.cross && o.crossAsText, QStringLiteral("List of cross-reference numbers"), o.crossName,
           QStringLiteral("List of cross-reference numbers"),
           QStringLiteral("ATE:24.2119-1705.3,BOSCH:0 986 480 880,FTE:H246411,TRW:PMH480,VAICO:V20-0010"));

    l << Blanks5 << QStringLiteral("     -----") << QStringLiteral("     Add data as table :");
    auto asTable = [&](bool on, const QString& what, const QString& name, const QString& example) {
        if (on)
            l << ValueOpening + QStringLiteral(" of table for ") + what + QStringLiteral(" <table>{") + name +
                     QStringLiteral("}</table>, which will be substituted on the table of ") + what +
                     QStringLiteral(". For example : <table>{") + name +
                     QStringLiteral("}</table> will be replaced on") + QStringLiteral(" : ") + example;
    };
    asTable(o.criteria && !o.criteriaAsText, QStringLiteral("List of criteria for spare parts"), o.criteriaName,
            QStringLiteral("<table><tr><td>Thread Size</td><td>3/8 24 UNF</td></tr><tr><td>for article number</td>"
                           "<td>M 61 100</td></tr><tr><td>Bore O [mm]</td><td>19,05</td></tr><tr><td>Material</td>"
                           "<td>Cast Iron</td></tr></table>"));
    asTable(o.cross && !o.crossAsText, QStringLiteral("List of cross-reference numbers"), o.crossName,
            QStringLiteral("<table><tr><td>ATE</td><td>24.2119-1705.3</td></tr><tr><td>BOSCH</td><td>0 986 480 880"
                           "</td></tr><tr><td>FTE</td><td>H246411</td></tr><tr><td>TRW</td><td>PMH480</td></tr>"
                           "<tr><td>VAICO</td><td>V20-0010</td></tr></table>"));
    // Car use has no text form, so its own switch alone decides.
    asTable(o.cars, QStringLiteral("List of car use"), o.carsName,
            QStringLiteral("<table><tr><td>13543</td><td>ACURA</td><td>LEGEND</td><td>ACURA LEGEND"
                           " 2.0 Turbo [1986 - 1991] Saloon</td><td>Saloon</td><td>2.0 Turbo</td>"
                           "<td>1996ccm 190HP 140KW (Petrol)</td><td>1988</td><td>1991</td>"
                           "<td>1988/01 - 1991/08</td></tr></table>"));
    l << Blanks5 << Separator;
    return l;
}

} // namespace EbayDescriptionTemplate
