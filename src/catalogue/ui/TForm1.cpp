/*
 * Builds the country chooser window: the common list above, the groups below and a button panel at
 * the bottom. It only creates and arranges the controls; filling the lists and answering the
 * buttons is left to its user.
 */
#include "catalogue/ui/TForm1.h"

#include "common/ui/PageLayout.h"

#include <QStyle>

using namespace PageLayout;

// Qt::Dialog makes this a window of its own even when it has a parent.
TForm1::TForm1(QWidget* parent) : QWidget(parent, Qt::Dialog | Qt::WindowStaysOnTopHint) {
    setObjectName(QStringLiteral("TForm1"));
    setWindowTitle(QStringLiteral("Change the country to export data"));
    resize(580, 676);
    StaticText2 = make<QLabel>(this, "StaticText2", QStringLiteral("Common list of countries ..."));
    StaticText2->setAlignment(Qt::AlignCenter);
    TntListBox1 = make<QListWidget>(this, "TntListBox1");
    // Items are sorted by text as they are added, so a row number says nothing about the query's
    // order.
    TntListBox1->setSortingEnabled(true);
    StaticText1 = make<QLabel>(this, "StaticText1", QStringLiteral("Groups of countries ..."));
    StaticText1->setAlignment(Qt::AlignCenter);
    TntListBox2 = make<QListWidget>(this, "TntListBox2");
    TntListBox2->setSortingEnabled(true);
    // With this height fixed, the upper list takes the extra space when the window grows.
    TntListBox2->setFixedHeight(243);
    Panel1 = make<QWidget>(this, "Panel1");
    Panel1->setFixedHeight(48);
    SpeedButton11 = make<QToolButton>(Panel1, "SpeedButton11");
    SpeedButton11->setIcon(style()->standardIcon(QStyle::SP_FileIcon));
    SpeedButton1 = make<QToolButton>(Panel1, "SpeedButton1", QStringLiteral("Select country"));
    SpeedButton1->setStyleSheet(QStringLiteral("color: maroon; font-weight: bold;"));
    Panel1->setLayout(row({SpeedButton11, Item::stretch(), SpeedButton1}));
    setLayout(column({StaticText2, TntListBox1, StaticText1, TntListBox2, Panel1}));
}
