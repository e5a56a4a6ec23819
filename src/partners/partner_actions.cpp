/*
 * Carries out the partner window's actions through one shared set of hooks, so that it need not
 * know the windows behind them. The hook that does an action's work is called only after szabad
 * has agreed and a test has shown that the hook is wired. Letter and envelope runs take their
 * partners from korlevelSorrend in the same order. The letter run also reports its progress, can
 * be stopped between letters and records an event for each letter accepted.
 */
#include "partners/partner_actions.h"


#include "data/dm_connection.h"
#include "data/info_lookups.h"
#include "data/user_layouts.h"
#include "data/esemeny_naplo.h"
#include "data/ini_funct_settings.h"
#include "data/message_box.h"
#include "data/windows/progress_form.h"
#include "platform/ui/dialog_service.h"

namespace partners {

namespace {

const QString kNincsJog = QStringLiteral("Nincs jogosultsága ehhez a művelethez!");
// The event log's note holds this many characters.
constexpr int kEsemenyMegjegyzesHossz = 100;

} // namespace

// The set is created on the first call and handed out by reference, so hooks wired later are seen
// by every later action.
PartnerAblakok& partnerAblakok()
{
    static PartnerAblakok ablakok;
    return ablakok;
}

QList<int> korlevelSorrend(int cursor, const QList<int>& selected)
{
    QList<int> out;
    // Cursor 0 means no current partner. Cursor 7 with 3, 5 selected gives 7, 3, 5; cursor 5 gives
    // 3, 5. A code selected twice is kept once, so no partner gets two letters.
    if (cursor != 0 && !selected.contains(cursor)) out << cursor;
    for (int kod : selected)
        if (!out.contains(kod)) out << kod;
    return out;
}

namespace {

// Passes the run's progress on to the shared progress window. It keeps only the total, which each
// heading repeats.
class ProgressFormHaladas : public KorlevelHaladas {
public:
    void kezdes(int osszes) override
    {
        m_osszes = osszes;
        TProgress_Form& p = Progress_Form();
        p.SetHeading(QStringLiteral("Körlevél nyomtatása ..."));
        p.DuckInit(osszes);
        p.SetMegszakithato(true);
        p.show();
    }
    void level(int sorszam, const QString& partnerNev) override
    {
        TProgress_Form& p = Progress_Form();
        // The name is put in last, so a percent sign followed by a digit in it is not taken for a
        // placeholder.
        p.SetHeading(QStringLiteral("Körlevél nyomtatása: %1 / %2\n%3").arg(sorszam).arg(m_osszes).arg(partnerNev));
        // The letter announced is not printed yet, so the bar stands at the finished ones: at
        // letter 3 it shows 2.
        p.DuckRepaint(sorszam - 1);
    }
    bool megszakitva() override { return Progress_Form().Megszakitva(); }
    void vege() override
    {
        TProgress_Form& p = Progress_Form();
        // The window is shared, so the stop button is switched off again before it is hidden.
        p.SetMegszakithato(false);
        p.hide();
    }

private:
    int m_osszes = 0;
};

} // namespace

std::unique_ptr<KorlevelHaladas> korlevelHaladasAblak() { return std::make_unique<ProgressFormHaladas>(); }

bool PartnerMuveletek::szabad(const QString& hook)
{
    const QString item = partnerAblakok().menuPontok.value(hook);
    // A hook with no entry in menuPontok yields an empty string here and is open to everyone.
    if (item.isEmpty()) return true;
    // A negative visibility refuses the entry; zero and above allow it.
    if (layoutsOf(m_dm).GetMenuVisible(IniFunct::MainTable.UserId, item) >= 0) return true;
    platform::ui::showMessage(kNincsJog);
    return false;
}

void PartnerMuveletek::partnerLista(const PartnerFilter& szuro)
{
    if (!szabad(QStringLiteral("partnerLista"))) return;
    const auto& hook = partnerAblakok().partnerLista;
    if (!hook) return master::showNotYetAvailable();
    hook(szuro);
}

// The name decides the right and the function opens the window, so a caller must pass two that
// belong together.
void PartnerMuveletek::megnyit(const QString& hook, const PartnerAblakok::Open& ablak, int partnerKod)
{
    if (!szabad(hook)) return;
    if (!ablak) return master::showNotYetAvailable();
    ablak(partnerKod);
}

void PartnerMuveletek::foBizonylatok(int fajta, int partnerKod, const QDate& ma)
{
    const PartnerAblakok& a = partnerAblakok();
    // Without a wired query the window counts as not open.
    if (a.foBizonylatokNyitva && a.foBizonylatokNyitva()) {
        platform::ui::showMessage(QStringLiteral("A főbizonylat ablak már használatban van, nem jeleníthető meg ismét. "
                                                 "Kérem zárjon be néhány ablakot hogy eljusson a kívánt ablakig."));
        return;
    }
    // The right is asked per kind of document: kind 3 looks up "foBizonylatok/3".
    if (!szabad(QStringLiteral("foBizonylatok/") + QString::number(fajta))) return;
    if (!a.foBizonylatok) return master::showNotYetAvailable();
    FoBizonylatNyitas n;
    n.fajta = fajta;
    n.tol = QDate(ma.year(), ma.month(), 1);
    // The last day comes from the first of the next month less one day, which suits any month
    // length: 15 February 2024 gives 1 to 29 February.
    n.ig = n.tol.addMonths(1).addDays(-1);
    n.ev = ma.year();
    n.partnerKod = partnerKod;
    TPartnerInfo info;
    lookupsOf(m_dm).GetPartnerInfo(partnerKod, 0, 0, info);
    n.partnerNev = info.nev;
    a.foBizonylatok(n);
}

int PartnerMuveletek::korlevel(int cursor, const QList<int>& selected)
{
    if (!szabad(QStringLiteral("korlevel"))) return 0;
    const PartnerAblakok& a = partnerAblakok();
    if (!a.korlevelValaszt || !a.korlevelNyomtat) {
        master::showNotYetAvailable();
        return 0;
    }
    const KorlevelValasztas level = a.korlevelValaszt();
    if (level.kod == 0) return 0;
    const QString megjegyzes = (level.nev + QStringLiteral("; ") + level.leiras).left(kEsemenyMegjegyzesHossz);
    const QList<int> partnerek = korlevelSorrend(cursor, selected);
    // An unset hook falls back to the shared window. A hook that is set may still return null, so
    // each use below tests the pointer.
    const std::unique_ptr<KorlevelHaladas> haladas = a.korlevelHaladas ? a.korlevelHaladas() : korlevelHaladasAblak();
    // The window goes whatever ends the run.
    struct Vege {
        KorlevelHaladas* h;
        ~Vege()
        {
            if (h) h->vege();
        }
    } vege{haladas.get()};
    // The guard above already exists here, so the window is closed even if the start itself
    // throws.
    if (haladas) haladas->kezdes(int(partnerek.size()));
    int nyomtatva = 0;
    bool megszakitva = false;
    bool elutasitva = false;
    QString elutasitas;
    QStringList maradt;
    for (int partnerKod : partnerek) {
        if (haladas && haladas->megszakitva()) {
            megszakitva = true;
            break;
        }
        if (haladas) {
            TPartnerInfo info;
            lookupsOf(m_dm).GetPartnerInfo(partnerKod, 0, 0, info);
            // A refusal ends the run, so the number printed plus one is always the current
            // letter's position.
            haladas->level(nyomtatva + 1, info.nev);
        }
        const KorlevelNyomat nyomat = a.korlevelNyomtat(partnerKod, level.kod);
        if (!nyomat.elfogadva) {
            elutasitva = true;
            elutasitas = nyomat.hiba;
            // The list starts with the refused partner itself. The order holds no duplicates, so
            // indexOf finds the right place: with 7, 3, 5 refused at 3, partners 3 and 5 are named
            // and 1 is returned.
            for (qsizetype i = partnerek.indexOf(partnerKod); i < partnerek.size(); ++i) {
                TPartnerInfo info;
                lookupsOf(m_dm).GetPartnerInfo(partnerek[i], 0, 0, info);
                maradt << (info.nev.isEmpty() ? QString::number(partnerek[i]) : info.nev);
            }
            break;
        }
        ++nyomtatva;
        // Reached only for an accepted letter, so the log gets no entry for a refused one.
        esemenynaplo::AddRtf(mainConnectionOf(m_dm), partnerKod, megjegyzes, nyomat.cimzett.join(u'\n'), QDate::currentDate(), nyomat.level, 0);
    }
    // The progress window is closed before a message appears. Clearing the guard's pointer then
    // keeps vege from being called a second time.
    if (haladas) haladas->vege();
    vege.h = nullptr;
    if (elutasitva) {
        platform::ui::showMessage(QStringLiteral("A nyomtató nem fogadta a körlevelet%1. Ezek a partnerek nem kaptak "
                                                 "levelet:\r%2")
                                      .arg(elutasitas.isEmpty() ? QString() : QStringLiteral(" (") + elutasitas + u')',
                                           maradt.join(QStringLiteral(", "))));
        return nyomtatva;
    }
    // Stopping before the fourth of ten letters reports 3 and 10. A stop asked for during the last
    // letter is not noticed, as the loop has ended.
    if (megszakitva)
        platform::ui::showMessage(QStringLiteral("A körlevél nyomtatása megszakítva: %1 levél készült el a(z) %2 közül.")
                                      .arg(nyomtatva)
                                      .arg(partnerek.size()));
    return nyomtatva;
}

int PartnerMuveletek::boritek(int cursor, const QList<int>& selected)
{
    if (!szabad(QStringLiteral("boritek"))) return 0;
    const PartnerAblakok& a = partnerAblakok();
    if (!a.boritekValaszt || !a.boritekNyomtat) {
        master::showNotYetAvailable();
        return 0;
    }
    const int boritekKod = a.boritekValaszt();
    if (boritekKod == 0) return 0;
    int nyomtatva = 0;
    for (int partnerKod : korlevelSorrend(cursor, selected)) {
        // The print hook returns nothing, so the result counts the envelopes handed to it, not
        // those confirmed.
        a.boritekNyomtat(boritekKod, partnerKod);
        ++nyomtatva;
    }
    return nyomtatva;
}

void PartnerMuveletek::import()
{
    // The action is enabled for superusers only; the rule holds here too.
    if (IniFunct::MainTable.UserSuperuser != 1) {
        platform::ui::showMessage(kNincsJog);
        return;
    }
    // A superuser still needs the menu item to be visible.
    if (!szabad(QStringLiteral("import"))) return;
    const auto& hook = partnerAblakok().import;
    if (!hook) return master::showNotYetAvailable();
    hook();
}

void PartnerMuveletek::emailtar(int partnerKod, int emailKod, const QString& partnerNev, const QString& kapcsolatNev)
{
    if (!szabad(QStringLiteral("emailtar"))) return;
    const auto& hook = partnerAblakok().emailtar;
    if (!hook) return master::showNotYetAvailable();
    // The heading is put together here from both names, so the hook receives it ready to show.
    hook(partnerKod, emailKod, partnerNev + QStringLiteral(" (") + kapcsolatNev + QStringLiteral(") bejegyzései."));
}

} // namespace partners
