#pragma once

#include <QString>
#include <QWidget>

// The text a settings binder keeps for a line edit or a combo box, for the main and the eBay
// window alike. `binder` opens the warnings ("settings", "eBay settings").
namespace ControlText {

// A combo box takes the stored text as its chosen item when one holds it; an editable one also
// shows the text itself, so a text no item holds (yet) is kept.
void set(QWidget* w, const QString& value, const char* binder);
QString of(const QWidget* w, const char* binder);

void warnKind(const char* binder, const char* name);

// w as a T; a control of another kind is told and gives nullptr.
template <class T> T* as(QWidget* w, const char* name, const char* binder) {
    T* t = qobject_cast<T*>(w);
    if (w && !t)
        warnKind(binder, name);
    return t;
}

} // namespace ControlText
