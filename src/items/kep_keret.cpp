/*
 * Builds the picture part of a dialog and moves picture bytes between files, the screen and the
 * caller. `buildKepKeret` wires the three actions: each click asks a chooser for a path and hands
 * a non-empty one to the caller's callback. Those callbacks can then use `kepfajlBeolvasas` and
 * `kepfajlIras` for the file and `mutatKep` for the display. Nothing is kept here between calls;
 * the picture's bytes belong to the caller, which is why toggling the fit box asks the caller to
 * show them again.
 */
#include "items/kep_keret.h"

#include <QtCore/QFile>
#include <QtCore/QFileInfo>
#include <QtGui/QAction>
#include <QtGui/QPixmap>
#include <QtWidgets/QCheckBox>
#include <QtWidgets/QDialog>
#include <QtWidgets/QFileDialog>
#include <QtWidgets/QLabel>
#include <QtWidgets/QScrollArea>
#include <QtWidgets/QToolBar>
#include <QtWidgets/QVBoxLayout>

#include "platform/core/user_error.h"
#include "platform/ui/action_boundary.h"
#include "platform/ui/dialog_service.h"
#include "platform/widgets/file_dialogs.h"

using platform::ui::guarded;

namespace items {

// The two choosers are captured by reference, so the caller's variables must live as long as the
// actions can be triggered. The other callbacks are copied.
KepKeret buildKepKeret(QDialog* owner, QVBoxLayout* root, QAction* betoltes, QAction* mentes, QAction* torles,
                       std::function<QString()>& betoltendo, std::function<QString()>& mentendo,
                       std::function<void(const QString&)> betolt, std::function<void(const QString&)> ment,
                       std::function<void()> torol, std::function<void()> ujraMutat)
{
    KepKeret k;
    auto* picBar = new QToolBar(owner);
    picBar->setToolButtonStyle(Qt::ToolButtonTextOnly);
    picBar->addAction(betoltes);
    picBar->addAction(mentes);
    picBar->addAction(torles);
    k.KerethezIgazitas = new QCheckBox(QStringLiteral("Kerethez igazítás"), owner);
    k.KerethezIgazitas->setObjectName(QStringLiteral("KerethezIgazitas"));
    picBar->addWidget(k.KerethezIgazitas);
    root->addWidget(picBar);
    k.KepPanel = new QScrollArea(owner);
    k.KepPanel->setObjectName(QStringLiteral("KepPanel"));
    k.KepPanel->setAlignment(Qt::AlignCenter);
    k.Kep = new QLabel(k.KepPanel);
    k.Kep->setObjectName(QStringLiteral("Kep"));
    k.KepPanel->setWidget(k.Kep);
    k.KepPanel->setMinimumSize(300, 220);
    root->addWidget(k.KepPanel, 1);

    // Replaces whatever the caller had in the variable, so a chooser of one's own has to be put in
    // after this function returns.
    betoltendo = [owner] {
        return platform::ui::openFileName(owner, QStringLiteral("Képfájl"), QStringLiteral("Képfájl betöltés"),
                                          QStringLiteral("JPEG (*.jpg)"));
    };
    mentendo = [owner] {
        QString path = platform::ui::saveFileName(owner, QStringLiteral("Képfájl"), QStringLiteral("Képfájl mentés"),
                                                  QStringLiteral("JPEG (*.jpg)"));
        // "kep" becomes "kep.JPG", while "kep.png" keeps its suffix. The empty path of a cancelled
        // dialog must stay empty, or it would turn into ".JPG" and be saved to.
        if (!path.isEmpty() && QFileInfo(path).suffix().isEmpty()) path += QStringLiteral(".JPG");
        return path;
    };
    // The choosers are read at each click: tests put their own in place.
    QObject::connect(betoltes, &QAction::triggered, owner, guarded([&betoltendo, betolt] {
                         // An unset chooser counts as a cancelled one instead of throwing when
                         // called.
                         const QString path = betoltendo ? betoltendo() : QString();
                         if (!path.isEmpty()) betolt(path);
                     }));
    QObject::connect(mentes, &QAction::triggered, owner, guarded([&mentendo, ment] {
                         const QString path = mentendo ? mentendo() : QString();
                         if (!path.isEmpty()) ment(path);
                     }));
    QObject::connect(torles, &QAction::triggered, owner, guarded([torol] { torol(); }));
    QObject::connect(k.KerethezIgazitas, &QCheckBox::toggled, owner, [ujraMutat] { ujraMutat(); });
    return k;
}

void mutatKep(const KepKeret& k, const QByteArray& jpeg)
{
    QPixmap pix;
    if (!jpeg.isEmpty()) pix.loadFromData(jpeg);
    // No bytes and bytes that cannot be decoded both end here. Shrinking the label to nothing also
    // removes the scroll bars an earlier large picture needed.
    if (pix.isNull()) {
        k.Kep->clear();
        k.Kep->resize(0, 0);
        return;
    }
    // With the fit box the label takes the size of the frame and the picture is stretched to it,
    // without keeping its proportions.
    if (k.KerethezIgazitas->isChecked()) {
        k.KepPanel->setWidgetResizable(true);
        k.Kep->setScaledContents(true);
    } else {
        k.KepPanel->setWidgetResizable(false);
        k.Kep->setScaledContents(false);
        // The frame no longer sizes the label, so it gets the picture's own size: 800x600 in a
        // 300x220 frame is scrolled.
        k.Kep->resize(pix.size());
    }
    k.Kep->setPixmap(pix);
}

std::optional<IniFunct::LoadedPicture> kepfajlBeolvasas(const QString& path, platform::db::Connection& conn)
{
    QFile in(path);
    // A file that cannot be opened is reported with the same exception as one that is no JPEG.
    if (!in.open(QIODevice::ReadOnly)) throw IniFunct::EJpegError(path);
    IniFunct::LoadedPicture loaded = IniFunct::PreparePicture(in.readAll(), IniFunct::ReadPictureSettings(conn), path);
    // The user has been told by the time nullopt is returned, so the caller only has to stop.
    if (!loaded.accepted) {
        platform::ui::showMessage(
            QStringLiteral("A betöltendő fájl mérete nagyobb a beállítások oldalon megadott maximális fájlméretnél!"),
            QStringLiteral("Túl nagy fájl hiba..."));
        return std::nullopt;
    }
    return loaded;
}

void kepfajlIras(const QString& path, const QByteArray& bytes)
{
    QFile out(path);
    // Truncating keeps the tail of a longer old file from staying behind the new bytes.
    if (!out.open(QIODevice::WriteOnly | QIODevice::Truncate))
        throw platform::UserError(QStringLiteral("A fájl nem írható: ") + path);
    out.write(bytes);
}

} // namespace items
