/*
 * Lets the user pick the country and the language of the export in two modeless windows filled
 * from the catalogue. Opening one first passes a gate (no export running, catalogue connected),
 * then fills its lists with items that carry the catalogue id beside the name. Taking a choice
 * writes the id to the session first and then reads the name back by SQL, so the name shown
 * belongs to the stored ids. The country lists and the name look-ups share one data set, closed
 * before each new text is set; the language list is read over a connection of its own. Both
 * windows can also write their lists out as CSV.
 */
#include "catalogue/ui/LocalisationChoosers.h"

#include "catalogue/CatalogueCredentials.h"
#include "catalogue/CatalogueError.h"
#include "catalogue/CatalogueQuery.h"
#include "catalogue/CatalogueSession.h"
#include "catalogue/ui/ExportLocalisation.h"
#include "catalogue/ui/TForm1.h"
#include "catalogue/ui/TForm6.h"
#include "catalogue/ui/TTECDOC.h"
#include "common/TextHelpers.h"
#include "common/ui/MainWindowFrame.h"
#include "platform/AnsiCodec.h"
#include "platform/Opener.h"
#include "platform/Prompter.h"
#include "platform/Tag.h"
#include "platform/WrittenFile.h"

#include <QEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>

#include <exception>

namespace {

using TextChars::CR;
// A QByteArray rather than a plain literal, so that a literal + CRLF joins bytes; two plain
// literals cannot be added with +.
const QByteArray CRLF = "\r\n";
const QByteArray Asterisks(47, '*');

// A catalogue text read as 8-bit text: what the code page lacks becomes '?'.
QString eightBit(const QString& text) {
    // The dumps also write through toAnsi, so a text that has made this round trip looks the same
    // on screen and in the dump.
    return fromAnsi(toAnsi(text));
}

// The item is made without a list. addItem passes it to the list, which deletes it on clear(). The
// id travels with the item, so it stays right when sorting moves the row.
QListWidgetItem* item(const QString& text, int id) {
    auto* i = new QListWidgetItem(text);
    i->setData(LocalisationChoosers::IdRole, id);
    return i;
}

int idOf(const QListWidgetItem* i) {
    // An item without this role gives an invalid QVariant, which toInt() turns into 0.
    return i->data(LocalisationChoosers::IdRole).toInt();
}

// The selected item of a list that holds the input focus of its window, else nullptr.
QListWidgetItem* focusedSelection(QListWidget* list) {
    // The focus widget remembered by the window is asked, not hasFocus(), so the answer also holds
    // while another window is active. Both country lists can show a selection at once; the focus
    // decides which one counts.
    if (list->window()->focusWidget() != list)
        return nullptr;
    const QList<QListWidgetItem*> selected = list->selectedItems();
    return selected.isEmpty() ? nullptr : selected.first();
}

// One line per item in display order: id 5 with the text Abc gives 5;"[-]";"Abc" and CR LF. The
// middle field is the same for every row.
QByteArray countryLines(const QListWidget& list) {
    QByteArray out;
    for (int i = 0; i < list.count(); ++i)
        out += toAnsi(QString::number(idOf(list.item(i))) + QStringLiteral(";\"[-]\";\"") + list.item(i)->text() +
                      QLatin1Char('"')) +
               CRLF;
    return out;
}

} // namespace

LocalisationChoosers::LocalisationChoosers(MainWindowFrame& form7, TForm1& form1, TForm6& form6, TTECDOC& tecdoc,
                                           ExportLocalisation& localisation)
    : m_form7(form7), m_form1(form1), m_form6(form6), m_tecdoc(tecdoc), m_localisation(localisation) {
    // The choosers' buttons and the language hint sit on the export page.
    if (auto* b = m_form7.control<QAbstractButton>(QStringLiteral("SpeedButton17")))
        connect(b, &QAbstractButton::clicked, this, [this] { SpeedButton17Click(); });
    // The two opening buttons are looked up by name, and a null result just leaves that chooser
    // without its button.
    if (auto* b = m_form7.control<QAbstractButton>(QStringLiteral("SpeedButton347")))
        connect(b, &QAbstractButton::clicked, this, [this] { SpeedButton347Click(); });
    connect(m_form1.SpeedButton1, &QAbstractButton::clicked, this, [this] { Form1SpeedButton1Click(); });
    connect(m_form1.SpeedButton11, &QAbstractButton::clicked, this, [this] { Form1SpeedButton11Click(); });
    connect(m_form6.SpeedButton1, &QAbstractButton::clicked, this, [this] { Form6SpeedButton1Click(); });
    connect(m_form6.SpeedButton11, &QAbstractButton::clicked, this, [this] { Form6SpeedButton11Click(); });
    // The choose buttons take no focus, so the list clicked last keeps it.
    for (QWidget* b : std::initializer_list<QWidget*>{m_form1.SpeedButton1, m_form1.SpeedButton11, m_form6.SpeedButton1,
                                                      m_form6.SpeedButton11})
        b->setFocusPolicy(Qt::NoFocus);
    // The filters have to be in place before a chooser is first shown, or the main window would
    // stay enabled behind it.
    m_form1.installEventFilter(this);
    m_form6.installEventFilter(this);
    m_label2 = m_form7.control<QLabel>(QStringLiteral("Label2"));
    // QLabel has no clicked() signal, so clicks on the label arrive through the event filter as
    // well.
    if (m_label2) {
        m_label2->installEventFilter(this);
        m_label2->setCursor(Qt::PointingHandCursor);
    }
}

// Only watches: the base call returns false, so the windows and the label still handle their
// events themselves. A chooser has to be ended with close(), by its frame or by a handler; hide()
// sends no Close event and would leave the main window disabled.
bool LocalisationChoosers::eventFilter(QObject* watched, QEvent* event) {
    if (watched == &m_form1 || watched == &m_form6) {
        // Shown modeless, a chooser still keeps the main window disabled while it is open.
        if (event->type() == QEvent::Show)
            m_form7.frameWidget().setEnabled(false);
        else if (event->type() == QEvent::Close)
            m_form7.frameWidget().setEnabled(true);
    } else if (m_label2 && watched == m_label2 && event->type() == QEvent::MouseButtonRelease) {
        Label2Click();
    }
    return QObject::eventFilter(watched, event);
}

WindowLanguage LocalisationChoosers::lang() const {
    return m_form7.windowLanguage();
}

// Rows without a currency code are taken as groups and those with one as countries (countriesSql),
// so no row lands in both lists. The inner select picks the name in the given language; where
// there is none, the row still comes back with its id and a NULL name.
QString LocalisationChoosers::countryGroupsSql(int languageId) {
    return QStringLiteral("SELECT DISTINCT TOF_COUNTRIES.COU_ID, ") + CR + CR +
           QStringLiteral("   (SELECT TOF_DES_TEXTS.TEX_TEXT FROM TOF_DES_TEXTS JOIN TOF_DESIGNATIONS ON "
                          "(TOF_DES_TEXTS.TEX_ID=TOF_DESIGNATIONS.DES_TEX_ID) WHERE (TOF_DESIGNATIONS.DES_LNG_ID = ") +
           QString::number(languageId) + QStringLiteral(") AND (TOF_DESIGNATIONS.DES_ID=TOF_COUNTRIES.COU_DES_ID))") +
           CR + QStringLiteral("FROM TOF_COUNTRIES") + CR +
           QStringLiteral("WHERE (TOF_COUNTRIES.COU_CURRENCY_CODE IS NULL)");
}

QString LocalisationChoosers::countriesSql(int languageId) {
    return QStringLiteral("SELECT DISTINCT  TOF_COUNTRIES.COU_ID, ") + CR + CR +
           QStringLiteral("   (SELECT TEX_TEXT FROM TOF_DES_TEXTS JOIN TOF_DESIGNATIONS ON "
                          "(TOF_DES_TEXTS.TEX_ID=TOF_DESIGNATIONS.DES_TEX_ID) WHERE (TOF_DESIGNATIONS.DES_LNG_ID = ") +
           QString::number(languageId) + QStringLiteral(") AND (TOF_DESIGNATIONS.DES_ID=TOF_COUNTRIES.COU_DES_ID))") +
           CR + QStringLiteral("FROM TOF_COUNTRIES") + CR +
           QStringLiteral("WHERE (TOF_COUNTRIES.COU_CURRENCY_CODE IS NOT NULL)");
}

// T1 and T2 are the names by which SpeedButton347Click reads the columns, so both places have to
// change together. The rows are ordered by the name in the given language, and join(CR) puts each
// part on a line of its own.
QString LocalisationChoosers::languagesSql(int languageId) {
    return QStringList{QStringLiteral("SELECT DISTINCT "), QStringLiteral(" LNG_ID as T1, "),
                       QStringLiteral(" (SELECT TOF_DES_TEXTS.TEX_TEXT FROM TOF_DES_TEXTS JOIN TOF_DESIGNATIONS ON "
                                      "(TOF_DES_TEXTS.TEX_ID=TOF_DESIGNATIONS.DES_TEX_ID) WHERE "
                                      "(TOF_DESIGNATIONS.DES_LNG_ID = ") +
                           QString::number(languageId) +
                           QStringLiteral(") AND (TOF_DESIGNATIONS.DES_ID=TOF_LANGUAGES.LNG_DES_ID)) as T2"),
                       QStringLiteral(" FROM TOF_LANGUAGES"), QStringLiteral(" ORDER BY T2")}
        .join(CR);
}

// A list with items gets its own heading and column line; an empty one adds nothing, so two empty
// lists give no bytes at all. The asterisk line belongs to the group section and therefore opens
// the output when only groups exist.
QByteArray LocalisationChoosers::countryDumpBytes(const QListWidget& countries, const QListWidget& groups) {
    QByteArray out;
    if (countries.count() > 0)
        out += "Common list of countries ..." + CRLF + CRLF + "COU_ID;CHECK;NAME" + CRLF + countryLines(countries);
    if (groups.count() > 0)
        out += Asterisks + CRLF + "Group of countries ..." + CRLF + CRLF + "COU_ID;CHECK;NAME" + CRLF +
               countryLines(groups);
    return out;
}

// Has no CHECK column, unlike the country dump: id 4 with the text Abc gives 4;"Abc" and CR LF. An
// empty list gives no bytes, not even the heading.
QByteArray LocalisationChoosers::languageDumpBytes(const QListWidget& languages) {
    QByteArray out;
    if (languages.count() == 0)
        return out;
    out += Asterisks + CRLF + "Language ..." + CRLF + CRLF + "LNG_ID;NAME" + CRLF;
    for (int i = 0; i < languages.count(); ++i)
        out += toAnsi(QString::number(idOf(languages.item(i))) + QStringLiteral(";\"") + languages.item(i)->text() +
                      QLatin1Char('"')) +
               CRLF;
    return out;
}

// The export is checked before the connection, so when both stand in the way only the export
// message appears. The callers ask here before they clear or fill a list.
bool LocalisationChoosers::mayOpen(const QString& runningRussian, const QString& runningEnglish) {
    Prompter& prompter = m_form7.services().prompter;
    // The export run keeps its running flag in its start button.
    const auto* start = m_form7.control<QAbstractButton>(QStringLiteral("SpeedButton3"));
    // A tag of -1 marks a running export; if the button is not found, the export counts as not
    // running.
    if (start && tagOf(start) == -1) {
        prompter.message(pickText(lang(), runningRussian, runningEnglish), Prompter::Kind::Warning);
        return false;
    }
    if (!m_tecdoc.session.connected()) {
        prompter.message(pickText(lang(), QStringLiteral("Нет подключения к базе запчастей !"),
                                  QStringLiteral("No connection to the database of spare parts !")),
                         Prompter::Kind::Warning);
        m_form7.showPage(2);
        return false;
    }
    return true;
}

void LocalisationChoosers::reportFailure(const QString& what) {
    // The framework's error report: the handler stops here. Driver texts never show a password.
    m_form7.services().prompter.message(CatalogueCredentials::masked(what, m_tecdoc.RIZNE.connectionString()),
                                        Prompter::Kind::Error);
}

// The query has to give the id in column 0 and the name in column 1, as both country queries do.
// Neither of them orders its rows; the order on screen comes from the sorting of the lists.
// Exceptions pass to the caller.
void LocalisationChoosers::fillCountries(QListWidget* list, const QString& sql) {
    CatalogueDataSet& rizne = m_tecdoc.RIZNE;
    list->clear();
    // The shared data set may still be open from an earlier query, since lookUp does not close it
    // after reading.
    rizne.close();
    rizne.setCommandText(sql);
    rizne.open();
    rizne.first();
    while (!rizne.eof()) {
        list->addItem(item(rizne.field(1).asString(), int(rizne.field(0).asInteger())));
        rizne.next();
    }
}

void LocalisationChoosers::SpeedButton17Click() {
    if (!mayOpen(QStringLiteral("Нет возможности изменить страну экспорта, так как сейчас активный процесс экспорта."),
                 QStringLiteral("You can not change the country of export, because the now running export process.")))
        return;
    // show() stands after the handlers, which return, so a failed query ends with the message and
    // never opens a partly filled window.
    try {
        fillCountries(m_form1.TntListBox2, countryGroupsSql(m_tecdoc.session.exportLanguageId()));
        fillCountries(m_form1.TntListBox1, countriesSql(m_tecdoc.session.exportLanguageId()));
        m_tecdoc.RIZNE.close();
    } catch (const CatalogueError& e) {
        reportFailure(e.message());
        return;
    } catch (const std::exception& e) {
        reportFailure(QString::fromLocal8Bit(e.what()));
        return;
    }
    m_form1.show();
}

void LocalisationChoosers::SpeedButton347Click() {
    if (!mayOpen(QStringLiteral("Нет возможности изменить язык экспорта, так как сейчас активный процесс экспорта."),
                 QStringLiteral("You can not change the language of export, because the now running export process.")))
        return;
    QListWidget* list = m_form6.TntListBox1;
    list->clear();
    try {
        // A connection of its own, released when the handler ends whatever happens.
        CatalogueQuery query(m_tecdoc.RIZNE.connectionString());
        // The names come in the export language chosen so far, as the new one is not known until
        // the user has picked it.
        query.open(languagesSql(m_tecdoc.session.exportLanguageId()));
        if (!query.isEmpty()) {
            while (!query.eof()) {
                // The id is read as text here; one that is not a number becomes 0.
                const int id = query.text(QStringLiteral("T1")).trimmed().toInt();
                list->addItem(item(eightBit(query.text(QStringLiteral("T2"))), id));
                query.next();
            }
        }
        // Reached only when the whole list was read. A result without rows still opens the window,
        // with an empty list.
        m_form6.show();
    } catch (const CatalogueError& e) {
        reportFailure(e.message());
    } catch (const std::exception& e) {
        reportFailure(QString::fromLocal8Bit(e.what()));
    }
}

// *text is written only at the end, so without a row, or after an exception midway, the caller's
// string stays as it was. For the rows A, B, C the result is A, or C with lastRow.
bool LocalisationChoosers::lookUp(const QString& sql, bool lastRow, QString* text) {
    CatalogueDataSet& rizne = m_tecdoc.RIZNE;
    rizne.close();
    rizne.setCommandText(sql);
    rizne.open();
    rizne.first();
    if (rizne.recordCount() == 0)
        return false;
    QString value = rizne.field(0).asString();
    if (lastRow) {
        for (rizne.next(); !rizne.eof(); rizne.next())
            value = rizne.field(0).asString();
    }
    *text = eightBit(value);
    return true;
}

// With no selection in a focused list the window just closes and the country stays; the language
// chooser stays open in that case.
void LocalisationChoosers::Form1SpeedButton1Click() {
    QListWidgetItem* chosen = focusedSelection(m_form1.TntListBox1);
    if (!chosen)
        chosen = focusedSelection(m_form1.TntListBox2);
    if (chosen) {
        // Has to come before the look-up, because the name query takes the country id from the
        // session.
        m_tecdoc.session.setExportCountryId(idOf(chosen));
        try {
            QString name;
            if (lookUp(ExportLocalisation::countryNameSql(m_tecdoc.session.exportLanguageId(),
                                                          m_tecdoc.session.exportCountryId()),
                       true, &name)) {
                // The settings page is filled first and the export page copies from it, so both
                // show the same text.
                m_localisation.controls().Edit21->setText(name);
                m_localisation.controls().Label5->setText(m_localisation.controls().Edit21->text());
            }
        } catch (const CatalogueError& e) {
            reportFailure(e.message());
            return;
        } catch (const std::exception& e) {
            reportFailure(QString::fromLocal8Bit(e.what()));
            return;
        }
    }
    m_form1.close();
}

// The order matters: the id goes into the session, ApplyExportLanguage follows, then the names are
// read, and the check-lists are cleared last. An exception on the way therefore leaves those lists
// filled and the window open.
void LocalisationChoosers::Form6SpeedButton1Click() {
    QListWidgetItem* chosen = focusedSelection(m_form6.TntListBox1);
    if (!chosen)
        return;
    m_tecdoc.session.setExportLanguageId(idOf(chosen));
    try {
        m_localisation.ApplyExportLanguage();
        const int lng = m_tecdoc.session.exportLanguageId();
        const int cou = m_tecdoc.session.exportCountryId();
        // The country name needs both ids. With language 4 and country 0 neither name is
        // refreshed, yet the check-lists are still cleared and the window closes.
        if (lng != 0 && cou != 0) {
            const ExportLocalisation::Controls& c = m_localisation.controls();
            QString name;
            if (lookUp(ExportLocalisation::languageNameSql(lng), false, &name)) {
                c.Edit20->setText(name);
                c.Label4->setText(c.Edit20->text());
            }
            m_tecdoc.RIZNE.close();
            // The country itself has not changed; its name is asked for again to get it in the new
            // language.
            if (lookUp(ExportLocalisation::countryNameSql(lng, cou), false, &name)) {
                c.Edit21->setText(name);
                c.Label5->setText(c.Edit21->text());
            }
        }
    } catch (const CatalogueError& e) {
        reportFailure(e.message());
        return;
    } catch (const std::exception& e) {
        reportFailure(QString::fromLocal8Bit(e.what()));
        return;
    }
    ClearSelectionLists(m_form7.frameWidget());
    m_form6.close();
}

bool LocalisationChoosers::dump(const QByteArray& bytes, const QString& fileName) {
    // A bare name: the file goes into the current directory.
    return writeFileAndOpen(bytes, fileName, m_form7.services().opener, m_form7.services().prompter);
}

// Written from the items on screen, not from a new query, so the file keeps their order. The
// common list has to be passed first and the groups second.
void LocalisationChoosers::Form1SpeedButton11Click() {
    dump(countryDumpBytes(*m_form1.TntListBox1, *m_form1.TntListBox2), QStringLiteral("ListCountry.csv"));
}

void LocalisationChoosers::Form6SpeedButton11Click() {
    dump(languageDumpBytes(*m_form6.TntListBox1), QStringLiteral("ListLanguage.csv"));
}

void LocalisationChoosers::Label2Click() {
    const QString title = QStringLiteral(" \"TARVELO\"");
    m_form7.services().prompter.message(
        pickText(lang(),
                 QStringLiteral("Для изменения языка нужно указать нужный вам язык в настройках пользователя "
                                "программы запчастей и перезапустить программу") +
                     title,
                 QStringLiteral("To change the language, you need to specify the language you want in the user "
                                "profile of the program spare parts and restart program") +
                     title));
}

// The lists are found by object name: CheckListBox2 to 11 without 7 make 9 names and
// TntCheckListBox1 to 37 make 37, together 46.
int ClearSelectionLists(QWidget& mainWindow) {
    QStringList names;
    for (int i = 2; i <= 11; ++i)
        if (i != 7)
            names << QStringLiteral("CheckListBox%1").arg(i);
    for (int i = 1; i <= 37; ++i)
        names << QStringLiteral("TntCheckListBox%1").arg(i);
    int found = 0;
    for (const QString& name : names) {
        // The search goes through all levels below the window. A name that is not there gives no
        // widgets, so the returned count falls short of 46 instead of the call failing.
        for (QListWidget* list : mainWindow.findChildren<QListWidget*>(name)) {
            list->clear();
            ++found;
        }
    }
    return found;
}
