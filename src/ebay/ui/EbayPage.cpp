/*
 * Builds the introductory page for the eBay service: a description, the button SpeedButton346 and
 * three link-like labels. The constructor handles looks and arrangement only; clicks are connected
 * elsewhere through the public members.
 */
#include "ebay/ui/EbayPage.h"

using namespace PageLayout;

EbayPage::EbayPage(QWidget* parent) : PageBase(parent) {
    setObjectName(QStringLiteral("EbayPage"));

    // The hand cursor and underline make plain labels look clickable.
    for (QLabel* link : {Label217, Label218, Label222}) {
        link->setCursor(Qt::PointingHandCursor);
        QFont f = link->font();
        f.setUnderline(true);
        link->setFont(f);
    }
    auto* description = new QLabel(QStringLiteral(
        "Tables for eBay's listing tool made from the parts catalogue: brands, shop categories, cars (k-types), "
        "spare parts with their pictures and item specifics, the use of the parts for the cars and grouped "
        "data, with titles and descriptions built from your own templates and prices from your own price lists."));
    // Without word wrap the long description would be laid out as one line and force the page to a
    // great width.
    description->setWordWrap(true);
    auto* catalogue = new QLabel(QStringLiteral("The parts catalogue must be installed and connected."));
    SpeedButton346->setMinimumWidth(200);

    setLayout(column({description, row({catalogue, Label217, Item::stretch()}),
                      row({SpeedButton346, StaticText7, Item::stretch()}), row({Label218, Item::stretch()}),
                      row({Label222, Item::stretch()}), Item::stretch()}));
}
