/*
 * Carries a count's posting from the question to the closing message. konyvelesMegerositese only
 * reads and asks, and leltarKonyvelesFuttatas follows a Yes: it collects the surplus prices, runs
 * konyvel with a stop check and a progress callback, then reports the result or offers the
 * deletion. The window and the running posting talk through the pointers in
 * LeltarKonyvelesFelulet, which are used without a check and must stay valid until the call
 * returns.
 */
#include "planning/stocktaking/window/leltar_konyveles_futtatas.h"

#include <QtCore/QHash>
#include <QtGui/QAction>
#include <QtWidgets/QApplication>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QProgressBar>

#include "planning/stocktaking/leltar_service.h"
#include "planning/stocktaking/window/leltar_raktar_valasztas.h"
#include "planning/stocktaking/window/vakleltar_kezeles_tobblet_dialog_form.h"
#include "platform/ui/dialog_service.h"

using platform::Decimal;

namespace planning::stocktaking {

bool konyvelesMegerositese(TDM& dm, const LeltarKonyvelesBeallitas& b, bool ertekLathato, const QString& kerdes)
{
    // Read outside any transaction, before the question: nothing is written yet.
    const LeltarKonyvelesOsszegzes o = leltarKonyvelesOsszegzes(LeltarKonyveles(dm).sorok(b));
    // Writing off uncounted stock is not the safe choice: No is the default then.
    const platform::ui::DialogButton alap = o.szamolatlan > 0 ? platform::ui::DialogButton::No : platform::ui::DialogButton::Yes;
    // With 3 uncounted items the preselected answer is No, with none it is Yes.
    return platform::ui::askQuestion(leltarKonyvelesKerdes(o, ertekLathato, kerdes), QStringLiteral("Leltár könyvelés."),
                                     platform::ui::DialogButtons(platform::ui::DialogButton::Yes) | platform::ui::DialogButton::No,
                                     alap)
           == platform::ui::DialogButton::Yes;
}

void leltarKonyvelesFuttatas(TDM& dm, platform::db::Connection& conn, const LeltarKonyvelesBeallitas& b,
                             const LeltarKonyvelesFelulet& f)
{
    LeltarKonyveles k(dm);
    QHash<int, Decimal> arak;
    for (const TobbletArKerdes& kerdes : k.arKerdesek(b, k.sorok(b))) {
        const std::optional<Decimal> ar = TVakleltar_kezeles_tobblet_dialogForm::instance(dm).kerdez(kerdes);
        // A price refused here ends the run before a flag or button has changed, so nothing has to
        // be restored.
        if (!ar) {
            platform::ui::showMessage(QStringLiteral("A könyvelési folyamat megszakítva."),
                                      QStringLiteral("Felhasználói megszakítás"));
            return;
        }
        arak.insert(kerdes.tetelKod, *ar);
    }

    *f.megszakitasJel = false;
    *f.fut = true;
    f.megszakitas->setEnabled(true);
    // The stop check below handles window events while rows are posted, so an enabled button could
    // start a second posting inside the first.
    f.konyveles->setEnabled(false);
    f.raktar->setEnabled(false);
    const LeltarKonyvelesEredmeny e = k.konyvel(
        b, arak,
        [&f] {
            // "Megszakítás" may be pressed between rows.
            QApplication::processEvents(QEventLoop::ExcludeSocketNotifiers);
            // Read after the events, so a press handled just now already counts at this check.
            return *f.megszakitasJel;
        },
        [&f](const QString& fejlec, int n, int max) {
            f.progress->setFormat(fejlec + QStringLiteral(" %p%"));
            // The maximum goes first, because QProgressBar ignores a value outside its range.
            f.progress->setMaximum(max);
            f.progress->setValue(n);
        });
    *f.fut = false;
    f.megszakitas->setEnabled(false);
    f.konyveles->setEnabled(true);
    // A user bound to one warehouse keeps the box locked after the posting too.
    f.raktar->setEnabled(!leltarRaktarKotott(conn));
    f.progress->reset();
    const LeltarAblakJellemzok& j = leltarAblakJellemzok(b.ablak);
    // Ures counts as finished just like Kesz; after another outcome only the message is shown,
    // without the offer to delete.
    const bool kesz = e.allapot == LeltarKonyvelesEredmeny::Allapot::Kesz || e.allapot == LeltarKonyvelesEredmeny::Allapot::Ures;
    if (!kesz || !j.torlesAVegen) {
        platform::ui::showMessage(e.uzenet, e.cim);
    } else if (platform::ui::confirm(QStringLiteral("A könyvelési folyamat rendben lezárult? A kijelölt raktár teljes leltára "
                                                    "törlésre kerüljön?"),
                                     QStringLiteral("Leltár törlés."))) {
        // Only the rows the posting saw: rows typed meanwhile stay.
        try {
            LeltarService(dm).torles(b.raktarKod, LeltarFajta(j.leltarFajta), f.menuPont, e.utolsoLeltarKod);
            platform::ui::showMessage(QStringLiteral("A leltár törölve."), QStringLiteral("A könyvelési folyamat kész."));
        } catch (const LeltarJogHiba& err) {
            // Only the missing right is handled here; other exceptions go on to the caller.
            platform::ui::showMessage(QString::fromUtf8(err.what()));
        }
    }
}

} // namespace planning::stocktaking
