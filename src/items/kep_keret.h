#pragma once

// What the category and the item picture dialogs share: the bar of the
// load, save and clear actions with "Kerethez igazítás", the frame showing
// the picture, the file choices, and reading a picture file for storing.

#include <functional>
#include <optional>

#include <QtCore/QByteArray>
#include <QtCore/QString>

#include "data/ini_funct_images.h"

class QAction;
class QCheckBox;
class QDialog;
class QLabel;
class QScrollArea;
class QVBoxLayout;

namespace platform::db {
class Connection;
}

namespace items {

struct KepKeret {
    QCheckBox* KerethezIgazitas = nullptr;
    QScrollArea* KepPanel = nullptr;
    QLabel* Kep = nullptr;
};

// Builds the bar and the frame into `root` of `owner`. The actions ask
// `betoltendo` / `mentendo` for the file (given the file dialogs here;
// empty: cancelled) and call `betolt` / `ment` with it; `torles` calls
// `torol`; toggling the fit box calls `ujraMutat`. Each runs inside the
// action boundary.
KepKeret buildKepKeret(QDialog* owner, QVBoxLayout* root, QAction* betoltes, QAction* mentes, QAction* torles,
                       std::function<QString()>& betoltendo, std::function<QString()>& mentendo,
                       std::function<void(const QString&)> betolt, std::function<void(const QString&)> ment,
                       std::function<void()> torol, std::function<void()> ujraMutat);

// Shows the JPEG in the frame (nothing for none): stretched with the fit
// box, otherwise at its own size, centred where it is smaller.
void mutatKep(const KepKeret& k, const QByteArray& jpeg);

// Reads the picture file for storing under the firm's settings. Nothing
// (after "Túl nagy fájl hiba...") when it stays over the limit; throws
// EJpegError when it is no JPEG.
std::optional<IniFunct::LoadedPicture> kepfajlBeolvasas(const QString& path, platform::db::Connection& conn);

// Writes the picture's bytes unchanged into `path`.
void kepfajlIras(const QString& path, const QByteArray& bytes);

} // namespace items
