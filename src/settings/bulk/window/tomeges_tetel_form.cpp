/*
 * Carries the part the bulk item windows share: the filter panel, the printed preview and the
 * course of a run. The constructor builds the panel and the actions from the tool's profile, and
 * FormShow() resets the filters. Elonezet_() and Inditas_() both start with the tool's check and
 * then call its virtual hooks, which supply the statement, the texts and the work. During a run
 * the controls are locked, and the stop action reaches the work through Leallitas, read at each
 * progress call.
 */
#include "settings/bulk/window/tomeges_tetel_form.h"

#include <QtCore/QCoreApplication>
#include <QtGui/QAction>
#include <QtGui/QKeyEvent>
#include <QtWidgets/QApplication>
#include <QtWidgets/QButtonGroup>
#include <QtWidgets/QCheckBox>
#include <QtWidgets/QFormLayout>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QScrollArea>
#include <QtWidgets/QToolButton>
#include <QtWidgets/QVBoxLayout>

#include "data/dm_connection.h"
#include "data/dm_lookups.h"
#include "data/info_lookups.h"
#include "data/ini_funct_env.h"
#include "data/ini_funct_settings.h"
#include "data/pick_contract.h"
#include "data/windows/progress_form.h"
#include "items/csoportos_modosito_form.h"
#include "items/fajta_szuro_panel.h"
#include "items/rules/item_reads.h"
#include "items/rules/tetel_torzs.h"
#include "items/szurt_lista.h"
#include "items/tetel_lista_nyomtatas.h"
#include "platform/core/user_error.h"
#include "platform/report/report.h"
#include "platform/ui/action_boundary.h"
#include "platform/ui/dialog_service.h"

namespace bulk {

using platform::ui::guarded;

TTomegesTetelForm::TTomegesTetelForm(TDM& dm, const Profil& profil, QWidget* parent)
    : LumaroForm(dm, parent)
    , m_dm(dm)
    , m_profil(profil)
{
    setObjectName(profil.name);
    setWindowTitle(profil.cim);
    // The captions of the three extra name lines are read once, here, and reused for the list, the
    // filters and the sort names; a changed setting shows only in a newly created window.
    const items::TetelBeallitasok b = items::loadTetelBeallitasok(m_dm);
    m_sor2Cim = b.tetelNevsor2;
    m_sor3Cim = b.tetelNevsor3;
    m_sor4Cim = b.tetelNevsor4;

    std::vector<items::SzurtListaOszlop> oszlopok;
    for (const auto& [szam, o] : profil.oszlopok) oszlopok.push_back({szam, o.first, o.second, {}});
    m_lista = items::tetelSzurtLista(mainConnectionOf(m_dm), profil.name, profil.cim, std::move(oszlopok),
                                     {m_sor2Cim, m_sor3Cim, m_sor4Cim});

    const items::TetelAblakVaz vaz = items::tetelAblakVaz(this);
    auto* outer = vaz.outer;
    m_sajatPanel = vaz.sajatPanel;
    QWidget* host = vaz.host;
    QVBoxLayout* col = vaz.col;

    Szurok = items::tetelSzuroVezerlok(host, col, this,
                                       {"Edit_jellemzo_beszallito", "CheckBox_jellemzo_beszallito", m_sor2Cim, m_sor3Cim,
                                        m_sor4Cim, QStringLiteral(":"), profil.nevSzurok});
    Szurok.beszallitoGomb->setObjectName(QStringLiteral("SpeedButton1"));
    connect(Szurok.beszallitoGomb, &QToolButton::clicked, this, guarded([this] { beszallitoValasztas(); }));
    connect(Szurok.fajta.Button_fajta, &QToolButton::clicked, this, guarded([this] { fajtaValasztas(); }));

    // Creates the actions behind the member pointers. Derived constructors use Inditas right after
    // this one, so it has to happen here.
    outer->addLayout(items::tetelFutasSor(
        this, [this](QAction*& a, const char* n, const QString& c) { addWindowAction(a, n, c); },
        {Nyomtatas, Inditas, Megszakitas, Segitseg, Kilepes},
        {profil.inditasCim, profil.sugoOldal, [this] { Elonezet_(); }, [this] { Inditas_(); }, [this] { Megszakitas_(); },
         [this] { reject(); }}));

    // Assigned here and extended by the derived constructors, which run later.
    m_zarolt = {host};
    setFixedSize(513, 496);
}

TTomegesTetelForm::~TTomegesTetelForm() = default;

void TTomegesTetelForm::FormShow()
{
    // Stopping makes sense only during a run; Inditas_() enables the action and befejez() disables
    // it again.
    Megszakitas->setEnabled(false);
    CloseLookup(m_dm, QStringLiteral("tetel_fajtak"));
    items::tetelSzurokAlap(Szurok, BeszallitoSzuroKod, FajtaSzuroKod, [this](int k) { return lookupsOf(m_dm).GetFajtaNev(k); });
}

CsoportosSzurok TTomegesTetelForm::szurok() const
{
    return items::tetelSzurokOlvas(Szurok, FajtaSzuroKod, BeszallitoSzuroKod, {m_sor2Cim, m_sor3Cim, m_sor4Cim});
}

void TTomegesTetelForm::Elonezet_()
{
    // First, because a tool may copy its controls into its rules here, and the statement and
    // filter texts below are built from them. A refusal leaves by exception before a list is made.
    ellenoriz(false);
    items::TetelElonezet e;
    e.sql = listaSql(e.params);
    e.alcim = QStringLiteral("/ A lista ")
              + items::tetelSorrendNevek({m_sor2Cim, m_sor3Cim, m_sor4Cim}).value(Szurok.sorrend->checkedId())
              + QStringLiteral(" sorrendben készült /");
    e.szurok = szuroReszek(items::TetelListaTipusNevek(), items::TetelListaAkciosNevek(), items::TetelListaEngKotNevek());
    e.riport = m_profil.riport;
    items::tetelListaElonezet(*m_lista, e, m_dbCimke);
}

void TTomegesTetelForm::befejez()
{
    for (QWidget* w : m_zarolt) w->setEnabled(true);
    // Restores the earlier state instead of simply enabling: a tool may have had the start action
    // disabled.
    Inditas->setEnabled(m_inditasVolt);
    Nyomtatas->setEnabled(true);
    Progress_Form().hide();
    Megszakitas->setEnabled(false);
}

void TTomegesTetelForm::Inditas_()
{
    // Before the locking, so a refusal leaves nothing to restore.
    ellenoriz(true);
    for (QWidget* w : m_zarolt) w->setEnabled(false);
    // Has to be read before the next line, or befejez() would restore the disabled state.
    m_inditasVolt = Inditas->isEnabled();
    Inditas->setEnabled(false);
    Nyomtatas->setEnabled(false);
    Megszakitas->setEnabled(true);
    // Unlocks the window on every way out: a declined question, an exception or the normal end. It
    // runs when the function returns, so the result message still appears over a locked window.
    struct Vege {
        TTomegesTetelForm* f;
        ~Vege() { f->befejez(); }
    } vege{this};
    if (!platform::ui::confirm(kerdes(), QStringLiteral("Script Error"))) return;
    if (!futhat()) return;
    // Clears a stop left from an earlier run, which would otherwise end this one at its first
    // progress call.
    Leallitas = false;
    TProgress_Form& pf = Progress_Form();
    pf.SetHeading(folyamatFejlec());
    pf.DuckInit(0);
    pf.show();
    const Futas f = futtat([this, &pf](int pos, int db) {
        // The count is not known until the first call. With 1200 items and batches of 500 the
        // first call brings 0 of 1200 and sets the range; the later ones only move the position.
        if (pf.Count() != db) pf.DuckInit(db);
        pf.DuckRepaint(pos);
        // The progress shows and "Megszakítás" comes through; timers and
        // sockets wait for the run's end, so nothing else reaches the
        // connection while the run's transaction is open.
        QCoreApplication::processEvents(QEventLoop::ExcludeSocketNotifiers | QEventLoop::X11ExcludeTimers);
        // false makes the run roll back, so a stop takes effect between batches, not inside one.
        return !Leallitas;
    });
    // Hidden here as well as in befejez(), which runs only after the messages below have been
    // closed.
    pf.hide();
    switch (f.eredmeny) {
    // The only outcome in which rows have changed; the tool may add its own notice.
    case Eredmeny::Kesz: futasUtan(); break;
    case Eredmeny::Megszakitva:
        platform::ui::showMessage(QStringLiteral("A folyamat megszakítva, egyetlen tétel sem változott."));
        break;
    case Eredmeny::NincsJog:
        platform::ui::showMessage(QStringLiteral("Nincs jogosultsága ehhez a művelethez!"));
        break;
    case Eredmeny::Hiba:
        platform::ui::showError(f.hiba + QStringLiteral("\nEgyetlen tétel sem változott."));
        break;
    }
}

void TTomegesTetelForm::beszallitoValasztas()
{
    items::tetelBeszallitoValasztas(m_dm, Szurok, BeszallitoSzuroKod);
}

void TTomegesTetelForm::fajtaValasztas()
{
    items::tetelFajtaValasztas(Szurok, FajtaSzuroKod, [this](int k) { return lookupsOf(m_dm).GetFajtaNev(k); });
}

bool TTomegesTetelForm::eventFilter(QObject* watched, QEvent* event)
{
    // A key press handled by the filter panel ends here; everything else goes on to the base
    // window.
    if (items::tetelSzuroF2(Szurok, watched, event, [this] { beszallitoValasztas(); }, [this] { fajtaValasztas(); }))
        return true;
    return LumaroForm::eventFilter(watched, event);
}

} // namespace bulk
