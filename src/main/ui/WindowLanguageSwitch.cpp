/*
 * Gathers the open windows under the names used in the text table and applies the language to
 * them. The added rows go to the main window last, so they win where both tables name the same
 * control.
 */
#include "main/ui/WindowLanguageSwitch.h"

#include "catalogue/ui/TForm1.h"
#include "export/ui/TForm4.h"
#include "main/ui/AddedWindowTexts.h"
#include "main/ui/TForm7.h"
#include "main/ui/WindowTexts.h"
#include "sqltools/ui/TForm2.h"

void switchWindowTexts(TForm7& main, TForm1* form1, TForm2* form2, TForm4* form4, WindowLanguage lang) {
    QHash<QString, QWidget*> windows{{QStringLiteral("TForm7"), &main}};
    if (form1)
        windows.insert(QStringLiteral("TForm1"), form1);
    if (form2)
        windows.insert(QStringLiteral("TForm2"), form2);
    if (form4)
        windows.insert(QStringLiteral("TForm4"), form4);
    applyWindowTexts(lang, windows);
    applyWindowTextRows(addedWindowTextRows(), lang, {{QStringLiteral("TForm7"), &main}});
}
