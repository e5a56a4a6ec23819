#include "documents/registers/rules/sztorno_javitas.h"

#include <QtCore/QCoreApplication>
#include <QtCore/QScopeGuard>
#include <QtGui/QAction>

#include "data/dm_connection.h"
#include "data/dm_storno_tx.h"
#include "data/document_kinds.h"
#include "data/ini_funct_print.h"
#include "data/ini_funct_settings.h"
#include "data/storno_service.h"
#include "documents/registers/rules/bizonylat_masolas.h"
#include "documents/registers/rules/kivalasztott_bizonylat.h"
#include "platform/core/one_of.h"
#include "platform/ui/action_boundary.h"
#include "platform/ui/dialog_service.h"

namespace documents::registers {

using platform::ui::DialogButton;

namespace {

const QString kSztornoNemEngedelyezett = QStringLiteral("Sztornózás nem engedélyezett!");
const QString kKeszpenzesNap = QStringLiteral("Készpénzes számla nem sztornózható csak a tárgynapon!");

// The document being fixed, from the fix's start until its copy is built.
int s_javitandoKod = 0;

// The window's storno action, when the operation runs in the window.
QAction* sztornoAkcio(const FoBizonylatKornyezet& env)
{
    return env.parent ? env.parent->findChild<QAction*>(QStringLiteral("BizonylatSztorno")) : nullptr;
}

namespace Fajta = ::kinds::Fajta;
using ::kinds::KindTrait;
using ::platform::oneOf;

bool igen(const QString& kerdes, const QString& cim)
{
    return platform::ui::askQuestion(kerdes, cim) == DialogButton::Yes;
}

} // namespace

int JavitandoBizonylatKod()
{
    return s_javitandoKod;
}

void BizonylatSztorno(FoBizonylatKornyezet& env)
{
    if (!env.dm || env.kod == 0) return;
    TDM& dm = *env.dm;
    // Off while it runs; a refusal leaves it off until the selection
    // moves and the window's row enabling runs again.
    QAction* akcio = sztornoAkcio(env);
    if (akcio) akcio->setEnabled(false);

    bool vegigfutott = false;
    platform::ui::runAction([&] {
        const KivalasztottBizonylat b = kivalasztottBizonylat(env);
        const auto elutasit = [](const QString& szoveg) { platform::ui::showMessage(szoveg, kSztornoNemEngedelyezett); };
        // A superuser goes on after the message.
        if (env.Fajta == Fajta::Szamla && korabbiKeszpenzes(dm, b)) {
            elutasit(kKeszpenzesNap);
            if (IniFunct::MainTable.UserSuperuser == 0) return;
        }
        if (b.sztornozo_bizonylat_kod != 0) return elutasit(QStringLiteral("Sztornózott bizonylat nem sztornózható ismét!"));
        // Credit and correcting invoices stay; their invoice can be cancelled.
        if (has(b.forras_bizonylat_fajta, KindTrait::Invoice) && b.forras_bizonylat_kod != 0)
            return elutasit(QStringLiteral("Helyesbítő számla nem sztornózható!"));
        if (b.forras_bizonylat_fajta >= Fajta::Komissio && b.bizonylat_fajta < Fajta::Komissio && env.Fajta >= Fajta::Komissio)
            return elutasit(
                QStringLiteral("Ez egy főbizonylattá fordított komissió, sztornózni csak a főbizonylat ablakban lehet!"));
        if (b.c_userid.trimmed().toUpper() == QLatin1String("IMPORTED"))
            return elutasit(QStringLiteral("IMportált bizonylat nem sztornózható!"));
        // As in the stock register: the creator or a superuser, as the
        // database holds the row now (the list's row may be stale).
        if (!dmop::SztornozhatjaAFelhasznalo(mainConnectionOf(dm), env.kod)) return elutasit(dmop::SztornoJogSzoveg());
        if (b.sztornozott_bizonylat_kod != 0)
            platform::ui::showMessage(
                QStringLiteral("Figyelem! Sztornózó bizonylat sztornózása a sztornó visszavonását jelenti!"),
                QStringLiteral("Sztornózás visszavonása!"));
        if (!igen(QStringLiteral("Elvégezhető a ") + b.mutatottSzam() + QStringLiteral(" számú bizonylat sztornózása."),
                  QStringLiteral("Sztornózás jóváhagyása")))
            return;
        // Nothing made (dialog cancelled, refused): no print, no refresh.
        // Only the creator or a superuser, read from the row the storno locks.
        const int uj = stornoOf(dm).BizonylatSztorno(env.kod, true, true, true);
        vegigfutott = true;
        if (uj == 0) return;
        const bool nyomtat = env.Fajta == Fajta::Szamla
            || igen(QStringLiteral("Az elkészült bizonylat nyomtatásra kerüljön?"),
                    QStringLiteral("Sztornózás bizonylat nyomtatásának jóváhagyása"));
        if (!nyomtat) return;
        if (env.frissit) env.frissit();
        if (env.ugras) env.ugras(uj);
        QCoreApplication::processEvents();
        IniFunct::PrintBizonylat({.kod = uj});
    });
    if (akcio && vegigfutott) {
        const bool sztornozott = env.fej && env.fej(QStringLiteral("sztornozo_bizonylat_kod")).toInt() != 0;
        akcio->setEnabled(env.kod != 0 && !sztornozott);
    }
}

void BizonylatJavitas(FoBizonylatKornyezet& env)
{
    if (!env.dm || env.kod == 0) return;
    TDM& dm = *env.dm;
    platform::ui::runAction([&] {
        const KivalasztottBizonylat b = kivalasztottBizonylat(env);
        // A picking document that became a numbered final document.
        if (has(b.bizonylat_fajta, KindTrait::PickingBecomesFinal) && b.vanSzama()) {
            platform::ui::showMessage(QStringLiteral("Ez egy végleges adóügyi bizonylatá vált kommissió!"),
                                      QStringLiteral("Módosítás nem engedélyezett!"));
            return;
        }
        if (b.sztornozo_bizonylat_kod != 0 || b.sztornozott_bizonylat_kod != 0) {
            platform::ui::showMessage(QStringLiteral("Sztornózott / sztornózó bizonylat nem sztornózható ismét!"),
                                      kSztornoNemEngedelyezett);
            return;
        }
        // The work sheet is fixed without asking.
        if (env.Fajta != Fajta::Munkalap
            && !igen(QStringLiteral("A bizonylat csak úgy módosítható,\rha a folyamat során az sztornózásra "
                                    "kerül.\r\rFolytatja a javítási folyamatot?"),
                     QStringLiteral("Javítási folyamat jóváhagyása")))
            return;
        // For every user.
        if (env.Fajta == Fajta::Szamla && korabbiKeszpenzes(dm, b)) {
            platform::ui::showMessage(kKeszpenzesNap, kSztornoNemEngedelyezett);
            return;
        }
        // The fix cancels the document: its creator or a superuser only, as
        // the database holds the row and the flag now (checked again on the
        // locked row when the copy's save cancels it).
        if (!dmop::SztornozhatjaAFelhasznalo(mainConnectionOf(dm), env.kod)) {
            platform::ui::showMessage(dmop::SztornoJogSzoveg(), kSztornoNemEngedelyezett);
            return;
        }
        // The copy hands the key to the entry window, whose save cancels
        // the fixed document.
        s_javitandoKod = env.kod;
        auto vege = qScopeGuard([] { s_javitandoKod = 0; });
        BizonylatMasolas(env);
        if (env.frissit) env.frissit();
    });
}

void InstallSztornoMasolas()
{
    RegisterFoBizonylatMuvelet(QStringLiteral("BizonylatSztorno"), BizonylatSztorno);
    RegisterFoBizonylatMuvelet(QStringLiteral("BizonylatJavitas"), BizonylatJavitas);
    RegisterFoBizonylatMuvelet(QStringLiteral("BizonylatMasolas"), BizonylatMasolas);
    RegisterFoBizonylatMuvelet(QStringLiteral("Jovairoszamla"), Jovairoszamla);
    RegisterFoBizonylatMuvelet(QStringLiteral("Helyesbitoszamla"), Helyesbitoszamla);
}

} // namespace documents::registers
