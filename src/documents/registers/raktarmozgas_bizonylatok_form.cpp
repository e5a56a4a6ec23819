/*
 * Puts a window on a stock movement list: it builds the actions, the filters and the two grids,
 * and hands the work on a selected document to m_lista or to the shared document operations. The
 * base class runs the cycle of reading the filters, querying and showing, and calls back here for
 * the extra filters, the state at show and the row's allowed actions. Operations that need the
 * current row get it through kornyezet(). A second window class at the end takes over all of this
 * under an object name of its own.
 */
#include "documents/registers/raktarmozgas_bizonylatok_form.h"

#include <QtCore/QScopeGuard>
#include <QtGui/QAction>
#include <QtWidgets/QButtonGroup>
#include <QtWidgets/QGridLayout>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QRadioButton>
#include <QtWidgets/QSpinBox>
#include <QtWidgets/QToolButton>
#include <QtWidgets/QVBoxLayout>

#include "data/message_box.h"
#include "data/windows/register_window.h"
#include "documents/registers/bizonylat_muveletek.h"
#include "documents/registers/egysegar_ellenorzo_ablak_form.h"
#include "documents/registers/raktarmozgas_listazas.h"
#include "documents/registers/raktarmozgas_bizonylatok_mn_csere_form.h"

namespace documents::registers {

using dmwindows::racsOszlop;
using platform::ui::GridColumn;

namespace {

// The first text of each pair is the key under which akcio, action, the toolbar and the menus find
// the action, so a renamed key has to change in all of them. The column actions exist twice
// because each grid needs its own pair. As a const object at namespace scope the list keeps its
// array alive for the whole run.
const std::initializer_list<dmwindows::AkcioLeiras> kRmAkciok = {
    {"RaktarbizonylatNezet", "Bizonylat megjelenítés"},
    {"FobizonylatNezet", "Főbizonylat megjelenítés"},
    {"BizonylatSztorno", "Bizonylat sztornózás"},
    {"Listazas", "Listázás"},
    {"mn_valtas", "Mozgásnem csere a bizonylaton"},
    {"egysegarellenorzoablak", "Egységár ellenőrző ablak"},
    {"CimkeRogzites", "Címke rögzítése a bizonylat összes tételéről az előkészítés tárba"},
    {"BizonylatJavitas", "Bizonylat javítása (új bizonylat az eredeti helyett)"},
    {"BizonylatMasolas", "Bizonylat másolás (új bizonylat az eredeti alapján)"},
    {"Tetel_torzs", "Tétel törzs ablakban a termék"},
    {"polcrendszer", "Tételhez kapcsolódó polcadatok"},
    {"OszlopKarbantartas", "Oszlopok karbantartása"},
    {"OszlopMentes", "Oszlopok mentése"},
    {"OszlopKarbantartas2", "Oszlopok karbantartása"},
    {"OszlopMentes2", "Oszlopok mentése"},
    {"Frissit", "Frissítés"},
    {"Kilepes", "Kilépés"},
    {"Segitseg", "Segítség"},
};

} // namespace

// m_lista is a member here and is built after the base, so the base constructor cannot use
// raktarLista(). That is why the widgets and grids are built in this body.
Traktarmozgas_bizonylatok_Form::Traktarmozgas_bizonylatok_Form(TDM& dm, QWidget* parent)
    : RaktarListaAblak(dm, parent)
    , m_lista(dm)
{
    setObjectName(QStringLiteral("raktarmozgas_bizonylatok_Form"));
    setWindowTitle(QStringLiteral("Raktármozgás bizonylatok"));
    auto* root = new QVBoxLayout(this);
    // First of the building steps, as the toolbar just below and the grids' menus already take
    // actions from the map.
    buildActions();
    fejlecEpit(root,
               {"RaktarbizonylatNezet", "FobizonylatNezet", "Listazas", "BizonylatSztorno", "Frissit", "Segitseg", "Kilepes"},
               QStringLiteral("Raktármozgás bizonylatok"));
    auto* szurok = new QGridLayout;
    buildFilters(szurok);
    root->addLayout(szurok);
    buildGrids();
    racsokBe(root);
    // Key presses that reach the window itself pass through the same eventFilter, which leaves
    // Enter on the window to the base class.
    installEventFilter(this);
    // Kept as a callable, so the action below does not depend on the dialog class. It gives true
    // only when the dialog was accepted. dm is captured by reference and has to outlive this
    // window.
    mozgasnemCsereAblak = [this, &dm](int kod) {
        Traktarmozgas_bizonylatok_mn_csereForm w(dm, this);
        w.setBizKod(kod);
        return w.exec() == QDialog::Accepted;
    };
    // The dialog's result is dropped, so the list is not refreshed after it closes.
    egysegarEllenorzoAblak = [this, &dm](int kod) {
        Tegysegar_ellenorzo_ablakForm w(dm, this);
        w.setBizKod(kod);
        w.exec();
    };
    FormCreate();
}

void Traktarmozgas_bizonylatok_Form::buildActions()
{
    akciokEpit(kRmAkciok);
    akcio("FobizonylatNezet", [this] {
        // Asks only for a selected row, not for a stock number, and does nothing without a notice
        // when there is none.
        if (m_lista.kod() != 0) bizonylatNezet(kinds::PrintRole::Document);
    });
    akcio("BizonylatSztorno", [this] {
        QAction* a = action(QStringLiteral("BizonylatSztorno"));
        // Switched off before the work starts, so a second click during the call finds it
        // disabled.
        a->setEnabled(false);
        const int uj = m_lista.BizonylatSztorno();
        // A refusal keeps it off until the row changes.
        if (uj != 0) sorAllapot();
    });
    akcio("Listazas", [this] {
        // A list marked stale is refreshed first, so the listing matches the filters on screen and
        // not those of the previous query.
        if (m_lista.FrissitesJel) frissit();
        // The grids stay still while the engine walks the rows.
        m_lista.raktar_mozgas_fej_ZReadOnlyQuery.disableControls();
        m_lista.raktar_mozgas_ZReadOnlyQuery.disableControls();
        // Set up once both queries are disabled, so the two enable calls pair with them even if
        // the listing ends in an exception.
        const auto vissza = qScopeGuard([this] {
            m_lista.raktar_mozgas_fej_ZReadOnlyQuery.enableControls();
            m_lista.raktar_mozgas_ZReadOnlyQuery.enableControls();
        });
        RaktarListazas(m_lista);
    });
    akcio("mn_valtas", [this] {
        // The callable is tested too, because calling an empty std::function throws.
        if (m_lista.kod() == 0 || !mozgasnemCsereAblak) return;
        // A cancelled dialog gives false and saves the query.
        if (mozgasnemCsereAblak(m_lista.kod())) frissit();
    });
    akcio("egysegarellenorzoablak", [this] {
        // The type is checked here as well as in the row state. A null bizonylat_fajta converts to
        // 0 and so is refused.
        if (m_lista.kod() == 0 || m_lista.fej("bizonylat_fajta").toInt() != 1) return;
        if (egysegarEllenorzoAblak) egysegarEllenorzoAblak(m_lista.kod());
    });
    akcio("CimkeRogzites", [this] { m_lista.CimkeRogzites(); });
    // Correction and copying share one list method, and the flag alone tells them apart: true
    // here, false for the copy.
    akcio("BizonylatJavitas", [this] {
        m_lista.BizonylatMasolas(true);
        // Shows the filters, the refresh mark and the row actions again from the list's present
        // state, without starting a query from here.
        szuroMutatas();
    });
    akcio("BizonylatMasolas", [this] {
        m_lista.BizonylatMasolas(false);
        szuroMutatas();
    });
    akcio("Tetel_torzs", [this] {
        FoBizonylatKornyezet env = kornyezet();
        Tetel_torzs(env);
    });
    akcio("polcrendszer", [this] {
        FoBizonylatKornyezet env = kornyezet();
        const QVariant sor = env.tetel(QStringLiteral("kod"));
        // With no line on the grid, env.tetel gives an invalid value and tetelKod becomes 0; a
        // null kod ends the same way. The operation is started in either case, so it has to cope
        // with 0.
        env.tetelKod = sor.isValid() && !sor.isNull() ? sor.toInt() : 0;
        FoBizonylatMuveletFuttat(QStringLiteral("polcrendszer"), env);
    });
}

void Traktarmozgas_bizonylatok_Form::buildFilters(QGridLayout* g)
{
    // Takes the pointer by reference, so the new field lands in the member that the base class
    // compares in eventFilter. The filter works on read-only fields too, which is how F2 and
    // Delete reach the picked ones.
    const auto edit = [this](QLineEdit*& e, const char* name, bool csakOlvas) {
        e = new QLineEdit(this);
        e->setObjectName(QLatin1String(name));
        e->setReadOnly(csakOlvas);
        e->installEventFilter(this);
        return e;
    };
    // The members are QAbstractButton pointers, so the tool button is set up through its own type
    // and stored through the general one.
    const auto gomb = [this](QAbstractButton*& b, const char* name, const QString& hint) {
        auto* t = new QToolButton(this);
        t->setObjectName(QLatin1String(name));
        t->setText(QStringLiteral("..."));
        t->setToolTip(hint);
        b = t;
        return t;
    };
    g->addWidget(new QLabel(QStringLiteral("Partner:"), this), 0, 0);
    g->addWidget(edit(Edit_partner_nev, "Edit_partner_nev", true), 0, 1);
    g->addWidget(gomb(SpeedButton_Partner, "SpeedButton_Partner", QStringLiteral("Partner")), 0, 2);
    g->addWidget(new QLabel(QStringLiteral("Mozgásnem:"), this), 1, 0);
    g->addWidget(edit(Edit_Mozgasnem_kod, "Edit_Mozgasnem_kod", true), 1, 1);
    g->addWidget(gomb(SpeedButton_mozgasnem, "SpeedButton_mozgasnem", QStringLiteral("Mozgásnem")), 1, 2);
    g->addWidget(new QLabel(QStringLiteral("Forrás raktár:"), this), 2, 0);
    g->addWidget(edit(Edit_Forrasraktar_kod, "Edit_Forrasraktar_kod", true), 2, 1);
    g->addWidget(gomb(SpeedButton_forrasraktar, "SpeedButton_forrasraktar", QStringLiteral("Forrás raktár")), 2, 2);
    g->addWidget(new QLabel(QStringLiteral("Cél raktár:"), this), 3, 0);
    g->addWidget(edit(Edit_Celraktar_kod, "Edit_Celraktar_kod", true), 3, 1);
    g->addWidget(gomb(SpeedButton_celraktar, "SpeedButton_celraktar", QStringLiteral("Cél raktár")), 3, 2);

    g->addWidget(new QLabel(QStringLiteral("Rk. Biz.szám:"), this), 0, 3);
    // The stock number is entered in three parts, in this order: letter prefix, year, number. Only
    // the year is a spin box.
    auto* szam = new QHBoxLayout;
    szam->addWidget(edit(Edit_bizonylatszam_betujel, "Edit_bizonylatszam_betujel", false));
    Edit_bizonylatszam_betujel->setToolTip(QStringLiteral("Bizonylatszám előtt megjelenő betűjel"));
    szam->addWidget(evMezo());
    RxSpinEdit_ev->setToolTip(QStringLiteral("Bizonylatszámban megtalálható évszám"));
    szam->addWidget(edit(Edit_bizonylatszam, "Edit_bizonylatszam", false));
    g->addLayout(szam, 0, 4);
    g->addWidget(new QLabel(QStringLiteral("Bizonylatszám:"), this), 1, 3);
    g->addWidget(edit(Edit_bizonylat, "Edit_bizonylat", false), 1, 4);
    g->addLayout(datumSor(), 2, 4);
    auto* fajtak = new QHBoxLayout;
    auto* csoport = new QButtonGroup(this);
    const auto radio = [&](QRadioButton*& r, const char* name, const QString& caption) {
        r = new QRadioButton(caption, this);
        r->setObjectName(QLatin1String(name));
        csoport->addButton(r);
        fajtak->addWidget(r);
        // A change of choice emits toggled twice, once for the button going off and once for the
        // one going on, and only the second marks the list. The handler captures this alone, as
        // the locals of buildFilters are gone when it runs.
        connect(r, &QRadioButton::toggled, this, [this](bool on) {
            if (on) frissitesJel();
        });
    };
    radio(RadioButton_datum, "RadioButton_datum", QStringLiteral("Készlet könyvelés dátuma"));
    radio(RadioButton_kelte, "RadioButton_kelte", QStringLiteral("Bizonylat kelte"));
    radio(RadioButton_telj_datum, "RadioButton_telj_datum", QStringLiteral("Teljesítés dátuma"));
    g->addLayout(fajtak, 3, 4);
    g->addWidget(torlesGomb(QStringLiteral("...")), 0, 5);
    // Only possible now, after the four gomb calls above have set the button pointers.
    valasztokBekotese();
    // These two fields are unknown to the base class, and being listed here makes Enter on them
    // refresh the list.
    m_tobbSzuro = {Edit_bizonylatszam_betujel, Edit_bizonylat};
}

void Traktarmozgas_bizonylatok_Form::buildGrids()
{
    // The titles of sor2, sor3 and sor4 are only defaults: FormShow replaces each one for which
    // the firm has a title of its own. The field names must stay as they are for that match.
    std::vector<GridColumn> tetel = {
        racsOszlop("lang_0000040e", QStringLiteral("Név")),
        racsOszlop("mennyiseg", QStringLiteral("Mennyiség")),
        racsOszlop("mee", QStringLiteral("Mee.")),
        racsOszlop("sor2", QStringLiteral("Megnevezés II.")),
        racsOszlop("sor3", QStringLiteral("Megnevezés III.")),
        racsOszlop("sor4", QStringLiteral("sor4")),
    };
    // The shared value columns go in the middle, so the warehouse and currency columns that follow
    // keep their place after them.
    for (const GridColumn& c : tetelErtekOszlopok()) tetel.push_back(c);
    tetel.insert(tetel.end(), {
                                  racsOszlop("forras_raktar", QStringLiteral("Forrás raktár")),
                                  racsOszlop("cel_raktar", QStringLiteral("Cél raktár")),
                                  racsOszlop("netto_deviza", QStringLiteral("Deviza beszerzésiár")),
                                  racsOszlop("egyed_info_txt", QStringLiteral("Egyed információ")),
                              });
    // The header columns the work-sheet list shows too, then this list's own.
    racsokEpit(
        {
            racsOszlop("netto_osszeg", QStringLiteral("Deviza beszerzési összeg")),
            racsOszlop("c_userid", QStringLiteral("c_userid")),
            racsOszlop("c_date", QStringLiteral("c_date")),
            racsOszlop("c_time", QStringLiteral("c_time")),
            racsOszlop("netto_arbevetel_vegosszeg_huf", QStringLiteral("Nettó árbevétel (HUF)")),
            racsOszlop("brutto_arbevetel_vegosszeg_huf", QStringLiteral("Bruttó árbevétel (HUF)")),
        },
        tetel,
        {"RaktarbizonylatNezet", "FobizonylatNezet", "BizonylatSztorno", "mn_valtas", "egysegarellenorzoablak",
         "CimkeRogzites", "BizonylatJavitas", "BizonylatMasolas", "Listazas", "OszlopKarbantartas", "OszlopMentes"},
        {"Tetel_torzs", "polcrendszer", "OszlopKarbantartas2", "OszlopMentes2"});
}

// Built anew for each operation. kod is fixed at this moment, while fej and tetel read whatever
// row is current when they are called. The callbacks hold this, so the result must not outlive the
// window.
FoBizonylatKornyezet Traktarmozgas_bizonylatok_Form::kornyezet()
{
    FoBizonylatKornyezet env;
    env.dm = &m_lista.dm();
    env.kod = m_lista.kod();
    env.parent = this;
    // The temporary Latin-1 text lives until the end of the full expression, which covers the call
    // to fej.
    env.fej = [this](const QString& f) { return m_lista.fej(f.toLatin1().constData()); };
    env.tetel = [this](const QString& f) -> QVariant {
        auto& t = m_lista.raktar_mozgas_ZReadOnlyQuery;
        // A closed or empty line query and an unknown field name all give an invalid QVariant, so
        // callers test isValid before they use the value.
        if (!t.isActive() || t.isEmpty()) return {};
        const platform::db::Field* fd = t.findField(f);
        return fd ? fd->value() : QVariant();
    };
    env.frissit = [this] { frissit(); };
    return env;
}

// Runs before the base reads the widgets, so each show opens with the date type Datum, even if
// Szuro held Kelte from before.
void Traktarmozgas_bizonylatok_Form::mutatasElott() { RadioButton_datum->setChecked(true); }

void Traktarmozgas_bizonylatok_Form::szuroOlvasasTobb(RaktarSzuro& s)
{
    s.betujel = Edit_bizonylatszam_betujel->text().trimmed();
    s.bizonylatszam = Edit_bizonylat->text();
    // Datum is the fallback: it results when neither of the other two buttons is checked.
    s.datumFajta = RadioButton_kelte->isChecked()       ? RaktarDatumFajta::Kelte
                   : RadioButton_telj_datum->isChecked() ? RaktarDatumFajta::TeljDatum
                                                         : RaktarDatumFajta::Datum;
}

// Checking one button clears the others, as they form an exclusive group. The base calls this with
// m_mutatas up, so the toggled signal does not mark the list stale.
void Traktarmozgas_bizonylatok_Form::szuroMutatasTobb(const RaktarSzuro& s)
{
    Edit_bizonylatszam_betujel->setText(s.betujel);
    (s.datumFajta == RaktarDatumFajta::Kelte       ? RadioButton_kelte
     : s.datumFajta == RaktarDatumFajta::TeljDatum ? RadioButton_telj_datum
                                                   : RadioButton_datum)
        ->setChecked(true);
}

// Runs after each row change and each showing of the filters, which is also what turns the storno
// action on again after a refusal. mn_valtas is not switched here, so its handler checks for a
// selected row itself.
void Traktarmozgas_bizonylatok_Form::sorAllapot()
{
    const RaktarSorAllapot a = m_lista.sorAllapot();
    action(QStringLiteral("RaktarbizonylatNezet"))->setEnabled(a.bizonylatNezet);
    action(QStringLiteral("FobizonylatNezet"))->setEnabled(a.fobizonylatNezet);
    action(QStringLiteral("egysegarellenorzoablak"))->setEnabled(a.egysegarEllenorzo);
    action(QStringLiteral("BizonylatSztorno"))->setEnabled(a.sztorno);
    action(QStringLiteral("BizonylatJavitas"))->setEnabled(a.javitas);
}

// ---- the second window -------------------------------------------------------------------

TNAV_szallitoiszamlak_Form::TNAV_szallitoiszamlak_Form(TDM& dm, QWidget* parent)
    : Traktarmozgas_bizonylatok_Form(dm, parent)
{
    // Its own name keeps its own grid layouts and rights.
    setObjectName(QStringLiteral("NAV_szallitoiszamlak_Form"));
}

} // namespace documents::registers
