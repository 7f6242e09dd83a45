/*
 * Shows Qt's own modal dialogs for picking an existing file or a folder and returns the first
 * selected path, or an empty string when the dialog is not accepted.
 */
#include "platform/FileChooser.h"

#include <QFileDialog>

namespace {
// "IrFanView|*view*.exe" -> "IrFanView (*view*.exe)"; pairs separated by '|'.
QString toQtFilter(const QString& filter) {
    const QStringList parts = filter.split(QLatin1Char('|'));
    QStringList out;
    // Parts are taken in pairs, so a description left at the end without its pattern is dropped:
    // "A|*.a;*.b|C" gives "A (*.a *.b)", because Qt separates the patterns of one filter by
    // blanks, not semicolons.
    for (int i = 0; i + 1 < parts.size(); i += 2)
        out << parts[i] + QStringLiteral(" (") + QString(parts[i + 1]).replace(QLatin1Char(';'), QLatin1Char(' ')) +
                   QLatin1Char(')');
    return out.join(QStringLiteral(";;"));
}
} // namespace

QString QtFileChooser::openFile(QWidget* parent, const QString& startFolder, const QString& filter) {
    QFileDialog dialog(parent, QString(), startFolder, toQtFilter(filter));
    dialog.setOption(QFileDialog::DontUseNativeDialog, true);
    dialog.setFileMode(QFileDialog::ExistingFile);
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return {};
    return dialog.selectedFiles().first();
}

QString QtFileChooser::chooseFolder(QWidget* parent, const QString& title, const QString& startFolder) {
    QFileDialog dialog(parent, title, startFolder);
    dialog.setOption(QFileDialog::DontUseNativeDialog, true);
    dialog.setFileMode(QFileDialog::Directory);
    dialog.setOption(QFileDialog::ShowDirsOnly, true);
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return {};
    return dialog.selectedFiles().first();
}
