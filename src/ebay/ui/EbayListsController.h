#pragma once

#include "ebay/EbayCatalogueLists.h"

#include <QObject>

#include <functional>
#include <QString>

class QListWidget;
class TForm5;

// The window's language and region and its four selection lists: their loaders, the tick and
// default-selection buttons and the pickers of the id-list files. Every query runs on
// EbayRecordset1 with the window's language and region (the Tags of ComboBox1 and ComboBox2).
class EbayListsController : public QObject {
    Q_OBJECT
public:
    explicit EbayListsController(TForm5& window);

    int language() const;
    int region() const;

    // While the settings are read the list reloads that their controls would trigger wait: the
    // opening reloads every list once at its end.
    void setLoading(bool loading) { m_loading = loading; }

    // The code page of the window's language, applied to the fonts of the window's catalogue
    // controls.
    void loadCodePage();
    void ApplyEbayCodePage(const QString& codePage);
    void ShowLanguageAndRegionNames();
    // Car brands, part brands, trading groups, parts groups, in this order.
    void reloadAll();

    void ComboBox1DropDown();
    void ComboBox1Change(int index);
    void ComboBox2DropDown();
    void ComboBox2Change(int index);
    void SpeedButton99Click();  // car brands
    void SpeedButton103Click(); // part brands
    void SpeedButton107Click(); // trading groups
    void SpeedButton111Click(); // parts groups
    void SpeedButton1Click();   // k-type id list file
    void SpeedButton3Click();   // ArtID id list file

    // The tick-all and default-selection buttons of a list.
    void tickAll(QListWidget& list);
    void saveDefault(QListWidget& list);
    void restoreDefault(QListWidget& list);

private:
    void fill(QListWidget& list, const QList<EbayListItem>& items);
    // Runs a handler of a button or a choice: a catalogue failure reaches the operator.
    void guarded(const std::function<void()>& f);
    TForm5& m_w;
    bool m_loading = false;
};
