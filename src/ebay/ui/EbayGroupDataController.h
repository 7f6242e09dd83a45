#pragma once

#include "ebay/EbayDescriptionTemplate.h"
#include "ebay/EbayTableGroupData.h"
#include "ebay/EbayTableRun.h"

#include <QObject>

class TForm5;

// The tab "  Group data  " (its run, the column presets of the two listing tools, their links)
// and the template panel of the parts page (picker, sample template, help text).
class EbayGroupDataController : public QObject {
    Q_OBJECT
public:
    explicit EbayGroupDataController(TForm5& window);

    EbayGroupOptions readOptions();
    EbayRunOutcome SpeedButton43Click(); // the group table
    void SpeedButton116Click();          // its stop request
    void Label146Click();                // column names of TurboLister
    void Label168Click();                // column names of Ad-Lister
    void Label169Click();
    void Label167Click();
    void SpeedButton4Click();  // the template's file
    void SpeedButton5Click();  // the sample template
    void SpeedButton11Click(); // the help text of the placeholders

    EbayTemplateOptions readTemplateOptions();
    const YourTemplate& yourTemplate() const { return m_template; }

    static QString turboListerPage();
    static QString adListerPage();

private:
    TForm5& m_w;
    YourTemplate m_template;
};
