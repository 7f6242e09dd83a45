#include "catalogue/ui/TTECDOC.h"

#include "catalogue/CatalogueCredentials.h"
#include "catalogue/CatalogueSession.h"
#include "catalogue/ui/ConnectionSetup.h"
#include "catalogue/ui/ExportLocalisation.h"
#include "catalogue/ui/LocalisationChoosers.h"
#include "catalogue/ui/SettingsPage.h"
#include "catalogue/ui/TForm1.h"
#include "catalogue/ui/TForm6.h"
#include "common/SettingsKeys.h"
#include "common/ui/MainWindowFrame.h"
#include "platform/ProgramFolder.h"

TTECDOC::TTECDOC(QObject* parent) : QObject(parent) {
    setObjectName(QStringLiteral("TECDOC"));
}

TTECDOC::~TTECDOC() {
    // The main window may outlive the module; it must not call into it any more.
    if (m_form7)
        m_form7->setShowHook(nullptr);
}

void TTECDOC::setConnectionString(const QString& connectionString) {
    const QString merged = CatalogueCredentials::merged(connectionString);
    for (CatalogueDataSet* set : {&RIZNE, &DOD_RIZNE, &R1, &R2, &R3}) {
        set->close();
        set->setConnectionString(merged);
    }
}

void TTECDOC::movePasswordsOutOfSettings() {
    // A settings file of the Windows program keeps the password in the clear; once it has been
    // shown to work it goes to the owner-only file, without asking.
    QString why;
    if (!CatalogueCredentials::moveOutOfSettings(ProgramFolder::file(QString::fromLatin1(SettingsKeys::FileName)),
                                                 &why))
        qWarning("catalogue: the password stays in the settings file: %s", qPrintable(why));
}

void TTECDOC::DataModuleCreate(MainWindowFrame& form7, TForm1& form1, TForm6& form6, QWidget& form2) {
    m_form7 = &form7;
    SettingsPage& page = form7.page<SettingsPage>();
    // The language and country show on the export page too.
    m_localisation = std::make_unique<ExportLocalisation>(
        session, RIZNE,
        ExportLocalisation::Controls{page.Edit20, page.Edit21, form7.control<QLabel>(QStringLiteral("Label4")),
                                     form7.control<QLabel>(QStringLiteral("Label5")),
                                     form7.control<QAbstractButton>(QStringLiteral("CheckBox170"))});
    m_localisation->setFontWindows({&form7.frameWidget(), &form2, &form1, &form6});
    m_setup = std::make_unique<ConnectionSetup>(form7, *this, *m_localisation);
    m_choosers = std::make_unique<LocalisationChoosers>(form7, form1, form6, *this, *m_localisation);
    form7.setShowHook([this] { m_localisation->ShowExportLocalisation(); });

    // The password field comes from the owner-only file when the settings file keeps none.
    if (page.Edit16->text().isEmpty()) {
        const QString pass = CatalogueCredentials::load().pass;
        if (!pass.isEmpty())
            page.Edit16->setText(pass);
    }

    if (session.settingsConnectionString().isEmpty()) {
        RIZNE.close();
        DOD_RIZNE.close();
        session.setConnected(false);
        page.SpeedButton38->setVisible(true);
    } else {
        try {
            RIZNE.close();
            DOD_RIZNE.close();
            setConnectionString(session.settingsConnectionString());
            m_localisation->LoadExportLocalisation();
            session.setConnected(true);
            page.SpeedButton38->setVisible(false);
            movePasswordsOutOfSettings();
        } catch (...) {
            // Silently not connected; the field keeps the string for the operator to test again.
            RIZNE.close();
            DOD_RIZNE.close();
            session.setSettingsConnectionString({});
            session.setConnected(false);
            page.SpeedButton38->setVisible(true);
        }
    }
    if (session.connected())
        form7.setPageVisible(2, false);
}
