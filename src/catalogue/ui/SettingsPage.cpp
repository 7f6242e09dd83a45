/*
 * Sets up the controls of the settings page, places them in three group boxes and colours the
 * connection state. The controls already exist when the constructor body runs, made by the member
 * initialisers of the class. No connection is opened here: the page starts as not connected, and
 * showConnectionState has to be called when that changes.
 */
#include "catalogue/ui/SettingsPage.h"

#include "common/ui/PageLayoutExtras.h"

#include <QGridLayout>
#include <QStyle>

using namespace PageLayout;

SettingsPage::SettingsPage(QWidget* parent) : PageBase(parent) {
    setObjectName(QStringLiteral("TabSheet7"));

    ComboBox4->setEditable(true);
    // The first item added to an empty box becomes the current one, so this is the preset; as the
    // box is editable, another provider can be typed.
    ComboBox4->addItem(QStringLiteral("MSDASQL.1"));
    Edit16->setEchoMode(QLineEdit::Password);
    SpeedButton37->setToolTip(QStringLiteral("Create a connection string to test"));
    SpeedButton38->setToolTip(QStringLiteral("Testing the connection to the database database spare parts"));
    SpeedButton39->setToolTip(QStringLiteral("Save the settings to connect to the database spare parts"));
    SpeedButton39->setIcon(style()->standardIcon(QStyle::SP_DialogSaveButton));
    // Has to follow setIcon, because the style depends on it: a button without an icon shows its
    // caption alone.
    for (QToolButton* b : {SpeedButton37, SpeedButton38, SpeedButton39})
        b->setToolButtonStyle(b->icon().isNull() ? Qt::ToolButtonTextOnly : Qt::ToolButtonTextBesideIcon);
    StaticText10->setAlignment(Qt::AlignCenter);
    StaticText10->setMinimumWidth(160);
    // Without this the label would not paint the Window colour that showConnectionState gives it.
    StaticText10->setAutoFillBackground(true);
    Label41->setToolTip(QStringLiteral("Возможность показа текстовых данных на вибраном языке"));
    Edit20->setReadOnly(true);
    Label42->setToolTip(QStringLiteral("Возможность отбора автомобилей предпочительно выбраной стране"));
    Edit21->setReadOnly(true);
    Label89->setCursor(Qt::PointingHandCursor);
    Label89->setStyleSheet(QStringLiteral("color: red; text-decoration: underline;"));
    SpeedButton316->setIcon(style()->standardIcon(QStyle::SP_MessageBoxQuestion));

    auto* grid = new QGridLayout;
    // r moves on with the last widget of a row: Label34, Edit14 and SpeedButton36 share row 0,
    // Label39 starts row 1, and the three buttons with the state label end up in row 7.
    int r = 0;
    grid->addWidget(Label34, r, 0);
    grid->addWidget(Edit14, r, 1);
    grid->addWidget(SpeedButton36, r++, 2);
    grid->addWidget(Label39, r, 0);
    grid->addWidget(Edit19, r++, 1);
    grid->addWidget(Label40, r, 0);
    grid->addWidget(Edit18, r++, 1);
    grid->addWidget(Label35, r, 0);
    grid->addWidget(ComboBox4, r++, 1);
    grid->addWidget(loginLabel, r, 0);
    grid->addWidget(Edit15, r++, 1);
    grid->addWidget(passwordLabel, r, 0);
    grid->addWidget(Edit16, r++, 1);
    grid->addWidget(Label38, r, 0);
    grid->addWidget(Edit17, r++, 1);
    grid->addLayout(row({SpeedButton37, SpeedButton38, SpeedButton39, Item::stretch(), StaticText10}), r++, 1);
    grid->setColumnStretch(1, 1);
    GroupBox11->setLayout(grid);

    auto* user = new QGridLayout;
    user->addWidget(Label41, 0, 0);
    user->addWidget(Edit20, 0, 1);
    user->addWidget(Label42, 1, 0);
    user->addWidget(Edit21, 1, 1);
    user->setColumnStretch(1, 1);
    GroupBox12->setLayout(user);

    GroupBox5->setLayout(row({SpeedButton316, Label89, Item::stretch()}));

    setScrolledContent(this, column({GroupBox11, GroupBox12, GroupBox5, Item::stretch()}));
    showConnectionState(false);
}

void SettingsPage::showConnectionState(bool connected) {
    StaticText10->setText(connected ? QStringLiteral("connected") : QStringLiteral("not connected"));
    // Starts from the label's current palette, so the colour roles not set here are kept.
    QPalette p = StaticText10->palette();
    p.setColor(QPalette::Window, connected ? QColor(Qt::red) : QColor(Qt::darkGreen));
    p.setColor(QPalette::WindowText, Qt::yellow);
    StaticText10->setPalette(p);
}
