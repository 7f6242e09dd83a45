/*
 * Builds a listing title by walking the token order of the options and appending the text of each
 * ticked token, then cutting blanks from both ends.
 */
#include "ebay/EbayTitle.h"

#include "ebay/EbayArticleRecords.h"

namespace EbayTitle {

QString trimmed(const QString& text) {
    qsizetype from = 0;
    qsizetype to = text.size();
    // Everything up to U+0020 goes, tabs and line feeds included, while a no-break space stays.
    while (from < to && text.at(from).unicode() <= u' ')
        ++from;
    while (to > from && text.at(to - 1).unicode() <= u' ')
        --to;
    return text.mid(from, to - from);
}

QString compose(const EbayTitleOptions& o, const DataArticle& a) {
    const std::pair<const char*, std::pair<const EbayTitleOptions::Token*, const QString*>> tokens[] = {
        {"BRANDNAME", {&o.brandName, &a.BrandName}},
        {"TRADENUMBER", {&o.tradeNumber, &a.TradeNumber}},
        {"NAMEOFPARTS", {&o.nameOfParts, &a.PartName}},
        {"LISTOFREPLACEMENTNUMBERS", {&o.replacementNumbers, &a.ReplacementNumbers}},
        {"LISTCROSSREFERENCENUMBERS", {&o.crossNumbers, &a.CrossNumbers}},
        {"LISTCRITERIA", {&o.criteria, nullptr}},
        {"EAN", {&o.ean, &a.Ean}},
        {"USEINVEHICLES", {&o.carUse, &a.CarUse}},
    };
    QString title;
    for (const QString& entry : o.order) {
        if (entry == QLatin1String("YOURTEXT")) {
            if (o.yourText)
                title += o.yourTextValue + u' ';
            continue;
        }
        for (const auto& [name, token] : tokens) {
            if (entry != QLatin1String(name))
                continue;
            // The criteria token has no field pointer, so its text is formatted from the record
            // here. An empty prefix still adds its blank: values A and 1 give " A  1 ", trimmed to
            // "A  1" with two blanks inside.
            if (token.first->on)
                title += token.first->prefix + u' ' +
                         (token.second ? *token.second : EbayCriteriaText::forTitle(a.Criteria)) + u' ';
            break;
        }
    }
    return trimmed(title);
}

} // namespace EbayTitle
