/*
 * Drives the filters, the two grids and the refresh of a stock list window, over a list object the
 * derived class supplies through raktarLista(). Values go from the widgets into the list's Szuro
 * in szuroOlvasas, the list runs, and szuroMutatas writes Szuro back to the widgets and has the
 * row actions judged again. m_mutatas is up while the code itself fills the widgets, so that those
 * writes do not mark the list stale. A derived constructor calls akciokEpit first, because the
 * toolbar, the grids and their menus look their actions up in m_actions.
 */
#include "documents/registers/raktar_lista_ablak.h"

#include <QtCore/QEvent>
#include <QtCore/QScopeGuard>
#include <QtGui/QAction>
#include <QtGui/QKeyEvent>
#include <QtWidgets/QAbstractButton>
#include <QtWidgets/QApplication>
#include <QtWidgets/QDateEdit>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QHeaderView>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QSpinBox>
#include <QtWidgets/QSplitter>
#include <QtWidgets/QTableView>
#include <QtWidgets/QToolBar>
#include <QtWidgets/QToolButton>
#include <QtWidgets/QVBoxLayout>

#include "data/ini_funct_env.h"
#include "data/ini_funct_print.h"
#include "data/windows/ini_funct_forms.h"
#include "documents/registers/rules/raktarmozgas_bizonylatok.h"
#include "platform/ui/action_boundary.h"
#include "platform/ui/dialog_service.h"
#include "platform/widgets/dataset_model.h"

namespace documents::registers {

using platform::ui::DatasetModel;
using platform::ui::GridColumn;

RaktarListaAblak::RaktarListaAblak(TDM& dm, QWidget* parent)
    : LumaroForm(dm, parent)
{
}

// The name must already be in m_actions, since an unknown one gives a null action and nothing is
// connected. A further call for the same name adds a handler and leaves the earlier one connected,
// so both would run.
void RaktarListaAblak::akcio(const char* name, std::function<void()> f)
{
    connect(action(QLatin1String(name)), &QAction::triggered, this, platform::ui::guarded(std::move(f)));
}

void RaktarListaAblak::akciokEpit(std::initializer_list<dmwindows::AkcioLeiras> leirasok)
{
    // Has to come before the akcio calls below, which find their actions in the map handed over
    // here.
    dmwindows::akciok(this, leirasok, m_actions);
    akcio("Frissit", [this] { frissit(); });
    akcio("Kilepes", [this] { reject(); });
    akcio("Segitseg", [] { IniFunct::ShowHelpMain(); });
    // vanKijelolt shows the notice itself, so a refusal needs nothing more here.
    akcio("RaktarbizonylatNezet", [this] {
        if (vanKijelolt()) bizonylatNezet(kinds::PrintRole::StockMovement);
    });
}

void RaktarListaAblak::fejlecEpit(QVBoxLayout* root, std::initializer_list<const char*> eszkozok, const QString& cim,
                                  const char* cimNev)
{
    auto* eszkoztar = new QToolBar(this);
    for (const char* n : eszkozok) eszkoztar->addAction(action(QLatin1String(n)));
    root->addWidget(eszkoztar);
    auto* felirat = new QLabel(cim, this);
    if (cimNev) felirat->setObjectName(QLatin1String(cimNev));
    QFont f = felirat->font();
    f.setBold(true);
    felirat->setFont(f);
    root->addWidget(felirat);
}

void RaktarListaAblak::racsokBe(QVBoxLayout* root)
{
    auto* osztas = new QSplitter(Qt::Vertical, this);
    osztas->addWidget(DBGridMAIN);
    osztas->addWidget(DBGridTetel);
    // Stretch 1 gives the grids the spare height, while the toolbar and the filters keep their
    // own.
    root->addWidget(osztas, 1);
    raktarLista().SorValtozott = [this] { sorAllapot(); };
}

void RaktarListaAblak::partnerValaszt()
{
    raktarLista().valasztas().SpeedButton_PartnerClick(Edit_partner_nev->text());
    szuroMutatas();
}

void RaktarListaAblak::mozgasnemValaszt()
{
    raktarLista().valasztas().SpeedButton_mozgasnemClick();
    szuroMutatas();
}

void RaktarListaAblak::forrasValaszt()
{
    raktarLista().valasztas().SpeedButton_forrasraktarClick();
    szuroMutatas();
}

void RaktarListaAblak::celValaszt()
{
    raktarLista().valasztas().SpeedButton_celraktarClick();
    szuroMutatas();
}

// Called once the four button pointers are set, as connect takes the pointers of that moment. Each
// pick is a member function, so one lambda can wire them all through the same guard.
void RaktarListaAblak::valasztokBekotese()
{
    const auto bekot = [this](QAbstractButton* b, void (RaktarListaAblak::*valaszt)()) {
        connect(b, &QAbstractButton::clicked, this, platform::ui::guarded([this, valaszt] { (this->*valaszt)(); }));
    };
    bekot(SpeedButton_Partner, &RaktarListaAblak::partnerValaszt);
    bekot(SpeedButton_mozgasnem, &RaktarListaAblak::mozgasnemValaszt);
    bekot(SpeedButton_forrasraktar, &RaktarListaAblak::forrasValaszt);
    bekot(SpeedButton_celraktar, &RaktarListaAblak::celValaszt);
}

QToolButton* RaktarListaAblak::torlesGomb(const QString& szoveg)
{
    SpeedButton8 = new QToolButton(this);
    SpeedButton8->setObjectName(QStringLiteral("SpeedButton8"));
    SpeedButton8->setText(szoveg);
    SpeedButton8->setToolTip(QStringLiteral("Szűrési feltételek törlése"));
    connect(SpeedButton8, &QToolButton::clicked, this, platform::ui::guarded([this] {
        // The widgets are read first, so a filter that SzuroTorles leaves alone comes back as the
        // user last set it and not as it stood at the previous read.
        szuroOlvasas();
        raktarLista().SzuroTorles();
        szuroMutatas();
    }));
    return SpeedButton8;
}

QSpinBox* RaktarListaAblak::evMezo()
{
    RxSpinEdit_ev = new QSpinBox(this);
    RxSpinEdit_ev->setObjectName(QStringLiteral("RxSpinEdit_ev"));
    // The spin box clamps what it is given: a Szuro.ev of 0 shows as 1900 in FormShow, and the
    // szuroOlvasas that follows stores 1900 in the filter.
    RxSpinEdit_ev->setRange(1900, 9999);
    RxSpinEdit_ev->installEventFilter(this);
    return RxSpinEdit_ev;
}

QHBoxLayout* RaktarListaAblak::datumSor(const QString& formatum)
{
    auto* datumok = new QHBoxLayout;
    // The loop runs over the addresses of the two members, so each new widget lands in the member
    // itself, and the address also decides the object name.
    for (QDateEdit** d : {&DateTimePicker1, &DateTimePicker2}) {
        *d = new QDateEdit(this);
        (*d)->setObjectName(d == &DateTimePicker1 ? QStringLiteral("DateTimePicker1") : QStringLiteral("DateTimePicker2"));
        (*d)->setCalendarPopup(true);
        if (!formatum.isEmpty()) (*d)->setDisplayFormat(formatum);
        (*d)->installEventFilter(this);
        connect(*d, &QDateEdit::dateChanged, this, [this] { frissitesJel(); });
        datumok->addWidget(*d);
    }
    return datumok;
}

void RaktarListaAblak::racsokEpit(const std::vector<GridColumn>& fejTobb, const std::vector<GridColumn>& tetelOszlopok,
                                  std::initializer_list<const char*> fejMenu, std::initializer_list<const char*> tetelMenu)
{
    RaktarFejLista& lista = raktarLista();
    DBGridMAIN = dmwindows::racs(this, "DBGridMAIN");
    DBGridMAIN->installEventFilter(this);
    m_fejModel = new DatasetModel(&lista.raktar_mozgas_fej_ZReadOnlyQuery, this);
    std::vector<GridColumn> fej;
    for (const RaktarFejOszlop& o : RaktarFejOszlopok()) fej.push_back(dmwindows::racsOszlop(o.mezo, QString::fromUtf8(o.cim)));
    fej.insert(fej.end(), fejTobb.begin(), fejTobb.end());
    m_fejModel->setColumns(fej);
    dmwindows::modelBe(DBGridMAIN, m_fejModel);
    dmwindows::fejRendezes(
        this, DBGridMAIN, m_fejModel,
        [this](const QString& mezo) {
            // The filters on screen go into Szuro before the sort, so Rendezes finds the current
            // values there. The last callback then shows the filters and the refresh mark again.
            szuroOlvasas();
            return raktarLista().Rendezes(mezo);
        },
        [this] { return raktarLista().Szuro.RendezesIrany == 1; }, [this] { szuroMutatas(); });
    // The double click triggers the action and does not open the preview itself, so it shares the
    // guard and the selection check of the menu item.
    connect(DBGridMAIN, &QTableView::doubleClicked, action(QStringLiteral("RaktarbizonylatNezet")), &QAction::trigger);
    m_fejMenu = dmwindows::racsMenu(this, DBGridMAIN, m_actions, fejMenu);

    DBGridTetel = dmwindows::racs(this, "DBGridTetel");
    m_tetelModel = new DatasetModel(&lista.raktar_mozgas_ZReadOnlyQuery, this);
    m_tetelModel->setColumns(tetelOszlopok);
    dmwindows::modelBe(DBGridTetel, m_tetelModel);
    m_tetelMenu = dmwindows::racsMenu(this, DBGridTetel, m_actions, tetelMenu);
    AddLayoutGrid(DBGridMAIN);
    AddLayoutGrid(DBGridTetel);
    // The column actions of both grids, now that they stand.
    dmwindows::oszlopAkciok(this, m_actions, DBGridMAIN, DBGridTetel,
                            [this](QTableView* grid) { IniFunct::SaveGridLayout(formDataModule(), FormName(), grid); });
}

std::vector<GridColumn> RaktarListaAblak::tetelErtekOszlopok()
{
    using dmwindows::racsOszlop;
    return {
        racsOszlop("afa_kulcs_szazalek", QStringLiteral("ÁFA")),
        racsOszlop("netto_osszeg", QStringLiteral("Nettó")),
        racsOszlop("brutto_osszeg", QStringLiteral("Bruttó")),
        racsOszlop("netto_osszeg_huf", QStringLiteral("Nettó HUF")),
        racsOszlop("brutto_osszeg_huf", QStringLiteral("Bruttó HUF")),
        racsOszlop("forras_raktar_ujkeszlet", QStringLiteral("Forrás raktár újkészlet")),
        racsOszlop("cel_raktar_ujkeszlet", QStringLiteral("Cél raktár újkészlet")),
    };
}

// Both conditions count: a row with kod 15 but an empty raktar_mozgas_bizonylat still gets the
// notice. With kod 0 the header field is not read at all.
bool RaktarListaAblak::vanKijelolt()
{
    RaktarFejLista& lista = raktarLista();
    if (lista.kod() != 0 && !lista.fej("raktar_mozgas_bizonylat").toString().isEmpty()) return true;
    platform::ui::showMessage(QStringLiteral("Nincs kijelölt tétel!"), QStringLiteral("Bizonylat megjelenítési hiba"));
    return false;
}

// Does not check the selection: the caller makes sure first that kod() is not 0.
void RaktarListaAblak::bizonylatNezet(kinds::PrintRole role)
{
    IniFunct::PrintBizonylat({.kod = raktarLista().kod(), .kind = IniFunct::PrintKind::Preview, .role = role});
}

void RaktarListaAblak::FormShow()
{
    RaktarFejLista& lista = raktarLista();
    // Setting the dates emits dateChanged, which would mark the list stale before it has been
    // opened.
    m_mutatas = true;
    DateTimePicker1->setDate(lista.Szuro.datum1);
    DateTimePicker2->setDate(lista.Szuro.datum2);
    RxSpinEdit_ev->setValue(lista.Szuro.ev);
    // Still under m_mutatas, so a filter that the derived window sets here does not mark the list
    // stale either.
    mutatasElott();
    m_mutatas = false;
    {
        QApplication::setOverrideCursor(Qt::WaitCursor);
        // Override cursors stack, so each one set must be restored once. The guard does this
        // however the block is left.
        const auto vege = qScopeGuard([] { QApplication::restoreOverrideCursor(); });
        platform::ui::runAction([this, &lista] {
            // Reads back what was just shown, so the list opens on the clamped year and on
            // whatever mutatasElott chose.
            szuroOlvasas();
            lista.FormShow();
        });
    }
    const bool kotott = lista.Szuro.kizarolagos;
    // A disabled field gets no keys, so F2 and Delete cannot change a bound warehouse. The two
    // buttons are set once more in szuroMutatas below, from what the picker allows.
    for (QWidget* w : {static_cast<QWidget*>(Edit_Forrasraktar_kod), static_cast<QWidget*>(Edit_Celraktar_kod),
                       static_cast<QWidget*>(SpeedButton_forrasraktar), static_cast<QWidget*>(SpeedButton_celraktar)})
        w->setEnabled(!kotott);
    // The firm's own titles of the item's name lines.
    const QStringList cimek = lista.tetelNevsorCimek();
    std::vector<GridColumn> tc = m_tetelModel->columns();
    // Title i belongs to field sor(i+2): with the titles {"Szín", ""}, sor2 becomes Szín while
    // sor3 and sor4 keep theirs. value(i) yields an empty string past the end, so a short list is
    // fine. The loop edits a copy, hence the setColumns after it.
    for (GridColumn& c : tc)
        for (int i = 0; i < 3; ++i)
            if (c.fieldName == QStringLiteral("sor%1").arg(i + 2) && !cimek.value(i).isEmpty()) c.title = cimek.value(i);
    m_tetelModel->setColumns(tc);
    szuroMutatas();
}

// Partner, movement type and warehouses are not read here: their fields only show names, and the
// pickers put the codes into Szuro.
void RaktarListaAblak::szuroOlvasas()
{
    RaktarSzuro& s = raktarLista().Szuro;
    s.ev = RxSpinEdit_ev->value();
    s.raktarSzam = Edit_bizonylatszam->text().trimmed();
    s.datum1 = DateTimePicker1->date();
    s.datum2 = DateTimePicker2->date();
    szuroOlvasasTobb(s);
}

void RaktarListaAblak::szuroMutatas()
{
    RaktarFejLista& lista = raktarLista();
    m_mutatas = true;
    const RaktarSzuro& s = lista.Szuro;
    // Szuro holds codes, so the names are looked up again on every show and cannot drift from the
    // choice.
    const RaktarSzuroNevek nevek = RaktarSzuroNevei(lista.dm(), s);
    Edit_partner_nev->setText(nevek.partner);
    Edit_Mozgasnem_kod->setText(nevek.mozgasnem);
    Edit_Forrasraktar_kod->setText(nevek.forras);
    Edit_Celraktar_kod->setText(nevek.cel);
    Edit_bizonylatszam->setText(s.raktarSzam);
    DateTimePicker1->setDate(s.datum1);
    DateTimePicker2->setDate(s.datum2);
    szuroMutatasTobb(s);
    SpeedButton_forrasraktar->setEnabled(lista.valasztas().forrasRaktarValaszthato());
    SpeedButton_celraktar->setEnabled(lista.valasztas().celRaktarValaszthato());
    m_mutatas = false;
    action(QStringLiteral("Frissit"))->setText(lista.FrissitesJel ? QStringLiteral("Frissítés *") : QStringLiteral("Frissítés"));
    // Comes last because the current row may have changed since the actions were last judged.
    sorAllapot();
}

// Only sets the mark and the caption. Szuro keeps its old values until the next szuroOlvasas,
// which frissit runs before the query.
void RaktarListaAblak::frissitesJel()
{
    if (m_mutatas) return;
    raktarLista().FrissitesJel = true;
    action(QStringLiteral("Frissit"))->setText(QStringLiteral("Frissítés *"));
}

void RaktarListaAblak::frissit()
{
    szuroOlvasas();
    {
        QApplication::setOverrideCursor(Qt::WaitCursor);
        const auto vege = qScopeGuard([] { QApplication::restoreOverrideCursor(); });
        platform::ui::runAction([this] { raktarLista().Frissit(); });
    }
    szuroMutatas();
}

// Returning true consumes the key. The order matters: F2 and Delete on the picker fields come
// first, then the search by typing on the list, then Enter, and whatever is left goes to the base
// class.
bool RaktarListaAblak::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() != QEvent::KeyPress) return LumaroForm::eventFilter(watched, event);
    auto* k = static_cast<QKeyEvent*>(event);
    RaktarFejLista& lista = raktarLista();
    RaktarSzuroValasztas& v = lista.valasztas();
    struct Mezo {
        QObject* edit;
        QAbstractButton* gomb;
        std::function<void()> torles;
        bool raktar;
    };
    // Built anew for each key press. The lambdas hold v by reference and must not be kept beyond
    // this call.
    const Mezo mezok[] = {
        {Edit_partner_nev, SpeedButton_Partner, [&v] { v.PartnerValasztas(0); }, false},
        {Edit_Mozgasnem_kod, SpeedButton_mozgasnem, [&v] { v.MozgasnemValasztas(0); }, false},
        {Edit_Forrasraktar_kod, SpeedButton_forrasraktar, [&v] { v.ForrasRaktarValasztas(0); }, true},
        {Edit_Celraktar_kod, SpeedButton_celraktar, [&v] { v.CelRaktarValasztas(0); }, true},
    };
    for (const Mezo& m : mezok) {
        if (watched != m.edit) continue;
        if (k->key() == Qt::Key_F2) {
            // A closed picker's button does nothing.
            m.gomb->click();
            return true;
        }
        if (k->key() == Qt::Key_Delete) {
            // Partner and movement type are cleared whatever the state of their buttons. A
            // warehouse is kept only when m_torlesCsakValaszthato is on and its button is
            // disabled; with the flag off it is cleared even then.
            if (!(m.raktar && m_torlesCsakValaszthato) || m.gomb->isEnabled()) m.torles();
            szuroMutatas();
            return true;
        }
    }
    // Typing on the list searches the sort column.
    if (watched == DBGridMAIN) {
        // The search goes on the sort column so that it follows the visible order, and falls back
        // to nev when the sort field is not one the list can sort by.
        const QString mezo = lista.rendezheto(lista.Szuro.RendezesMezo) ? lista.Szuro.RendezesMezo : QStringLiteral("nev");
        if (dmwindows::gepelesKereses(this, k, &lista.raktar_mozgas_fej_ZReadOnlyQuery, mezo)) return true;
    }
    if (k->key() == Qt::Key_Return || k->key() == Qt::Key_Enter) {
        auto* w = qobject_cast<QWidget*>(watched);
        const bool szuro = w
                           && (w == Edit_partner_nev || w == Edit_Mozgasnem_kod || w == Edit_Forrasraktar_kod
                               || w == Edit_Celraktar_kod || w == RxSpinEdit_ev || w == Edit_bizonylatszam
                               || w == DateTimePicker1 || w == DateTimePicker2 || m_tobbSzuro.contains(w));
        // On a filter Enter refreshes at once. frissit reads the widgets itself, so the value just
        // typed is included.
        if (szuro) {
            frissit();
            return true;
        }
        const bool racs = w == DBGridMAIN || w == DBGridTetel;
        // The window itself is left out, since a derived class may install this filter on it. With
        // m_enterRacsonTovabb off, Enter on a grid goes on to the base class.
        if (w && w != this && (m_enterRacsonTovabb || !racs)) {
            focusNextChild();
            return true;
        }
    }
    return LumaroForm::eventFilter(watched, event);
}

} // namespace documents::registers
