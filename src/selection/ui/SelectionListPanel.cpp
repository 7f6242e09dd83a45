/*
 * Builds the widget block around a selection list: upper strip, list and lower strip. forList()
 * looks up the component names in the list table and named() takes them from the caller; both
 * return a SelectionListPanel with pointers to the parts. make() builds the full form directly,
 * while arrange() dresses widgets that already exist and serves the compact form and a list with a
 * note. The widgets are first created under the panel and change parent as the layouts take them
 * in. No clicks are connected here.
 */
#include "selection/ui/SelectionListPanel.h"

#include "common/ui/PageLayout.h"
#include "common/ui/RadioSet.h"
#include "selection/SelectionListTable.h"

#include <QFrame>
#include <QRadioButton>
#include <QStyle>

#include <stdexcept>

using namespace PageLayout;

namespace {
// The list tools are picture buttons; their tool tips say what they do (the loader, toggle and
// dump tips follow the window language, the save and restore hints are the designed ones).
void pictureButton(QToolButton* b, QStyle::StandardPixmap icon, const QString& hint) {
    b->setText(QString());
    b->setIcon(b->style()->standardIcon(icon));
    b->setToolButtonStyle(Qt::ToolButtonIconOnly);
    b->setAutoRaise(true);
    b->setToolTip(hint);
}

const QString LoaderHint = QStringLiteral("Load the list from the catalogue");
const QString ToggleHint = QStringLiteral("Tick or untick all items");
const QString DumpHint = QStringLiteral("Show the list as a CSV file");
// This text and the next are repeated in SelectionWiring::connectAll(), which sets them on the
// buttons again, so a change has to be made in both places.
const QString SaveHint = QStringLiteral("Save the selected positions in the list as an example of the default");
const QString RestoreHint = QStringLiteral("open the default sample for a selected list");

QToolButton* toolButton(QWidget* parent, const char* name, QStyle::StandardPixmap icon, const QString& hint) {
    auto* b = make<QToolButton>(parent, name);
    pictureButton(b, icon, hint);
    return b;
}

QFrame* strip(const QString& color) {
    auto* f = new QFrame;
    // A child widget does not paint its own background unless this is set, so the strip colour
    // would not show.
    f->setAutoFillBackground(true);
    QPalette p = f->palette();
    p.setColor(QPalette::Window, QColor(color));
    // Text is fixed to black because the strip colour is fixed too: a dark desktop theme could
    // otherwise put light text on a light strip.
    p.setColor(QPalette::WindowText, Qt::black);
    p.setColor(QPalette::ButtonText, Qt::black);
    f->setPalette(p);
    return f;
}

// Lower strip (money green): save and restore of the default selection.
QFrame* defaultsStrip(QToolButton* save, QToolButton* restore) {
    QFrame* bottom = strip(QStringLiteral("#c0dcc0"));
    auto* bottomRow = new QHBoxLayout(bottom);
    bottomRow->setContentsMargins(4, 2, 4, 2);
    bottomRow->addWidget(save);
    bottomRow->addWidget(restore);
    bottomRow->addStretch(1);
    return bottom;
}

QVBoxLayout* stack(QWidget* panel, int spacing) {
    auto* box = new QVBoxLayout(panel);
    box->setContentsMargins(0, 0, 0, 0);
    box->setSpacing(spacing);
    return box;
}
// Upper strip (sky blue): loader, toggle and the dump button at the right edge; the list's
// switches below them, a check box a line (its caption wraps in a narrow column), the radio
// buttons together on one line, one set of their own.
QFrame* topStrip(QToolButton* loader, QToolButton* toggle, QToolButton* dump,
                 std::initializer_list<QWidget*> switches) {
    QFrame* top = strip(QStringLiteral("#a6caf0"));
    auto* topBox = new QVBoxLayout(top);
    topBox->setContentsMargins(4, 2, 4, 2);
    topBox->setSpacing(0);
    // This row belongs to no widget yet; the addLayout() call below makes its buttons children of
    // the strip.
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(loader);
    buttons->addWidget(toggle);
    buttons->addStretch(1);
    if (dump)
        buttons->addWidget(dump);
    topBox->addLayout(buttons);
    // Both stay null until the first radio button turns up, so a list without radio buttons gets
    // no empty row. For the switches radio, check box, radio, the row is added at the first radio,
    // the check box goes below it, and the second radio joins the first on the row.
    QHBoxLayout* radios = nullptr;
    QButtonGroup* set = nullptr;
    for (QWidget* s : switches) {
        if (auto* radio = qobject_cast<QRadioButton*>(s)) {
            if (!radios) {
                radios = new QHBoxLayout;
                topBox->addLayout(radios);
                set = radioSet(top, {});
            }
            radios->addWidget(s);
            set->addButton(radio);
        } else {
            topBox->addWidget(s);
        }
    }
    if (radios)
        radios->addStretch(1);
    return top;
}
} // namespace

SelectionListPanel SelectionListPanel::make(QWidget* parent, const Names& names,
                                            std::initializer_list<QWidget*> switches) {
    SelectionListPanel p;
    p.panel = new QWidget(parent);
    p.loader = toolButton(p.panel, names.loader, QStyle::SP_BrowserReload, LoaderHint);
    p.toggle = toolButton(p.panel, names.toggle, QStyle::SP_DialogApplyButton, ToggleHint);
    if (names.dump)
        p.dump = toolButton(p.panel, names.dump, QStyle::SP_FileIcon, DumpHint);
    p.save = toolButton(p.panel, names.save, QStyle::SP_DialogSaveButton, SaveHint);
    p.restore = toolButton(p.panel, names.restore, QStyle::SP_DialogOpenButton, RestoreHint);
    p.list = PageLayout::make<QListWidget>(p.panel, names.list);
    // This holds until SelectionList::prepare() runs on the list, which turns the widget's sorting
    // off and orders the items itself.
    p.list->setSortingEnabled(true);
    p.list->setMinimumHeight(160);

    QFrame* top = topStrip(p.loader, p.toggle, p.dump, switches);
    QFrame* bottom = defaultsStrip(p.save, p.restore);
    QVBoxLayout* box = stack(p.panel, 0);
    box->addWidget(top);
    box->addWidget(p.list, 1);
    box->addWidget(bottom);
    return p;
}

// Returns a panel without a parent, which the caller must put into a layout or under a widget. The
// buttons and the list must already exist; dump and note may be null, and their places are then
// left out.
QWidget* SelectionListPanel::arrange(QListWidget* list, QToolButton* loader, QToolButton* toggle, QToolButton* dump,
                                     QToolButton* save, QToolButton* restore, std::initializer_list<QWidget*> switches,
                                     QLabel* note) {
    list->setSortingEnabled(true); // the loaders switch it off where a tree order must stay
    // The same picture buttons as the panels of make(): one look for every list.
    pictureButton(loader, QStyle::SP_BrowserReload, LoaderHint);
    pictureButton(toggle, QStyle::SP_DialogApplyButton, ToggleHint);
    pictureButton(save, QStyle::SP_DialogSaveButton, SaveHint);
    pictureButton(restore, QStyle::SP_DialogOpenButton, RestoreHint);

    if (dump)
        pictureButton(dump, QStyle::SP_FileIcon, DumpHint);
    QFrame* top = topStrip(loader, toggle, dump, switches);

    auto* panel = new QWidget;
    QVBoxLayout* box = stack(panel, 2);
    box->addWidget(top);
    if (note)
        box->addWidget(note);
    box->addWidget(list, 1);
    box->addWidget(defaultsStrip(save, restore));
    return panel;
}

SelectionListPanel SelectionListPanel::forList(QWidget* parent, const char* listName,
                                               std::initializer_list<QWidget*> switches, Form form, QLabel* note) {
    const SelectionListInfo* row = SelectionListTable::find(listName);
    // An unknown name stops the construction here, before a widget is created, so nothing has to
    // be cleaned up.
    if (!row)
        throw std::logic_error(std::string("no selection list named ") + listName);
    // make() has no place for a note, so a full panel with one takes the longer way through
    // arrange() and gets its minimum height at the end.
    if (form == Form::Full && !note)
        return make(parent, {row->list, row->loader, row->toggle, row->dump, row->save, row->restore}, switches);
    SelectionListPanel p;
    p.panel = new QWidget(parent);
    p.loader = PageLayout::make<QToolButton>(p.panel, row->loader);
    p.toggle = PageLayout::make<QToolButton>(p.panel, row->toggle);
    if (row->dump)
        p.dump = PageLayout::make<QToolButton>(p.panel, row->dump);
    p.save = PageLayout::make<QToolButton>(p.panel, row->save);
    p.restore = PageLayout::make<QToolButton>(p.panel, row->restore);
    p.list = PageLayout::make<QListWidget>(p.panel, row->list);
    QWidget* inner = arrange(p.list, p.loader, p.toggle, p.dump, p.save, p.restore, switches, note);
    auto* box = stack(p.panel, 0);
    box->addWidget(inner);
    if (form == Form::Full)
        p.list->setMinimumHeight(160);
    return p;
}

SelectionListPanel SelectionListPanel::named(QWidget* parent, const char* listName, const char* loader,
                                             const char* toggle, const char* save, const char* restore,
                                             std::initializer_list<QWidget*> switches) {
    // The values fill Names by position and all are const char*, so a swapped pair would still
    // compile. The null in fourth place is the dump name: make() then creates no dump button and
    // the panel's dump stays null.
    return make(parent, {listName, loader, toggle, nullptr, save, restore}, switches);
}
