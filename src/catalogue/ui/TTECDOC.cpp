#include "catalogue/ui/TTECDOC.h"

#include "catalogue/CatalogueCredentials.h"
#include "catalogue/ui/ConnectionSetup.h"
#include "catalogue/ui/ExportLocalisation.h"
#include "catalogue/ui/LocalisationChoosers.h"
#include "catalogue/ui/SettingsPage.h"
#include "catalogue/ui/TForm1.h"
#include "catalogue/ui/TForm6.h"
#include "export/ExportRunPage.h"
#include "main/ProcessState.h"
#include "main/SettingsKeys.h"
#include "main/TForm7.h"
#include "platform/ProgramFolder.h"
#include "selection/ConnectSelectionLists.h"
#include "sqltools/TForm2.h"

TTECDOC::TTECDOC(QObject* parent) : QObject(parent) {
    setObjectName(QStringLiteral("TECDOC"));
}

TTECDOC::~TTECDOC() {
    // The main window may outlive the module; it must not call into it any more.
    if (m_form7)
        m_form7->showExportLocalisation = nullptr;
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

void TTECDOC::DataModuleCreate(TForm7& form7, TForm1& form1, TForm6& form6, TForm2& form2) {
    m_form7 = &form7;
    SettingsPage& page = form7.settingsPage();
    ExportRunPage& exportPage = form7.exportPage();
    m_localisation = std::make_unique<ExportLocalisation>(
        RIZNE, ExportLocalisation::Controls{page.Edit20, page.Edit21, exportPage.Label4, exportPage.Label5,
                                            exportPage.CheckBox170});
    m_localisation->setFontWindows({&form7, &form2, &form1, &form6});
    m_setup = std::make_unique<ConnectionSetup>(form7, *this, *m_localisation);
    m_choosers = std::make_unique<LocalisationChoosers>(form7, form1, form6, *this, *m_localisation);
    form7.showExportLocalisation = [this] { m_localisation->ShowExportLocalisation(); };
    // The selection lists query through this module's data set, in the export language and country.
    SelectionServices lists;
    lists.dataSet = &RIZNE;
    lists.connected = [] { return ProcessState::TecDocConnected; };
    lists.exportLanguageId = [] { return ProcessState::ExportLanguageId; };
    lists.exportCountryId = [] { return ProcessState::ExportCountryId; };
    for (const QString& missing : connectSelectionLists(form7, lists))
        qWarning("selection lists: no control %s", qPrintable(missing));

    // The password field comes from the owner-only file when the settings file keeps none.
    if (page.Edit16->text().isEmpty()) {
        const QString pass = CatalogueCredentials::load().pass;
        if (!pass.isEmpty())
            page.Edit16->setText(pass);
    }

    if (ProcessState::TecDocConnectionString.isEmpty()) {
        RIZNE.close();
        DOD_RIZNE.close();
        ProcessState::TecDocConnected = false;
        page.SpeedButton38->setVisible(true);
    } else {
        try {
            RIZNE.close();
            DOD_RIZNE.close();
            setConnectionString(ProcessState::TecDocConnectionString);
            m_localisation->LoadExportLocalisation();
            ProcessState::TecDocConnected = true;
            page.SpeedButton38->setVisible(false);
            movePasswordsOutOfSettings();
        } catch (...) {
            // Silently not connected; the field keeps the string for the operator to test again.
            RIZNE.close();
            DOD_RIZNE.close();
            ProcessState::TecDocConnectionString.clear();
            ProcessState::TecDocConnected = false;
            page.SpeedButton38->setVisible(true);
        }
    }
    if (ProcessState::TecDocConnected)
        form7.PageControl1->setTabVisible(2, false);
}
