#pragma once

#include "common/ui/MainWindowFrame.h"
#include "platform/Prompter.h"
#include "platform/Services.h"
#include "platform/WindowLanguage.h"

#include <QDebug>
#include <QGroupBox>
#include <QLabel>
#include <QTabWidget>
#include <QToolButton>
#include <QWidget>

#include <functional>

class CatalogueSession;
class DataForExportPage;
class TableBrandsPage;
class TableCarsPage;
class MainTablePartsPage;
class TablePartsCrossReferencePage;
class TableTreeProductGroupPage;
class TableLinkGroupsCarsAndPartsPage;
class LinkedTablePartsPage;
class LinkedTableCarsPage;
class TableUsedPartsForCarsPage;
class ExportImagesPage;
class TableSpecificationsPartsPage;
class ExportAdditionalPage;
class AdditionalFilterPage;
class ExportRunPage;
class SettingsPage;
class CsvImportPage;
class SiteCreatorPage;
class EbayPage;
class TForm1;
class TForm2;
class TForm4;
class HelpLinksWiring;
struct RunState;

// The main window: the page control with every option of the program, the bottom strip with
// the window-language buttons, start-up, show and close.
class TForm7 : public QWidget, public MainWindowFrame {
    Q_OBJECT
public:
    // Builds the window and runs its create step (settings file or first-start welcome). state:
    // the application's cell look and id filters, which the window's runs work with; catalogue:
    // the session every run and look-up of the window reads through.
    TForm7(Services services, RunState& state, CatalogueSession& catalogue, QWidget* parent = nullptr);
    ~TForm7() override;

    QTabWidget* PageControl1;
    QWidget* Panel14;
    QLabel* Image1;
    QLabel* Image3;
    QLabel* Image2;
    QLabel* Label78;
    QToolButton* SpeedButton98;
    QLabel* Label71;
    QGroupBox* GroupBox2;
    QToolButton* SpeedButton156; // Russian
    QToolButton* SpeedButton157; // English
    HelpLinksWiring* helpLinks;  // help links, history link and the download of a new version

    // Pages, by what they hold.
    DataForExportPage& dataPage() const { return *m_data; }
    TableBrandsPage& brandsPage() const;
    TableCarsPage& carsPage() const;
    MainTablePartsPage& mainPartsPage() const;
    TablePartsCrossReferencePage& crossReferencePage() const;
    TableTreeProductGroupPage& treePage() const;
    TableLinkGroupsCarsAndPartsPage& groupLinksPage() const;
    LinkedTablePartsPage& linkedPartsPage() const;
    LinkedTableCarsPage& linkedCarsPage() const;
    TableUsedPartsForCarsPage& usedPartsPage() const;
    ExportImagesPage& imagesPage() const;
    TableSpecificationsPartsPage& specificationsPage() const;
    ExportAdditionalPage& additionalPage() const;
    AdditionalFilterPage& additionalFilterPage() const;
    ExportRunPage& exportPage() const { return *m_export; }
    SettingsPage& settingsPage() const { return *m_settings; }
    CsvImportPage& csvImportPage() const { return *m_csv; }
    SiteCreatorPage& siteCreatorPage() const { return *m_site; }
    EbayPage& ebayPage() const { return *m_ebay; }
    // The leftovers of killed writes that a sweep took, in the log the operator finds on the
    // export tab.
    void logRemovedFiles(const QStringList& paths);

    using MainWindowFrame::control;
    QWidget& frameWidget() const override { return const_cast<TForm7&>(*this); }
    Services& services() override { return m_services; }
    RunState& runState() override { return m_state; }
    CatalogueSession& catalogue() const override { return m_catalogue; }
    // Russian while SpeedButton156 is down, English otherwise.
    WindowLanguage windowLanguage() const override;
    QString settingsFilePath() const override;
    void showPage(int index) override { PageControl1->setCurrentIndex(index); }
    void setPageVisible(int index, bool visible) override { PageControl1->setTabVisible(index, visible); }
    void setShowHook(std::function<void()> hook) override { m_showHook = std::move(hook); }
    bool runUnderWay() const override;

    // Windows whose texts follow the window language.
    void setTextWindows(TForm1* form1, TForm2* form2, TForm4* form4);

    void SpeedButton156Click();
    void SpeedButton157Click();
    void SpeedButton13Click();

signals:
    // The window closed for good (its close was let through): the program ends.
    void closed();

protected:
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    void buildBottomStrip();
    void FormCreate();
    void tickGroupingSwitches();
    void FormShow();
    bool FormCloseQuery();
    void saveSettings();
    void applyWindowLanguage(WindowLanguage lang);

    WindowPrompter m_prompter; // before m_services, which hands it out
    Services m_services;
    std::function<void()> m_showHook;
    RunState& m_state;
    CatalogueSession& m_catalogue;
    DataForExportPage* m_data;
    TableUsedPartsForCarsPage* m_usedParts;
    ExportAdditionalPage* m_additional;
    ExportRunPage* m_export;
    SettingsPage* m_settings;
    QWidget* m_unusedPage;
    CsvImportPage* m_csv;
    SiteCreatorPage* m_site;
    EbayPage* m_ebay;
    TForm1* m_form1 = nullptr;
    TForm2* m_form2 = nullptr;
    TForm4* m_form4 = nullptr;
};
