#pragma once

#include <QString>
#include <QStringList>

struct DataArticle;

// The listing title: the tokens of ListBox1 in their order, each ticked token adding its prefix,
// a blank, its value and a blank; the whole trimmed of blanks and control characters at its ends.
struct EbayTitleOptions {
    struct Token {
        bool on = false;
        QString prefix;
    };
    QStringList order;           // ListBox1
    Token brandName;             // CheckBox51, Edit50
    Token tradeNumber;           // CheckBox52, Edit52
    Token nameOfParts{true, {}}; // CheckBox55 (always ticked), Edit53
    Token replacementNumbers;    // CheckBox57, Edit54
    Token crossNumbers;          // CheckBox59, Edit55
    Token criteria;              // CheckBox61, Edit56
    Token ean;                   // CheckBox63, Edit57
    Token carUse;                // CheckBox58, Edit58
    bool yourText = false;       // CheckBox74
    QString yourTextValue;       // Edit75
};

namespace EbayTitle {
// The title of the article (its criteria token is the title criteria text of the record).
QString compose(const EbayTitleOptions& o, const DataArticle& a);
// Leading and trailing blanks and control characters removed.
QString trimmed(const QString& text);
} // namespace EbayTitle
