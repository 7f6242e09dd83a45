#pragma once

#include <QAbstractButton>
#include <QButtonGroup>

#include <initializer_list>

// One set of radio buttons that exclude one another, declared with the page that holds it (and
// owned by it). Qt's automatic sets take every radio button under the same parent, nested boxes
// included: with a set inside the box of another, the chosen button of the inner set counts for
// the outer one, and a click on the outer set's chosen button unchecks it.
QButtonGroup* radioSet(QWidget* page, std::initializer_list<QAbstractButton*> buttons);

// Sets a button of a set as a settings file says, unchecking included: a file may say that no
// button of a set is on, which a click cannot give.
void setRadioChecked(QAbstractButton* b, bool on);
