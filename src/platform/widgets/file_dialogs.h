#pragma once

// Every file dialog of the program goes through here. A dialog opens in the
// folder the user last chose for the same purpose ("Lista export", "Képfájl"
// ...), at first in the user's documents folder, never in the program's
// working folder; the folder chosen is kept per purpose in the user's
// settings folder (Lumaro_folders.ini) for the next start too.
//
// Qt's own texts in the dialogs (buttons, "Look in", ...) come in Hungarian
// once installQtTranslations has run.

#include <QtCore/QString>
#include <QtWidgets/QFileDialog>

class QTranslator;
class QWidget;

namespace platform::ui {

// Loads Qt's Hungarian translations (qtbase_hu from the system's Qt
// translations folder) into the application and returns them (owned by the
// application); nullptr when they are not installed (Qt's texts stay
// English). Call once, after the application object exists.
QTranslator* installQtTranslations();

// The folder a dialog for `purpose` opens in: the one last chosen for it
// when it still exists, else the user's documents folder (the home folder
// when there is none).
QString startFolder(const QString& purpose);
// Keeps the folder of `path` (a file, or a folder itself when `isFolder`)
// as the purpose's last one.
void rememberFolder(const QString& purpose, const QString& path, bool isFolder = false);

// QFileDialog's static dialogs, starting in the purpose's folder and
// keeping the one chosen. `suggestedName` (a bare file name, or empty) is
// offered in the start folder. An empty result: cancelled.
QString openFileName(QWidget* parent, const QString& purpose, const QString& caption, const QString& filter,
                     QFileDialog::Options options = {});
QString saveFileName(QWidget* parent, const QString& purpose, const QString& caption, const QString& filter,
                     const QString& suggestedName = {}, QFileDialog::Options options = {},
                     QString* selectedFilter = nullptr);
QString existingDirectory(QWidget* parent, const QString& purpose, const QString& caption);

} // namespace platform::ui
