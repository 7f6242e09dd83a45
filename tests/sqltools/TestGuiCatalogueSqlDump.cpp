/*
 * Fires the main window action that dumps the demo catalogue as SQL scripts, once without a folder
 * and once with everything set. Each test builds its own fixture and window. The dump takes its
 * folder from the export page and its country and language from the catalogue, so these are set
 * before the action is triggered. Results are then read from the page's log list and from the
 * written files.
 */
#include "../main/MainWindowFixture.h"

#include "DemoCatalogue.h"
#include "TestMain.h"
#include "export/ui/ExportRunPage.h"
#include "sqltools/ui/CatalogueSqlDumpAction.h"

#include <QAction>
#include <QTemporaryDir>
#include <QTest>

namespace gui_catalogue_sql_dump {

class TestGuiCatalogueSqlDump : public QObject {
    Q_OBJECT
private slots:
    void emptyFolderRefuses();
    void dumpWritesTheSixScriptsAndLogs();
};

void TestGuiCatalogueSqlDump::emptyFolderRefuses() {
    MainWindowFixture fx;
    auto w = fx.firstStart();
    auto* action = w->findChild<QAction*>(QStringLiteral("CREATEFORKALDUROS"));
    QVERIFY(action);
    QCOMPARE(action->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_F12));
    // Three spaces count as no folder: the action warns and leaves the log list empty.
    w->exportPage().Edit1->setText(QStringLiteral("   "));
    fx.prompter.expect(QStringLiteral("Не вказано папку експорту !"));
    action->trigger();
    QString why;
    QVERIFY2(fx.prompter.verify(&why), qPrintable(why));
    QCOMPARE(w->exportPage().ListBox1->count(), 0);
}

void TestGuiCatalogueSqlDump::dumpWritesTheSixScriptsAndLogs() {
    MainWindowFixture fx;
    auto w = fx.firstStart();
    QTemporaryDir dir;
    QString error;
    const QString dsn = DemoCatalogue::writeSmall(dir.path(), &error);
    QVERIFY2(!dsn.isEmpty(), qPrintable(error));
    fx.catalogue.use(DemoCatalogue::connectionString(dsn));
    fx.catalogue.setExportCountryId(DemoCatalogue::Ids::Germany);
    fx.catalogue.setExportLanguageId(DemoCatalogue::Ids::English);
    w->exportPage().Edit1->setText(dir.path());
    w->findChild<QAction*>(QStringLiteral("CREATEFORKALDUROS"))->trigger();
    QCOMPARE(w->PageControl1->currentIndex(), 1);
    QListWidget* log = w->exportPage().ListBox1;
    // The closing line sits at index 0, ahead of the line with the settings, so these checks by
    // index depend on that order.
    QCOMPARE(log->item(0)->text(), QStringLiteral("================== ЕКСПОРТ ДАНИХ ЗАКІНЧЕНО ============"));
    // Germany and English, set above, appear here as 1 and 4.
    QCOMPARE(log->item(1)->text(), QStringLiteral("USS_COU_ID=1 | USS_LNG_ID = 4"));
    QCOMPARE(log->count(), 8);
    QVERIFY(!w->exportPage().Label28->isVisible());
    for (const char* table :
         {"CARS_MANUFACTURER", "CARS_MODELS", "CARS_TYPES", "SUPPLIERS", "GAINFO", "LINKTYPIDTOGAID"})
        QVERIFY2(!readBytes(dir.filePath(QString::fromLatin1(table) + QStringLiteral(".SQL"))).isEmpty(), table);
    // The prefix ends at the opening parenthesis, so it pins the heading, the line ends and the
    // column list but no catalogue value.
    QVERIFY(readBytes(dir.filePath(QStringLiteral("CARS_MANUFACTURER.SQL")))
                .startsWith("-- TARVELO script: version 1, code page windows-1251, strings: standard\r\n"
                            "INSERT INTO `CARS_MANUFACTURER` (`MFA_ID`, `MFA_BRAND`) VALUES ("));
    QString why;
    QVERIFY2(fx.prompter.verify(&why), qPrintable(why));
}

TARVELO_TEST_MAIN(TestGuiCatalogueSqlDump)
} // namespace gui_catalogue_sql_dump
#include "TestGuiCatalogueSqlDump.moc"
