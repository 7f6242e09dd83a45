#include "../main/MainWindowFixture.h"
#include "ControlCaption.h"

#include "TestMain.h"

#include "site/ui/SiteController.h"
#include "site/ui/TForm3.h"

#include <QApplication>
#include <QDir>
#include <QRegularExpression>
#include <QStackedWidget>
#include <QTest>

namespace gui_site_page {

// The site settings page's own handlers: the style-sheet and script lists, the picture-folder
// list, the pickers, the jumps to the export pages and the help picture.
namespace {

struct AssetCase {
    const char* list;
    const char* edit;
    const char* pick;
    const char* add;
    const char* remove;
    const char* open;
    bool css = true;
    bool russian = false;
};

struct PickerCase {
    const char* button;
    const char* edit;
    bool folder = false;
    QString filter{};      // what the file dialog is given
    bool startCleared = true; // the dialog's first folder is cleared first
    bool russian = false;
};

struct Window {
    MainWindowFixture fx;
    std::unique_ptr<TForm7> w = fx.firstStart();
    TForm3 form3;
    SiteController controller{*w, form3, QStringLiteral("https://help.example/site-generator.html")};
    SiteCreatorPage& page = w->siteCreatorPage();

    Window(bool russian = false) {
        (russian ? w->SpeedButton156 : w->SpeedButton157)->click();
        w->PageControl1->setCurrentIndex(5);
    }
    template <class T> T* control(const char* name) {
        T* c = page.findChild<T*>(QString::fromLatin1(name));
        if (!c)
            qFatal("no control %s", name);
        return c;
    }
    QToolButton* button(const char* name) { return control<QToolButton>(name); }
};

QStringList texts(const QListWidget* list) {
    QStringList out;
    for (int i = 0; i < list->count(); ++i)
        out << list->item(i)->text();
    return out;
}

// The row of the folder list that names this folder.
int rowOf(const QListWidget* dirs, const QString& folder) {
    for (int i = 0; i < dirs->count(); ++i)
        if (QDir(dirs->item(i)->data(Qt::UserRole).toString()) == QDir(folder))
            return i;
    return -1;
}

} // namespace

class TestGuiSitePage : public QObject {
    Q_OBJECT

private slots:
    // One rule for the eight lists: pick into the edit, add the trimmed path (twice is twice,
    // blank is nothing), delete and open the selected path after asking.
    void assetLists_data() {
        QTest::addColumn<AssetCase>("c");
        // clang-format off
        QTest::addRow("home sheets")   << AssetCase{"ListBox4", "Edit46", "SpeedButton194", "SpeedButton195", "SpeedButton192", "SpeedButton182", true, false};
        QTest::addRow("home scripts")  << AssetCase{"ListBox2", "Edit47", "SpeedButton184", "SpeedButton185", "SpeedButton183", "SpeedButton186", false, true};
        QTest::addRow("model sheets")  << AssetCase{"ListBox3", "Edit52", "SpeedButton189", "SpeedButton190", "SpeedButton188", "SpeedButton191", true, true};
        QTest::addRow("model scripts") << AssetCase{"ListBox5", "Edit53", "SpeedButton196", "SpeedButton197", "SpeedButton193", "SpeedButton198", false, false};
        QTest::addRow("type sheets")   << AssetCase{"ListBox6", "Edit54", "SpeedButton200", "SpeedButton201", "SpeedButton199", "SpeedButton202", true, false};
        QTest::addRow("type scripts")  << AssetCase{"ListBox7", "Edit55", "SpeedButton204", "SpeedButton205", "SpeedButton203", "SpeedButton206", false, false};
        QTest::addRow("parts sheets")  << AssetCase{"ListBox8", "Edit49", "SpeedButton207", "SpeedButton208", "SpeedButton187", "SpeedButton209", true, false};
        QTest::addRow("parts scripts") << AssetCase{"ListBox9", "Edit50", "SpeedButton211", "SpeedButton212", "SpeedButton210", "SpeedButton213", false, false};
        // clang-format on
    }
    void assetLists() {
        QFETCH(AssetCase, c);
        Window win(c.russian);
        QListWidget* list = win.control<QListWidget>(c.list);
        QLineEdit* edit = win.control<QLineEdit>(c.edit);
        const QString file = c.css ? QStringLiteral("/site/a.css") : QStringLiteral("/site/a.js");

        win.fx.chooser.answer = file;
        win.button(c.pick)->click();
        QCOMPARE(edit->text(), QDir::toNativeSeparators(file));
        const QString filter = c.css ? (c.russian ? QStringLiteral("Файл каскадных стилей (*.css)|*.css")
                                                  : QStringLiteral("Cascading style sheet file (*.css)|*.css"))
                                     : QStringLiteral("Java script file (*.js)|*.js");
        QCOMPARE(win.fx.chooser.asked, QStringList{QLatin1Char('|') + filter});

        edit->setText(QStringLiteral("  ") + file + QStringLiteral(" "));
        win.button(c.add)->click();
        win.button(c.add)->click();
        edit->setText(QStringLiteral("   "));
        win.button(c.add)->click();
        QCOMPARE(texts(list), QStringList({file, file}));

        // Nothing selected: neither asks.
        list->setCurrentRow(-1);
        list->clearSelection();
        win.button(c.remove)->click();
        win.button(c.open)->click();
        QVERIFY(win.fx.prompter.asked().isEmpty());

        list->setCurrentRow(1);
        const QString deleting = c.russian ? QStringLiteral("Удалить выбранную позицию ?")
                                           : QStringLiteral("Deleting the selected position ?");
        const QString opening = c.russian ? QStringLiteral("Открыть для редактирования указанный файл ?")
                                          : QStringLiteral("Opening for editing the selected file ?");
        win.fx.prompter.expect(opening, Prompter::Answer::No);
        win.button(c.open)->click();
        QVERIFY(win.fx.opener.opened.isEmpty());
        win.fx.prompter.expect(opening, Prompter::Answer::Yes);
        win.button(c.open)->click();
        QCOMPARE(win.fx.opener.opened, QStringList{QStringLiteral("file:") + file});
        win.fx.prompter.expect(deleting, Prompter::Answer::No);
        win.button(c.remove)->click();
        QCOMPARE(list->count(), 2);
        win.fx.prompter.expect(deleting, Prompter::Answer::Yes);
        win.button(c.remove)->click();
        QCOMPARE(texts(list), QStringList{file});
        QVERIFY(win.fx.prompter.verify());
        QCOMPARE(win.fx.prompter.asked(), QStringList({opening, opening, deleting, deleting}));
    }

    // The folder list beside ListBox12: "+" and the add button, add all below, remove, clear.
    void pictureFolders() {
        QTemporaryDir dir;
        const QString root = dir.path() + QStringLiteral("/pictures");
        for (const char* sub : {"b", "a", "c/deep"})
            QVERIFY(QDir().mkpath(root + QLatin1Char('/') + QLatin1String(sub)));
        Window win;
        QListWidget* dirs = win.page.DirectoryListBox1;
        QListWidget* list = win.page.ListBox12;
        win.controller.showDirectory(root);
        // The path down to the folder, selected, then its sub-folders.
        QCOMPARE(dirs->currentRow(), rowOf(dirs, root));
        QCOMPARE(dirs->count() - dirs->currentRow() - 1, 3);
        QCOMPARE(rowOf(dirs, root + QStringLiteral("/a")), dirs->currentRow() + 1);

        // Add all below: the three sub-folders, not the selected one.
        win.button("SpeedButton315")->click();
        QCOMPARE(texts(list), QStringList({root + QStringLiteral("/a"), root + QStringLiteral("/b"),
                                           root + QStringLiteral("/c")}));
        // "+" adds the selected folder once; pressed again it selects that row.
        QTest::keyClick(dirs, Qt::Key_Plus, Qt::NoModifier);
        QCOMPARE(list->count(), 4);
        list->setCurrentRow(2);
        dirs->setFocus();
        QTest::keyClicks(dirs, QStringLiteral("+"));
        QCOMPARE(list->count(), 4);
        QCOMPARE(list->currentItem()->text(), root);
        // The add button does the same, and the list stays sorted.
        dirs->setCurrentRow(rowOf(dirs, root + QStringLiteral("/b")));
        win.button("SpeedButton224")->click();
        QCOMPARE(list->count(), 4);
        QCOMPARE(list->currentItem()->text(), root + QStringLiteral("/b"));
        QCOMPARE(texts(list), QStringList({root, root + QStringLiteral("/a"), root + QStringLiteral("/b"),
                                           root + QStringLiteral("/c")}));
        // The last entry selected, or the deepest folder without sub-folders: nothing below it.
        dirs->setCurrentRow(dirs->count() - 1);
        win.button("SpeedButton315")->click();
        win.controller.showDirectory(root + QStringLiteral("/c/deep"));
        QCOMPARE(dirs->currentRow(), dirs->count() - 1);
        win.button("SpeedButton315")->click();
        QCOMPARE(list->count(), 4);

        // Remove: the row at the same place is selected, or the new last one.
        list->setCurrentRow(1);
        win.button("SpeedButton222")->click();
        QCOMPARE(list->currentItem()->text(), root + QStringLiteral("/b"));
        list->setCurrentRow(2);
        win.button("SpeedButton222")->click();
        QCOMPARE(texts(list), QStringList({root, root + QStringLiteral("/b")}));
        QCOMPARE(list->currentRow(), 1);

        // Clear asks; No keeps the list, an empty list asks nothing.
        win.fx.prompter.expect(QStringLiteral("Clear list ?"), Prompter::Answer::No);
        win.button("SpeedButton314")->click();
        QCOMPARE(list->count(), 2);
        win.fx.prompter.expect(QStringLiteral("Clear list ?"), Prompter::Answer::Yes);
        win.button("SpeedButton314")->click();
        QCOMPARE(list->count(), 0);
        win.button("SpeedButton314")->click();
        win.button("SpeedButton222")->click();
        QVERIFY(win.fx.prompter.verify());

        // Removing the only folder leaves nothing selected.
        list->addItem(root);
        list->setCurrentRow(0);
        win.button("SpeedButton222")->click();
        QCOMPARE(list->count(), 0);
        QCOMPARE(list->currentRow(), -1);
    }

    void pickers_data() {
        QTest::addColumn<PickerCase>("c");
        const QString pictures = QStringLiteral("Images (JPEG)|*.jpg|Images (PNG)|*.png|Images (GIF)|*.gif");
        // clang-format off
        QTest::addRow("site folder")         << PickerCase{"SpeedButton244", "TntEdit20", true};
        QTest::addRow("logo folder, Russian") << PickerCase{"SpeedButton181", "Edit45", true, {}, true, true};
        QTest::addRow("icon")                << PickerCase{"SpeedButton242", "Edit59", false, pictures};
        QTest::addRow("default picture, Russian")
            << PickerCase{"SpeedButton179", "Edit57", false,
                          QStringLiteral("Рисунки (JPEG)|*.jpg|Рисунки (PNG)|*.png|Рисунки (GIF)|*.gif"), true, true};
        QTest::addRow("TYP_ID list")         << PickerCase{"SpeedButton317", "Edit77", false, QStringLiteral("All files (*.*)|*.*"), false};
        QTest::addRow("ART_ID list, Russian") << PickerCase{"SpeedButton318", "Edit78", false, QStringLiteral("Все файлы (*.*)|*.*"), false, true};
        // clang-format on
    }
    void pickers() {
        QFETCH(PickerCase, c);
        Window win(c.russian);
        QLineEdit* edit = win.control<QLineEdit>(c.edit);
        edit->setText(QStringLiteral("before"));
        // Cancel changes nothing.
        win.button(c.button)->click();
        QCOMPARE(edit->text(), QStringLiteral("before"));
        // A list file picked earlier leaves its folder for the list-file pickers.
        win.fx.chooser.answer = QStringLiteral("/lists/earlier.txt");
        win.button("SpeedButton317")->click();
        win.fx.chooser.asked.clear();
        win.fx.chooser.foldersAsked.clear();
        edit->setText(QStringLiteral("before"));

        win.fx.chooser.folderAnswer = QStringLiteral("/chosen/folder");
        win.fx.chooser.answer = QStringLiteral("/chosen/file.jpg");
        win.button(c.button)->click();
        if (c.folder) {
            QCOMPARE(win.fx.chooser.foldersAsked,
                     QStringList{c.russian ? QStringLiteral("Выберите каталог") : QStringLiteral("Choose a directory")});
            QCOMPARE(edit->text(), QStringLiteral("/chosen/folder"));
        } else {
            QCOMPARE(win.fx.chooser.asked,
                     QStringList{(c.startCleared ? QString() : QStringLiteral("/lists")) + QLatin1Char('|') + c.filter});
            QCOMPARE(edit->text(), QStringLiteral("/chosen/file.jpg"));
        }
    }

    // Each link shows the export page with its table item and option page; the help picture
    // opens the maker's page.
    void jumps_data() {
        QTest::addColumn<QString>("label");
        QTest::addColumn<int>("item");
        QTest::addColumn<QString>("option");
        QTest::addColumn<int>("subPage"); // of PageControl26, -1 when not looked at
        QTest::addRow("cars") << "Label152" << 1 << "TableCars" << -1;
        QTest::addRow("parts") << "Label154" << 2 << "MainTableParts" << -1;
        QTest::addRow("price list") << "Label155" << 12 << "EXPORT ONLY SPECIFIED CARS AND PARTS [additional filter]" << 1;
    }
    void jumps() {
        QFETCH(QString, label);
        QFETCH(int, item);
        QFETCH(QString, option);
        QFETCH(int, subPage);
        Window win;
        auto* list = win.w->findChild<QListWidget*>(QStringLiteral("CheckListBox1"));
        auto* notebook = win.w->findChild<QStackedWidget*>(QStringLiteral("Notebook1"));
        auto* tabs = win.w->findChild<QTabWidget*>(QStringLiteral("PageControl26"));
        QVERIFY(list && notebook && tabs);
        // The item already current must still show its page.
        list->setCurrentRow(item);
        notebook->setCurrentIndex(0);
        tabs->setCurrentIndex(0);
        win.w->show();
        QTest::mouseClick(win.control<QLabel>(qPrintable(label)), Qt::LeftButton);
        QCOMPARE(win.w->PageControl1->currentIndex(), 0);
        QCOMPARE(list->currentRow(), item);
        QCOMPARE(notebook->currentWidget()->objectName(), option);
        if (subPage >= 0)
            QCOMPARE(tabs->currentIndex(), subPage);
        QVERIFY(win.fx.opener.opened.isEmpty());

        QTest::mouseClick(win.page.Image5, Qt::LeftButton);
        QCOMPARE(win.fx.opener.opened, QStringList{QStringLiteral("url:https://help.example/site-generator.html")});
    }

    // In Russian no caption of the page stays English, the home-page button's with the rest; only
    // ".html", the same in both, keeps its letters. English again gives back each English text.
    void captionsFollowTheLanguage() {
        Window win;
        const QList<QWidget*> controls = win.page.findChildren<QWidget*>();
        QHash<QWidget*, QString> english;
        for (QWidget* w : controls)
            english.insert(w, captionOf(w));
        win.w->SpeedButton156->click();
        const QRegularExpression word(QStringLiteral("[A-Za-z]{2}"));
        QStringList stayed;
        for (QWidget* w : controls)
            if (const QString text = captionOf(w); text == english.value(w) && text.contains(word))
                stayed << w->objectName() + QStringLiteral(": ") + text;
        QCOMPARE(stayed, QStringList{QStringLiteral(": .html")});
        QCOMPARE(win.page.SpeedButton176->text(), QString::fromUtf8("Начальная страница"));

        win.w->SpeedButton157->click();
        for (QWidget* w : controls)
            QCOMPARE(captionOf(w), english.value(w));
    }
};

TARVELO_TEST_MAIN(TestGuiSitePage)
} // namespace gui_site_page
#include "TestGuiSitePage.moc"
