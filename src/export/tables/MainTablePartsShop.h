#pragma once

#include <QByteArray>
#include <QDate>

struct PartsArticle;
struct PartsOptions;
struct ShopPartsOptions;

// The shop variant of the parts table ("MainTableParts_CRM"): a product table for an online shop.
// Texts are 8-bit (ANSI code page).

QByteArray shopPartsHeader(const ShopPartsOptions& o);

// <folder URL>/[<brand>/]<name><.extension>; an empty format gives no extension.
QByteArray shopPictureUrl(const ShopPartsOptions& o, const PartsArticle& a);

// The description from the article's criteria and cross-code texts: HTML tables or plain lines.
QByteArray shopDescription(const PartsOptions& o, const QByteArray& criteriaText, const QByteArray& crossText);

// The numbers of the cross-code lines, joined by ",".
QByteArray shopCrossNumbers(const QByteArray& crossText);

QByteArray shopPartsRow(const PartsOptions& o, const PartsArticle& a, const QByteArray& criteriaText,
                        const QByteArray& crossText, const QDate& today, const QByteArray& opener);
