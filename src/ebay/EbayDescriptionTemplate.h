#pragma once

#include <QString>
#include <QStringList>

#include <functional>
#include <optional>

class Clock;
class RunLog;
struct EbayTemplateValues;

// The operator's description template of the group table: a text or HTML file whose
// placeholders, the column names in braces ("{Title}"), are replaced by the part's values.

// YourTemplate: the loaded template and the per-part values the group table sets itself; the
// values of the article record (brand, numbers, criteria, vehicles) stay in EbayTemplateValues.
struct YourTemplate {
    QString TemplateText;
    QString PhotoUrl;        // the part's first remote picture
    QString DefaultPhotoUrl; // Edit103, only when it answered
    QString Title;
};

// The template panel of the parts page and the column names its placeholders are made of.
struct EbayTemplateOptions {
    QString path;               // Edit102
    QString inCellNewLine;      // after every template line
    bool photo = false;         // CheckBox138
    QString defaultPhoto;       // Edit103
    bool brandName = false;     // CheckBox121
    bool tradeNumber = false;   // CheckBox122
    bool ean = false;           // CheckBox123
    bool replacement = false;   // CheckBox125
    bool criteria = false;      // CheckBox126
    bool criteriaAsText = true; // RadioButton15; RadioButton16 as table
    bool cross = false;         // CheckBox127
    bool crossAsText = true;    // RadioButton20; RadioButton21 as table
    bool cars = false;          // CheckBox128
    QString titleName;          // Edit51
    QString brandNameName;      // Edit32
    QString tradeNumberName;    // Edit33
    QString eanName;            // Edit36
    QString replacementName;    // Edit34
    QString criteriaName;       // Edit44
    QString crossName;          // Edit41
    QString carsName;           // Edit92
    QString bannerLink;         // the maker's home page
    QString bannerPicture;      // the maker's banner picture
};

namespace EbayDescriptionTemplate {

// What a description cell holds until the filled template takes its place.
inline constexpr char CellMark[] = "<[DESCZAMINA]>";
// The sample template of the maker's site and the help text of the placeholders.
inline constexpr char SampleSitePath[] = "/download/example/template/index.html";
inline constexpr char SampleFileName[] = "SampleTemplate.txt";
inline constexpr char HelpFileName[] = "ExampleCreationDescriptionForTemplate.txt";

// The per-part values cleared; the template text and the default picture stay.
void ClearTemplateValues(YourTemplate& t, EbayTemplateValues& values);

// The template text of a file's bytes: every line trimmed of blanks and control characters and
// followed by the in-cell newline.
QString templateText(const QByteArray& bytes, const QString& newLine);

// Reads the template (after clearing every value); a missing or unreadable file gives the
// message that refuses the run.
std::optional<QString> readTemplate(const EbayTemplateOptions& o, YourTemplate& t, EbayTemplateValues& values);
// With the picture box on: the default picture is kept only when it answers (urlExists), else
// the window log says so.
void testDefaultPicture(const EbayTemplateOptions& o, YourTemplate& t,
                        const std::function<bool(const QString&)>& urlExists, RunLog& log, const Clock& clock);

// The maker's banner put into every filled description.
QString banner(const EbayTemplateOptions& o);

// The filled description of the part: the placeholders replaced in their order, then the banner.
QString filled(const EbayTemplateOptions& o, const YourTemplate& t, const EbayTemplateValues& values);

// FillDescriptionTemplate: the row with the filled description, its quotes doubled, in place of
// every cell mark.
QString FillDescriptionTemplate(const QString& row, const EbayTemplateOptions& o, const YourTemplate& t,
                                const EbayTemplateValues& values);

// The lines of the help text that lists the active placeholders.
QStringList helpText(const EbayTemplateOptions& o);

} // namespace EbayDescriptionTemplate
