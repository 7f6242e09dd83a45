/*
 * Builds the panel of a check-list in two ways; no signal is connected here, so the buttons do
 * nothing until the caller connects them. make() creates the list and buttons and returns pointers
 * to them, while arrange() takes existing ones and gives the buttons short captions and hints.
 * Both share the coloured strips and the outer column. Adding a widget to a strip's layout moves
 * it under that strip, so the parent given at creation is only its first.
 */
#include "common/ui/SelectionListPanel.h"

#include "common/ui/PageLayout.h"

#include <QFrame>
#include <QRadioButton>
#include <QStyle>

using namespace PageLayout;

namespace {
QToolButton* toolButton(QWidget* parent, const char* name, QStyle::StandardPixmap icon, const QString& text,
                        const QString& hint = {}) {
    auto* b = make<QToolButton>(parent, name, text);
    b->setIcon(parent->style()->standardIcon(icon));
    b->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    b->setAutoRaise(true);
    if (!hint.isEmpty())
        b->setToolTip(hint);
    return b;
}

QFrame* strip(const QString& color) {
    auto* f = new QFrame;
    // A plain QFrame leaves its background unpainted, so without this the strip's colour would not
    // show.
    f->setAutoFillBackground(true);
    QPalette p = f->palette();
    p.setColor(QPalette::Window, QColor(color));
    // The text is fixed to black together with the light background: under a dark theme the
    // inherited text colour could be light as well and hard to read.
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
} // namespace

SelectionListPanel SelectionListPanel::make(QWidget* parent, const Names& names,
                                            std::initializer_list<QWidget*> switches) {
    SelectionListPanel p;
    p.panel = new QWidget(parent);
    p.loader = toolButton(p.panel, names.loader, QStyle::SP_BrowserReload, QStringLiteral("Load"));
    p.toggle = toolButton(p.panel, names.toggle, QStyle::SP_DialogApplyButton, QStringLiteral("Tick all"));
    // Without a name the button is not created and p.dump stays nullptr, which users of the result
    // have to test for.
    if (names.dump)
        p.dump = toolButton(p.panel, names.dump, QStyle::SP_FileIcon, QStringLiteral("To CSV"));
    p.save = toolButton(p.panel, names.save, QStyle::SP_DialogSaveButton, QStringLiteral("Save default"),
                        QStringLiteral("Save the selected positions in the list as an example of the default"));
    p.restore = toolButton(p.panel, names.restore, QStyle::SP_DialogOpenButton, QStringLiteral("Open default"),
                           QStringLiteral("open the default sample for a selected list"));
    p.list = PageLayout::make<QListWidget>(p.panel, names.list);
    // From here on a new item goes to its sorted place, so a row number does not stay tied to one
    // item.
    p.list->setSortingEnabled(true);
    p.list->setMinimumHeight(160);

    // Upper strip (sky blue): loader, toggle and the dump button at the right edge; the list's
    // switches on a line of their own so long captions never push the buttons off the page.
    QFrame* top = strip(QStringLiteral("#a6caf0"));
    auto* topBox = new QVBoxLayout(top);
    topBox->setContentsMargins(4, 2, 4, 2);
    topBox->setSpacing(0);
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(p.loader);
    buttons->addWidget(p.toggle);
    buttons->addStretch(1);
    if (p.dump)
        buttons->addWidget(p.dump);
    topBox->addLayout(buttons);
    // A check box per line, radio buttons together on one line.
    QHBoxLayout* radios = nullptr;
    // The radio line stands where the first radio button came: check box A, radio B, check box C,
    // radio D give the lines A, then B with D, then C.
    for (QWidget* s : switches) {
        if (qobject_cast<QRadioButton*>(s)) {
            if (!radios) {
                radios = new QHBoxLayout;
                topBox->addLayout(radios);
            }
            radios->addWidget(s);
        } else {
            topBox->addWidget(s);
        }
    }
    // The stretch waits until the loop is over, since radio buttons added after it would be pushed
    // to the right.
    if (radios)
        radios->addStretch(1);

    QFrame* bottom = defaultsStrip(p.save, p.restore);
    QVBoxLayout* box = stack(p.panel, 0);
    box->addWidget(top);
    box->addWidget(p.list, 1);
    box->addWidget(bottom);
    return p;
}

// Of the single widgets only dump and note may be nullptr; the list and the other four buttons are
// used unchecked. The returned panel has no parent, so the caller has to place it where something
// owns it.
QWidget* SelectionListPanel::arrange(QListWidget* list, QToolButton* loader, QToolButton* toggle, QToolButton* dump,
                                     QToolButton* save, QToolButton* restore, std::initializer_list<QWidget*> switches,
                                     QLabel* note) {
    list->setSortingEnabled(true); // the loaders switch it off where a tree order must stay
    loader->setText(QStringLiteral("Load"));
    loader->setToolTip(QStringLiteral("Load the list from the catalogue"));
    toggle->setText(QStringLiteral("All"));
    toggle->setToolTip(QStringLiteral("Tick or untick all items"));
    save->setText(QStringLiteral("Save"));
    save->setToolTip(QStringLiteral("Save the selected positions in the list as an example of the default"));
    restore->setText(QStringLiteral("Restore"));
    restore->setToolTip(QStringLiteral("open the default sample for a selected list"));

    QFrame* top = strip(QStringLiteral("#a6caf0"));
    auto* topRow = new QHBoxLayout(top);
    topRow->setContentsMargins(4, 2, 4, 2);
    topRow->addWidget(loader);
    topRow->addWidget(toggle);
    for (QWidget* s : switches)
        topRow->addWidget(s);
    topRow->addStretch(1);
    // Added after the stretch, so the button sits at the right edge as in make().
    if (dump) {
        dump->setText(QStringLiteral("CSV"));
        dump->setToolTip(QStringLiteral("Show the list as a CSV file"));
        topRow->addWidget(dump);
    }

    auto* panel = new QWidget;
    QVBoxLayout* box = stack(panel, 2);
    box->addWidget(top);
    if (note)
        box->addWidget(note);
    box->addWidget(list, 1);
    box->addWidget(defaultsStrip(save, restore));
    return panel;
}
