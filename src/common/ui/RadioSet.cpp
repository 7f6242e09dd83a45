/*
 * Groups radio buttons and sets them from stored values, including the all-off state that
 * exclusivity refuses.
 */
#include "common/ui/RadioSet.h"

QButtonGroup* radioSet(QWidget* page, std::initializer_list<QAbstractButton*> buttons) {
    auto* set = new QButtonGroup(page);
    set->setExclusive(true);
    for (QAbstractButton* b : buttons)
        set->addButton(b);
    return set;
}

void setRadioChecked(QAbstractButton* b, bool on) {
    QButtonGroup* set = b->group();
    if (on || !(set ? set->exclusive() : b->autoExclusive())) {
        b->setChecked(on);
        return;
    }
    // The checked button of an exclusive group ignores setChecked(false), so exclusivity is lifted
    // for that one call.
    if (set) {
        set->setExclusive(false);
        b->setChecked(false);
        set->setExclusive(true);
        return;
    }
    b->setAutoExclusive(false);
    b->setChecked(false);
    b->setAutoExclusive(true);
}
