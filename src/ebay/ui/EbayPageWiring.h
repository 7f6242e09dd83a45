#pragma once

#include <QObject>
#include <QString>

class MainWindowFrame;
class TForm5;
class LabelClicks;

// The main window's eBay page: "Form for service" opens the eBay window when the catalogue is
// connected; the page's links and the bottom-strip picture Image6 open the help pages.
class EbayPageWiring : public QObject {
    Q_OBJECT
public:
    // siteAddress: the maker's site, the base of the help addresses.
    EbayPageWiring(MainWindowFrame& frame, TForm5& window, const QString& siteAddress);

    void SpeedButton346Click();
    void Label218Click();
    void Label217Click();
    void Label222Click();
    void Image6Click();

    // The addresses the links open.
    QString exampleTablesUrl() const;
    QString catalogueHelpUrl() const;
    QString settingsHelpUrl() const;
    QString tablesHelpUrl() const;

private:
    MainWindowFrame& m_frame;
    TForm5& m_window;
    QString m_site;
    LabelClicks* m_clicks;
};
