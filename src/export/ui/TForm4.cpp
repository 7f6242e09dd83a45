/*
 * Runs the window in which the look of criteria and cross-code cells is edited. Both tabs share
 * the helpers above the class: layOut arranges a tab, lookOf reads its fields and showLook fills
 * them. The constructor builds the controls, loads the stored look and only then connects the edit
 * signals; from there each change passes through publishLook into the CellLook the window was
 * given. Showing the window disables the attached main window, and closing it saves the look and
 * enables the main window again.
 */
#include "export/ui/TForm4.h"

#include "common/ui/MainWindowFrame.h"
#include "common/ui/PageLayoutExtras.h"
#include "common/ui/RadioSet.h"

#include <QCloseEvent>
#include <QGridLayout>
#include <QScreen>
#include <QToolButton>

using namespace PageLayout;

namespace {
// One tab: the default look with its three notes, the own look with its fields.
void layOut(QWidget* page, QRadioButton* byDefault, QLabel* n1, QLabel* n2, QLabel* n3, QRadioButton* own,
            QLabel* sepLabel, QLineEdit* sep, QLabel* lineLabel, QLabel* textLabel, QLineEdit* lineText,
            QLabel* codeLabel, QLineEdit* lineCode, QLabel* startLabel, QLineEdit* start, QLabel* endLabel,
            QLineEdit* end) {
    // Five columns. The counter r moves on with the last widget of a row: separator in row 0, the
    // line separator's text and code in row 1, beginning in row 2, end in row 3. The long fields
    // span columns 1 to 3, and column 2 takes the spare width.
    auto* grid = new QGridLayout;
    int r = 0;
    grid->addWidget(sepLabel, r, 0);
    grid->addWidget(sep, r++, 1, 1, 3);
    grid->addWidget(lineLabel, r, 0);
    grid->addWidget(textLabel, r, 1);
    grid->addWidget(lineText, r, 2);
    grid->addWidget(codeLabel, r, 3);
    grid->addWidget(lineCode, r++, 4);
    grid->addWidget(startLabel, r, 0);
    grid->addWidget(start, r++, 1, 1, 3);
    grid->addWidget(endLabel, r, 0);
    grid->addWidget(end, r++, 1, 1, 3);
    grid->setColumnStretch(2, 1);
    lineCode->setFixedWidth(60);
    page->setLayout(column({byDefault, indented(n1), indented(n2), indented(n3), own, grid, Item::stretch()}));
}
// Reads one tab. The texts are taken even when the default look is chosen, so the user's own look
// is kept while it is switched off. The character code stays text and is not checked here.
CellLookSettings lookOf(const QRadioButton* own, const QLineEdit* marker, const QLineEdit* lineText,
                        const QLineEdit* lineCode, const QLineEdit* start, const QLineEdit* end) {
    CellLookSettings s;
    s.ownLook = own->isChecked();
    s.nameValueText = marker->text();
    s.lineFeedText = lineText->text();
    s.lineFeedCode = lineCode->text();
    s.startText = start->text();
    s.endText = end->text();
    return s;
}

// The reverse of lookOf; a field added to one must be added to the other, or it is lost between
// loading and saving.
void showLook(const CellLookSettings& s, QRadioButton* byDefault, QRadioButton* own, QLineEdit* marker,
              QLineEdit* lineText, QLineEdit* lineCode, QLineEdit* start, QLineEdit* end) {
    // The two buttons get opposite values, so one of them ends up checked: ownLook true leaves the
    // default button off and the own button on.
    byDefault->setChecked(!s.ownLook);
    own->setChecked(s.ownLook);
    marker->setText(s.nameValueText);
    lineText->setText(s.lineFeedText);
    lineCode->setText(s.lineFeedCode);
    start->setText(s.startText);
    end->setText(s.endText);
}
} // namespace

// Keeps a reference to look, not a copy, so the caller's object must outlive this window.
TForm4::TForm4(CellLook& look, QWidget* parent)
    : QWidget(parent, Qt::Window | Qt::WindowStaysOnTopHint | Qt::MSWindowsFixedSizeDialogHint), m_look(look) {
    setObjectName(QStringLiteral("TForm4"));
    setWindowTitle(QStringLiteral("Edit the look of data for the criteria and cross-reference codes"));
    PageControl1 = make<QTabWidget>(this, "PageControl1");
    TabSheet1 = tabSheet(PageControl1, "TabSheet1", QStringLiteral("  Criteria setting  ...  "));
    TabSheet2 = tabSheet(PageControl1, "TabSheet2", QStringLiteral("  Cross-reference setting ...  "));

    QWidget* c = TabSheet1;
    RadioButton1 = make<QRadioButton>(c, "RadioButton1", QStringLiteral("by default"));
    RadioButton1->setChecked(true);
    Label1 = make<QLabel>(c, "Label1", QStringLiteral("show the name of the criteria and its significance"));
    Label2 =
        make<QLabel>(c, "Label2", QStringLiteral("divider between the name and the value is the character set [=>]"));
    Label3 = make<QLabel>(c, "Label3", QStringLiteral("divider between the rows is a symbol CHR(10)"));
    RadioButton2 = make<QRadioButton>(c, "RadioButton2", QStringLiteral("According to my data"));
    // One set for each tab, so choosing a look for the criteria leaves the choice for cross codes
    // alone.
    radioSet(this, {RadioButton1, RadioButton2});
    Label4 = make<QLabel>(c, "Label4", QStringLiteral("separator for names and criteria"));
    // The texts given to the fields here last only until FormCreate, which overwrites them with
    // the loaded look.
    Edit1 = make<QLineEdit>(c, "Edit1", QStringLiteral("</td><td>"));
    Label5 = make<QLabel>(c, "Label5", QStringLiteral("line separator"));
    Label16 = make<QLabel>(c, "Label16", QStringLiteral("Text"));
    Edit2 = make<QLineEdit>(c, "Edit2", QStringLiteral("</td></tr><tr><td>"));
    Label15 = make<QLabel>(c, "Label15", QStringLiteral("or the character code"));
    Edit9 = make<QLineEdit>(c, "Edit9");
    Label6 = make<QLabel>(c, "Label6", QStringLiteral("add to the beginning of the text"));
    Edit3 = make<QLineEdit>(c, "Edit3", QStringLiteral("<table><tr><td>"));
    Label7 = make<QLabel>(c, "Label7", QStringLiteral("add to the end of the text"));
    Edit4 = make<QLineEdit>(c, "Edit4", QStringLiteral("</td></tr></table>"));
    layOut(c, RadioButton1, Label1, Label2, Label3, RadioButton2, Label4, Edit1, Label5, Label16, Edit2, Label15, Edit9,
           Label6, Edit3, Label7, Edit4);

    QWidget* x = TabSheet2;
    RadioButton4 = make<QRadioButton>(x, "RadioButton4", QStringLiteral("by default"));
    RadioButton4->setChecked(true);
    Label14 = make<QLabel>(x, "Label14", QStringLiteral("show the name of the brand and its trade code"));
    Label13 = make<QLabel>(x, "Label13",
                           QStringLiteral("divider between the brand name and trade code is the character set [=>]"));
    Label12 = make<QLabel>(x, "Label12", QStringLiteral("divider between the rows is a symbol CHR(10)"));
    RadioButton3 = make<QRadioButton>(x, "RadioButton3", QStringLiteral("According to my data"));
    radioSet(this, {RadioButton4, RadioButton3});
    Label11 = make<QLabel>(x, "Label11", QStringLiteral("separator for brand and its trade code"));
    Edit8 = make<QLineEdit>(x, "Edit8", QStringLiteral("</td><td>"));
    Label8 = make<QLabel>(x, "Label8", QStringLiteral("line separator"));
    Label9 = make<QLabel>(x, "Label9", QStringLiteral("Text"));
    Edit5 = make<QLineEdit>(x, "Edit5", QStringLiteral("</td></tr><tr><td>"));
    Label10 = make<QLabel>(x, "Label10", QStringLiteral("or the character code"));
    Edit6 = make<QLineEdit>(x, "Edit6");
    Label18 = make<QLabel>(x, "Label18", QStringLiteral("add to the beginning of the text"));
    Edit7 = make<QLineEdit>(x, "Edit7", QStringLiteral("<table><tr><td>"));
    Label17 = make<QLabel>(x, "Label17", QStringLiteral("add to the end of the text"));
    Edit10 = make<QLineEdit>(x, "Edit10", QStringLiteral("</td></tr></table>"));
    layOut(x, RadioButton4, Label14, Label13, Label12, RadioButton3, Label11, Edit8, Label8, Label9, Edit5, Label10,
           Edit6, Label18, Edit7, Label17, Edit10);

    setLayout(column({PageControl1}));
    // Has to follow setLayout, since the size hint comes from the layout. The height is at least
    // 300: a hint of 260 gives 300, a hint of 410 stays 410.
    setFixedSize(720, qMax(300, sizeHint().height()));

    // Comes before the connections below, so loading publishes the look once through setLook
    // instead of once for each field that changes.
    FormCreate();
    // The exporters read the look for every cell, so each edit counts at once.
    for (QRadioButton* r : {RadioButton1, RadioButton2, RadioButton3, RadioButton4})
        connect(r, &QRadioButton::toggled, this, &TForm4::publishLook);
    // All ten text fields of both tabs; a field left out would reach the shared look only with the
    // next change elsewhere.
    for (QLineEdit* e : {Edit1, Edit2, Edit9, Edit3, Edit4, Edit8, Edit5, Edit6, Edit7, Edit10})
        connect(e, &QLineEdit::textChanged, this, &TForm4::publishLook);
}

// Looks the button up by object name at the moment of the call, so the main window's buttons must
// exist by then. Without such a button nothing is connected, but the main window is still disabled
// while this one shows.
void TForm4::attachTo(MainWindowFrame& mainWindow) {
    m_mainWindow = &mainWindow.frameWidget();
    if (auto* button = mainWindow.frameWidget().findChild<QToolButton*>(QStringLiteral("SpeedButton343")))
        connect(button, &QToolButton::clicked, this, &TForm4::SpeedButton343Click);
}

// If the window is already open, show changes nothing, and the other two calls bring it to the
// front and give it the focus.
void TForm4::SpeedButton343Click() {
    show();
    raise();
    activateWindow();
}

// The field numbers do not match between the tabs: the character code is Edit9 for criteria but
// Edit6 for cross codes. Arguments follow the order marker, line text, line code, start, end.
CellLook TForm4::look() const {
    CellLook l;
    l.criteria = lookOf(RadioButton2, Edit1, Edit2, Edit9, Edit3, Edit4);
    l.cross = lookOf(RadioButton3, Edit8, Edit5, Edit6, Edit7, Edit10);
    return l;
}

void TForm4::setLook(const CellLook& l) {
    showLook(l.criteria, RadioButton1, RadioButton2, Edit1, Edit2, Edit9, Edit3, Edit4);
    showLook(l.cross, RadioButton4, RadioButton3, Edit8, Edit5, Edit6, Edit7, Edit10);
    // Needed besides the signals: they are not connected yet during construction, and setting a
    // text equal to the present one emits nothing.
    publishLook();
}

// Replaces both halves of the shared look, whichever tab was edited.
void TForm4::publishLook() {
    m_look = look();
}

void TForm4::FormCreate() {
    setLook(CellLook::load());
}

void TForm4::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    FormShow();
}

void TForm4::FormShow() {
    // Centres the window in the part of the screen left free by task bars. With 1920 by 1040 free
    // from 0,0 and a window of 720 by 300, the centres are 959,519 and 359,149, so it moves to
    // 600,370.
    if (QScreen* s = screen())
        move(s->availableGeometry().center() - rect().center());
    // Null if attachTo was not called, and also once the main window is destroyed, because
    // QPointer clears itself.
    if (m_mainWindow)
        m_mainWindow->setEnabled(false);
}

// Saves first, then lets the window close and frees the main window. FormCloseQuery always answers
// true, so its result is not needed. Hiding the window by hide would skip all this and leave the
// main window disabled.
void TForm4::closeEvent(QCloseEvent* event) {
    FormCloseQuery();
    event->accept();
    FormClose();
}

bool TForm4::FormCloseQuery() {
    // Closing is always allowed; a file that cannot be written keeps its old look.
    QString why;
    // A failed save is only logged; the edits stay in the shared look for as long as the program
    // runs.
    if (!look().save(&why))
        qWarning("TForm4: the look could not be saved: %s", qPrintable(why));
    return true;
}

void TForm4::FormClose() {
    if (m_mainWindow)
        m_mainWindow->setEnabled(true);
}
