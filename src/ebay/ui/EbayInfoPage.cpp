/*
 * Builds a static page: a log button, three labels dressed as links and an explanatory text. The
 * constructor only sets appearance and layout and connects no clicks, so whatever should react to
 * the controls has to reach them through the public members.
 */
#include "ebay/ui/EbayInfoPage.h"

#include "common/ui/PageLayoutExtras.h"
#include "ebay/ui/EbayControls.h"

using namespace PageLayout;

EbayInfoPage::EbayInfoPage(QWidget* parent) : PageBase(parent) {
    setObjectName(QStringLiteral("EbayInfoPage"));
    EbayControls::pictureButton(SpeedButton138, QStyle::SP_FileDialogContentsView,
                                QStringLiteral("Shows log-file of errors"));
    // A QLabel has no link look of its own, so the hand cursor and the underline are what show
    // that it can be clicked.
    for (QLabel* l : {Label139, Label169, Label167}) {
        l->setCursor(Qt::PointingHandCursor);
        QFont f = l->font();
        f.setUnderline(true);
        l->setFont(f);
    }
    auto* about = wrapped(new QLabel(QStringLiteral(
        "The tables of this window are made for eBay's listing tools: TurboLister imports the group data table "
        "whole; the separate tables (brands, shop categories, cars, spare parts, images of parts and the use of the "
        "parts for the cars) are for tools and shops that build listings from their own columns. The errors of the "
        "loaders and the start of every table are written to the log.")));
    // The closing stretch takes up the spare height and keeps the rows together at the top.
    setLayout(column({about, row({SpeedButton138, Label139, Item::stretch()}), row({Label169, Item::stretch()}),
                      row({Label167, Item::stretch()}), Item::stretch()}));
}
