/*
 * Starts Qt, builds the application around its services, centres the main form on the primary
 * screen if there is one, and returns the event loop's result as exit code.
 */
#include "main/ui/Application.h"
#include "main/ui/TForm7.h"
#include "platform/FileChooser.h"
#include "platform/Opener.h"
#include "platform/Prompter.h"

#include <QApplication>
#include <QScreen>

int main(int argc, char* argv[]) {
    QApplication qtApp(argc, argv);
    QApplication::setApplicationName(QStringLiteral("TARVELO"));
    // Declared before app, so they are destroyed after it.
    QtPrompter prompter;
    DesktopOpener opener;
    QtFileChooser fileChooser;
    Application app(Services{prompter, opener, fileChooser});
    // A dialog-style main window, centred on the desktop.
    if (const QScreen* screen = QGuiApplication::primaryScreen())
        app.Form7().move(screen->availableGeometry().center() - app.Form7().rect().center());
    app.Form7().show();
    return qtApp.exec();
}
