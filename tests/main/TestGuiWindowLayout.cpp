// Every page of the main window at its designed size, in both window languages: no caption is
// wider than its control, no control runs off its page, and no list hides part of an item.
#include "ControlCaption.h"
#include "MainWindowFixture.h"
#include "TestMain.h"

#include <QAbstractButton>
#include <QApplication>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QRegularExpression>
#include <QScrollArea>
#include <QScrollBar>
#include <QStackedWidget>
#include <QTabBar>
#include <QTabWidget>
#include <QtTest>

namespace gui_window_layout {

namespace {

// Handling one layout request can post the next, since a child with a new size makes its parent
// lay out again. One pass could leave outer layouts half done, so the round is run three times
// before anything is measured. The null receiver delivers the requests of every widget, not those
// of one window.
void settle() {
    for (int i = 0; i < 3; ++i) {
        QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
        QCoreApplication::processEvents();
    }
}

// Climbs from the control to its window and prepends each name, so the outermost comes first.
// Widgets without a name and Qt's own inner ones are left out: a label "a" in a nameless frame of
// window "w" gives "w/a".
QString pathOf(const QWidget* w) {
    QStringList names;
    for (const QWidget* p = w; p; p = p->parentWidget())
        if (!p->objectName().isEmpty() && !p->objectName().startsWith(QLatin1String("qt_")))
            names.prepend(p->objectName());
    return names.join(QLatin1Char('/'));
}

// Pages inside a scroll area may run on downwards (the area scrolls), never sideways.
bool insideScrollArea(const QWidget* w) {
    // The climb starts at the parent, so a scroll area is not counted as lying inside itself.
    for (const QWidget* p = w->parentWidget(); p; p = p->parentWidget())
        if (qobject_cast<const QScrollArea*>(p))
            return true;
    return false;
}

// The problems of one visible control.
QStringList problemsOf(QWidget* c, QWidget* window) {
    QStringList out;
    const QString name = pathOf(c);
    const QString caption = captionOf(c);

    if (!caption.isEmpty()) {
        if (auto* l = qobject_cast<QLabel*>(c)) {
            // A wrapped label fits its width by breaking lines, so only the height needed at the
            // present width can show a cut. An unwrapped one has a single row and is judged by
            // width.
            if (l->wordWrap() ? l->heightForWidth(l->width()) > l->height() : l->sizeHint().width() > l->width())
                out << QStringLiteral("%1: caption \"%2\" cut (%3 wide, needs %4)")
                           .arg(name, caption)
                           .arg(l->width())
                           .arg(l->sizeHint().width());
        } else if (auto* b = qobject_cast<QAbstractButton*>(c)) {
            if (b->hasHeightForWidth() ? b->heightForWidth(b->width()) > b->height()
                                       : b->sizeHint().width() > b->width())
                out << QStringLiteral("%1: caption \"%2\" cut (%3 wide, needs %4)")
                           .arg(name, caption)
                           .arg(b->width())
                           .arg(b->sizeHint().width());
        } else if (auto* g = qobject_cast<QGroupBox*>(c)) {
            // The title is drawn inside the frame, so two average characters are added as room at
            // its ends. A caption of 100 pixels with an average of 7 needs 114 and is reported in
            // a box 110 wide.
            const int title = g->fontMetrics().horizontalAdvance(caption) + 2 * g->fontMetrics().averageCharWidth();
            if (title > g->width())
                out << QStringLiteral("%1: title \"%2\" cut (%3 wide, needs %4)")
                           .arg(name, caption)
                           .arg(g->width())
                           .arg(title);
        }
    }
    if (auto* list = qobject_cast<QListWidget*>(c)) {
        // The viewport is what remains after the frame and any vertical scroll bar, so it is
        // narrower than the list itself. An empty list has nothing to cut.
        if (list->count() > 0 && list->sizeHintForColumn(0) > list->viewport()->width())
            out << QStringLiteral("%1: longest item needs %2, the list shows %3")
                       .arg(name)
                       .arg(list->sizeHintForColumn(0))
                       .arg(list->viewport()->width());
    }
    if (auto* tabs = qobject_cast<QTabBar*>(c)) {
        for (int i = 0; i < tabs->count(); ++i) {
            if (!tabs->isTabVisible(i))
                continue;
            const QRect r = tabs->tabRect(i);
            // QRect::right() is left plus width minus one: a tab at 250 that is 50 wide ends at
            // 299 and passes in a bar 300 wide. A negative left means the bar has scrolled the tab
            // off its start.
            if (r.right() > tabs->width() || r.left() < 0)
                out << QStringLiteral("%1: tab \"%2\" out of view").arg(name, tabs->tabText(i));
        }
    }

    // Clipped by a parent: sideways always counts, downwards only outside scroll areas.
    const QRect own(c->mapTo(window, QPoint(0, 0)), c->size());
    // Starts as the whole control and is cut down by every ancestor, all in window coordinates. A
    // control at 780 that is 100 wide ends at 879; a page ending at 799 leaves seen.right() at
    // 799, which is a sideways cut. A control wholly out of view leaves an empty rectangle, which
    // also reads as cut sideways, even in a scroll area, so walk() scrolls to the control first.
    QRect seen = own;
    for (QWidget* p = c->parentWidget(); p; p = p->parentWidget())
        seen &= QRect(p->mapTo(window, QPoint(0, 0)), p->size());
    const bool cutSideways = seen.left() > own.left() || seen.right() < own.right();
    const bool cutBelow = seen.bottom() < own.bottom() || seen.top() > own.top();
    if (cutSideways || (cutBelow && !insideScrollArea(c)))
        out << QStringLiteral("%1: lies outside its page (%2,%3 %4x%5, seen %6x%7)")
                   .arg(name)
                   .arg(own.x())
                   .arg(own.y())
                   .arg(own.width())
                   .arg(own.height())
                   .arg(seen.width())
                   .arg(seen.height());
    return out;
}

// With TARVELO_SCREENSHOTS set to a folder, every page is saved there as seen.
void shoot(QWidget* window, QWidget* page) {
    const QString folder = qEnvironmentVariable("TARVELO_SCREENSHOTS");
    if (folder.isEmpty())
        return;
    // The test sets this property before the walk, so the pictures of the two languages get
    // different names in the same folder. The folder has to exist, as save() does not create it.
    const QString lang = window->property("shotLanguage").toString();
    QString name = pathOf(page).replace(QLatin1Char('/'), QLatin1Char('-'));
    name.replace(QRegularExpression(QStringLiteral("[^A-Za-z0-9_-]")), QStringLiteral("_"));
    window->grab().save(QStringLiteral("%1/%2-%3.png").arg(folder, lang, name.left(120)));
}

// Walks the visible controls under root, turning every tab widget and notebook page by page.
void walk(QWidget* root, QWidget* window, QStringList& problems, QSet<QWidget*>& seen) {
    settle();
    // The page switchers directly under this root (not inside a nested one).
    QList<QStackedWidget*> stacks;
    for (QStackedWidget* s : root->findChildren<QStackedWidget*>()) {
        if (!s->isVisible())
            continue;
        // A switcher that sits inside another one is left to the recursive call for the page that
        // holds it. Turning it here as well would walk its pages twice.
        bool nested = false;
        for (QWidget* p = s->parentWidget(); p && p != root; p = p->parentWidget())
            if (qobject_cast<QStackedWidget*>(p))
                nested = true;
        if (!nested)
            stacks << s;
    }
    for (QWidget* c : root->findChildren<QWidget*>()) {
        // A control on a page not yet turned up is skipped without being marked, so it is still
        // checked once its page shows. The set is shared by all levels of the recursion, which
        // keeps a control found from the window from being reported again from its page.
        if (!c->isVisible() || seen.contains(c) || c->objectName().startsWith(QLatin1String("qt_")))
            continue;
        if (!(qobject_cast<QLabel*>(c) || qobject_cast<QAbstractButton*>(c) || qobject_cast<QGroupBox*>(c) ||
              qobject_cast<QLineEdit*>(c) || qobject_cast<QComboBox*>(c) || qobject_cast<QListWidget*>(c) ||
              qobject_cast<QTabBar*>(c)))
            continue;
        if (c->parentWidget() && qobject_cast<QTabBar*>(c->parentWidget()))
            continue; // the scroll buttons of a tab bar
        // The closing break makes this a single pass, and the inner loop stops at the nearest
        // scroll area. Positions are read in window coordinates, so the scrolling has to come
        // before problemsOf().
        for (QScrollArea* area = nullptr; !area;) {
            for (QWidget* p = c->parentWidget(); p && !area; p = p->parentWidget())
                area = qobject_cast<QScrollArea*>(p);
            if (area)
                area->ensureWidgetVisible(c, 0, 0);
            break;
        }
        seen.insert(c);
        problems << problemsOf(c, window);
    }
    for (QStackedWidget* s : stacks) {
        const int was = s->currentIndex();
        for (int i = 0; i < s->count(); ++i) {
            // The stack inside a QTabWidget is turned through the tab widget, so that the tab bar
            // and the page change together. A stack with any other parent is turned directly.
            auto* tabs = qobject_cast<QTabWidget*>(s->parentWidget());
            if (tabs && !tabs->isTabVisible(i))
                continue;
            if (tabs)
                tabs->setCurrentIndex(i);
            else
                s->setCurrentIndex(i);
            // Taken anew for each page, so growth is put down to the page that caused it: if the
            // second page widens the window from 1300 to 1400, the third is measured against 1400.
            // An outer page is named too when one of its inner pages causes the growth, because
            // its walk covers them.
            const QSize before = window->size();
            walk(s->widget(i), window, problems, seen);
            shoot(window, s->widget(i));
            if (window->size() != before)
                problems << QStringLiteral("%1: showing it makes the window %2x%3")
                                .arg(pathOf(s->widget(i)))
                                .arg(window->width())
                                .arg(window->height());
        }
        if (auto* tabs = qobject_cast<QTabWidget*>(s->parentWidget()))
            tabs->setCurrentIndex(was);
        else
            s->setCurrentIndex(was);
    }
}

} // namespace

class TestGuiWindowLayout : public QObject {
    Q_OBJECT

private slots:
    void everyCaptionShowsWhole_data() {
        QTest::addColumn<bool>("russian");
        QTest::addRow("English") << false;
        QTest::addRow("Russian") << true;
    }

    void everyCaptionShowsWhole() {
        QFETCH(bool, russian);
        MainWindowFixture f;
        std::unique_ptr<TForm7> w = f.firstStart();
        w->show();
        const QSize designed(1300, 800);
        w->resize(designed);
        // The language is chosen by clicking the window's own buttons, so the captions measured
        // are those a user gets after switching. The layouts must settle before the size is
        // compared.
        if (russian)
            w->SpeedButton156->click();
        else
            w->SpeedButton157->click();
        settle();
        QCOMPARE(w->size(), designed); // no page asks for more room than the window has
        w->setProperty("shotLanguage", russian ? "ru" : "en");

        QStringList problems;
        QSet<QWidget*> seen;
        walk(w.get(), w.get(), problems, seen);
        QVERIFY(seen.size() > 500); // the walk reached the pages
        // This comes before the check of the list because a failing QVERIFY2 leaves the function
        // at once. Widgets that want more than half the designed width, 650 pixels, are listed as
        // likely causes; the size comparison at the end still catches growth that none of them
        // explains.
        if (w->size() != designed) {
            // Name what asks for more room than the window has.
            for (QWidget* c : w->findChildren<QWidget*>())
                if (c->minimumSizeHint().width() > designed.width() / 2)
                    problems << QStringLiteral("%1 needs %2 wide").arg(pathOf(c)).arg(c->minimumSizeHint().width());
        }
        QVERIFY2(problems.isEmpty(), qPrintable(QString::number(problems.size()) + QStringLiteral(" problems:\n") +
                                                problems.join(QLatin1Char('\n'))));
        QCOMPARE(w->size(), designed); // no page made the window grow
    }
};

TARVELO_TEST_MAIN(TestGuiWindowLayout)
} // namespace gui_window_layout
#include "TestGuiWindowLayout.moc"
