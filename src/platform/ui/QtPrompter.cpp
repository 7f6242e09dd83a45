#include "platform/Prompter.h"

#include <QApplication>
#include <QMessageBox>

namespace {

// A disabled window waits on another window of the program (the main window under the SQL editor
// or the site window), which is the one in front; and a box shown by a window that gets disabled
// is disabled with it.
bool canOwnBoxes(const QWidget* w) {
    if (!w || !w->isVisible() || !w->isEnabled())
        return false;
    const Qt::WindowType type = w->windowType();
    return type == Qt::Window || type == Qt::Dialog || type == Qt::Tool;
}

// The asking window when it is shown and enabled; otherwise a shown window of the program, as the
// asking one may be hidden (the main window while the eBay window is open, a window still opening)
// or disabled; with none, the asking window itself.
QWidget* boxOwner(QObject* asking) {
    QWidget* window = qobject_cast<QWidget*>(asking);
    if (window)
        window = window->window();
    if (canOwnBoxes(window))
        return window;
    for (QWidget* w : {QApplication::activeModalWidget(), QApplication::activeWindow()})
        if (canOwnBoxes(w))
            return w;
    for (QWidget* w : QApplication::topLevelWidgets())
        if (canOwnBoxes(w))
            return w;
    return window;
}

} // namespace

Prompter::Answer QtPrompter::ask(const QString& text, Buttons buttons, Kind kind, const QString& title) {
    return askFor(nullptr, text, buttons, kind, title);
}

Prompter::Answer QtPrompter::askFor(QObject* window, const QString& text, Buttons buttons, Kind kind,
                                    const QString& title) {
    QMessageBox box(boxOwner(window));
    box.setWindowTitle(title.isEmpty() ? QApplication::applicationName() : title);
    box.setText(text);
    switch (kind) {
    case Kind::Information: box.setIcon(QMessageBox::Information); break;
    case Kind::Warning: box.setIcon(QMessageBox::Warning); break;
    case Kind::Error: box.setIcon(QMessageBox::Critical); break;
    case Kind::Question: box.setIcon(QMessageBox::Question); break;
    }
    switch (buttons) {
    case Buttons::Ok: box.setStandardButtons(QMessageBox::Ok); break;
    case Buttons::YesNo: box.setStandardButtons(QMessageBox::Yes | QMessageBox::No); break;
    case Buttons::YesNoCancel: box.setStandardButtons(QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel); break;
    case Buttons::OkCancel: box.setStandardButtons(QMessageBox::Ok | QMessageBox::Cancel); break;
    }
    switch (box.exec()) {
    case QMessageBox::Yes: return Answer::Yes;
    case QMessageBox::No: return Answer::No;
    case QMessageBox::Cancel: return Answer::Cancel;
    default: return buttons == Buttons::OkCancel && box.clickedButton() == nullptr ? Answer::Cancel : Answer::Ok;
    }
}
