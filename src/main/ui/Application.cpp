#include "main/ui/Application.h"

#include "catalogue/CatalogueSession.h"
#include "catalogue/ui/TForm1.h"
#include "catalogue/ui/TForm6.h"
#include "catalogue/ui/TTECDOC.h"
#include "common/HelpLinks.h"
#include "ebay/ui/EbayPageWiring.h"
#include "ebay/ui/TForm5.h"
#include "ebay/ui/TForm8.h"
#include "export/ui/TForm4.h"
#include "main/ui/MainWindowSelectionWiring.h"
#include "main/ui/TForm7.h"
#include "selection/SelectionServices.h"
#include "site/ui/SiteController.h"
#include "site/ui/TForm3.h"
#include "sqltools/TIMPORT_DATA_TO_DATABASE.h"
#include "sqltools/ui/SqlImportController.h"
#include "sqltools/ui/TForm2.h"

#include <QApplication>

Application::Application(Services services) {
    // The module's data sets exist before the windows that read through its session; it is
    // wired to the windows once they are built.
    m_tecdoc = std::make_unique<TTECDOC>();
    m_form7 = std::make_unique<TForm7>(services, m_state, m_tecdoc->session);
    m_form1 = std::make_unique<TForm1>();
    m_form6 = std::make_unique<TForm6>();
    m_form2 = std::make_unique<TForm2>();
    // The selection lists query through the module's data set, in the export language and country.
    SelectionServices lists;
    lists.dataSet = &m_tecdoc->RIZNE;
    CatalogueSession& session = m_tecdoc->session;
    lists.connected = [&session] { return session.connected(); };
    lists.exportLanguageId = [&session] { return session.exportLanguageId(); };
    lists.exportCountryId = [&session] { return session.exportCountryId(); };
    for (const QString& missing : connectSelectionLists(*m_form7, lists))
        qWarning("selection lists: no control %s", qPrintable(missing));
    m_tecdoc->DataModuleCreate(*m_form7, *m_form1, *m_form6, *m_form2);
    m_import = std::make_unique<TIMPORT_DATA_TO_DATABASE>();
    m_form3 = std::make_unique<TForm3>();
    m_form4 = std::make_unique<TForm4>(m_state.look);
    m_form5 = std::make_unique<TForm5>(*m_form7);
    // The eBay window reads through a connection of its own, with the program's reader settings.
    m_form5->setSessionFactory(EbayCatalogue::ownSession([&session] {
        return EbayCatalogue::ReaderSettings{session.readersSetting(), session.readerCacheSetting()};
    }));
    m_form8 = std::make_unique<TForm8>();
    m_form5->attachWaitWindow(*m_form8);
    new EbayPageWiring(*m_form7, *m_form5, HelpLinks::configuredSiteAddress());
    m_form7->setTextWindows(m_form1.get(), m_form2.get(), m_form4.get());
    m_form4->attachTo(*m_form7);
    new SqlImportController(*m_form7, *m_import);
    m_form2->attachTo(*m_form7);
    new SiteController(*m_form7, *m_form3, HelpLinks().siteAddress() + QStringLiteral("site-generator.html"));
    // The program ends when the main window closes, and only then: Qt's own rule (the last shown
    // window closed) would end it when a box closes while the main window is hidden behind the eBay
    // window. The queued call lets the close finish first; quit() closes what else is open.
    QGuiApplication::setQuitOnLastWindowClosed(false);
    QObject::connect(m_form7.get(), &TForm7::closed, qApp, &QCoreApplication::quit, Qt::QueuedConnection);
    // Nor does a secondary window take part in that rule.
    for (QWidget* w : std::initializer_list<QWidget*>{m_form1.get(), m_form6.get(), m_form2.get(), m_form3.get(),
                                                      m_form4.get(), m_form5.get(), m_form8.get()})
        w->setAttribute(Qt::WA_QuitOnClose, false);
}

// Secondary windows go first; the main window, created first, is destroyed last.
Application::~Application() {
    m_form8.reset();
    m_form5.reset();
    m_form4.reset();
    m_form3.reset();
    m_import.reset();
    m_tecdoc.reset();
    m_form2.reset();
    m_form6.reset();
    m_form1.reset();
    m_form7.reset();
}
