#include "catalogue/ui/SettingsPage.h"

#include "common/ui/PageLayoutExtras.h"
#include "main/SettingsKeys.h"

#include <QGridLayout>
#include <QStyle>

using namespace PageLayout;

SettingsPage::SettingsPage(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("TabSheet7"));

    GroupBox11 = make<QGroupBox>(this, "GroupBox11", QStringLiteral("  Connection setup ...  "));
    QWidget* g = GroupBox11;
    Label34 = make<QLabel>(g, "Label34", QStringLiteral("Path to the data source file (by default tof.dsn)"));
    Edit14 = make<QLineEdit>(g, "Edit14", QStringLiteral("D:\\TECDOC_CD\\4_2010\\pb\\tof.dsn"));
    SpeedButton36 = make<QToolButton>(g, "SpeedButton36", QStringLiteral("..."));
    Label39 = make<QLabel>(g, "Label39", QStringLiteral(" driver"));
    Edit19 = make<QLineEdit>(g, "Edit19", QStringLiteral("Transbase ODBC TECDOC CD 4_2010"));
    Label40 = make<QLabel>(g, "Label40", QStringLiteral(" database"));
    Edit18 = make<QLineEdit>(g, "Edit18", QStringLiteral("TECDOC_CD_4_2010"));
    Label35 = make<QLabel>(g, "Label35", QStringLiteral("Database provider"));
    ComboBox4 = make<QComboBox>(g, "ComboBox4");
    ComboBox4->setEditable(true);
    ComboBox4->addItem(QStringLiteral("MSDASQL.1"));
    ComboBox4->setCurrentIndex(0);
    loginLabel = new QLabel(QStringLiteral("Login"), g);
    Edit15 = make<QLineEdit>(g, "Edit15", QStringLiteral("tecdoc"));
    passwordLabel = new QLabel(QStringLiteral("Password"), g);
    Edit16 = make<QLineEdit>(g, "Edit16");
    Edit16->setEchoMode(QLineEdit::Password);
    Edit16->setText(QString::fromLatin1(SettingDefaults::CataloguePassword));
    Label38 = make<QLabel>(g, "Label38", QStringLiteral("The connection string"));
    Edit17 = make<QLineEdit>(g, "Edit17");
    SpeedButton37 = make<QToolButton>(g, "SpeedButton37", QStringLiteral("Create"));
    SpeedButton37->setToolTip(QStringLiteral("Create a connection string to test"));
    SpeedButton38 = make<QToolButton>(g, "SpeedButton38", QStringLiteral("Test"));
    SpeedButton38->setToolTip(QStringLiteral("Testing the connection to the database database spare parts"));
    SpeedButton39 = make<QToolButton>(g, "SpeedButton39", QStringLiteral("Save"));
    SpeedButton39->setToolTip(QStringLiteral("Save the settings to connect to the database spare parts"));
    SpeedButton39->setIcon(style()->standardIcon(QStyle::SP_DialogSaveButton));
    for (QToolButton* b : {SpeedButton37, SpeedButton38, SpeedButton39})
        b->setToolButtonStyle(b->icon().isNull() ? Qt::ToolButtonTextOnly : Qt::ToolButtonTextBesideIcon);
    StaticText10 = make<QLabel>(g, "StaticText10", QStringLiteral("не задано"));
    StaticText10->setAlignment(Qt::AlignCenter);
    StaticText10->setMinimumWidth(160);
    StaticText10->setAutoFillBackground(true);

    auto* grid = new QGridLayout;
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

    GroupBox12 = make<QGroupBox>(this, "GroupBox12", QStringLiteral("  Configuring user data  ...  "));
    Label41 = make<QLabel>(GroupBox12, "Label41", QStringLiteral("Name of the language USS_LNG_ID"));
    Label41->setToolTip(QStringLiteral("Возможность показа текстовых данных на вибраном языке"));
    Edit20 = make<QLineEdit>(GroupBox12, "Edit20");
    Edit20->setReadOnly(true);
    Label42 = make<QLabel>(GroupBox12, "Label42", QStringLiteral("Country name USS_COU_ID"));
    Label42->setToolTip(QStringLiteral("Возможность отбора автомобилей предпочительно выбраной стране"));
    Edit21 = make<QLineEdit>(GroupBox12, "Edit21");
    Edit21->setReadOnly(true);
    auto* user = new QGridLayout;
    user->addWidget(Label41, 0, 0);
    user->addWidget(Edit20, 0, 1);
    user->addWidget(Label42, 1, 0);
    user->addWidget(Edit21, 1, 1);
    user->setColumnStretch(1, 1);
    GroupBox12->setLayout(user);

    GroupBox5 = make<QGroupBox>(this, "GroupBox5", QStringLiteral("  HELP  "));
    Label89 = make<QLabel>(GroupBox5, "Label89", QStringLiteral("Installing and configuring the program"));
    Label89->setCursor(Qt::PointingHandCursor);
    Label89->setStyleSheet(QStringLiteral("color: red; text-decoration: underline;"));
    SpeedButton316 = make<QToolButton>(GroupBox5, "SpeedButton316", QStringLiteral("?"));
    SpeedButton316->setIcon(style()->standardIcon(QStyle::SP_MessageBoxQuestion));
    GroupBox5->setLayout(row({SpeedButton316, Label89, Item::stretch()}));

    setScrolledContent(this, column({GroupBox11, GroupBox12, GroupBox5, Item::stretch()}));
    showConnectionState(false);
}

void SettingsPage::showConnectionState(bool connected) {
    StaticText10->setText(connected ? QStringLiteral("connected") : QStringLiteral("not connected"));
    QPalette p = StaticText10->palette();
    p.setColor(QPalette::Window, connected ? QColor(Qt::red) : QColor(Qt::darkGreen));
    p.setColor(QPalette::WindowText, Qt::yellow);
    StaticText10->setPalette(p);
}
