/*
 * Lists contracts by filter and starts the automatic making of invoices from them. The work is
 * done by m_sz: the window copies its controls into m_sz.Szuro, asks it to open the list, and
 * shows the result in a grid bound directly to its query. A run started by Inditas calls back
 * through the hooks set in the constructor, which draw the progress window and process events so
 * that Leallitas can be clicked meanwhile. Changing the warehouse, the sort order or the filters
 * ends in frissit, which reads the controls again before opening.
 */
#include "documents/registers/rendszeres_szamla_form.h"

#include <QtCore/QEvent>
#include <QtCore/QScopeGuard>
#include <QtGui/QAction>
#include <QtGui/QKeyEvent>
#include <QtWidgets/QApplication>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QDateEdit>
#include <QtWidgets/QGridLayout>
#include <QtWidgets/QHeaderView>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QTableView>
#include <QtWidgets/QToolBar>
#include <QtWidgets/QToolButton>
#include <QtWidgets/QVBoxLayout>

#include "data/dm_info_records.h"
#include "data/ini_funct_settings.h"
#include "data/message_box.h"
#include "data/pick_contract.h"
#include "data/windows/ini_funct_forms.h"
#include "data/windows/progress_form.h"
#include "data/windows/register_window.h"
#include "platform/ui/action_boundary.h"
#include "platform/ui/dialog_service.h"
#include "platform/widgets/dataset_model.h"

namespace documents::registers {

using platform::ui::GridColumn;
using dmwindows::racsOszlop;

Trendszeres_szamlaForm::Trendszeres_szamlaForm(TDM& dm, QWidget* parent)
    : LumaroForm(dm, parent)
    , m_sz(dm)
{
    setObjectName(QStringLiteral("rendszeres_szamlaForm"));
    setWindowTitle(QStringLiteral("Bizonylatolás szerződések alapján"));
    setToolTip(QStringLiteral("Számla és Proforma Számla készítését automatikusan végző funkció.\r\nA bizonylat "
                              "tételeit és egyéb paramétereit, valamint fajtáját a beállított szerződés adja."));
    // The handlers below and FormShow find the actions by these names, so renaming an entry means
    // changing the lookups too.
    const std::pair<const char*, const char*> akciok[] = {
        {"Inditas", "Számlázás indítása"}, {"Leallitas", "Leállítása"}, {"Frissit", "Frissítés"},
        {"Szerzodesek", "Szerződések"},   {"SzuroTorles", "Szűrési feltételek törlése"}, {"Kilepes", "Kilépés"},
    };
    auto* eszkozok = new QToolBar(this);
    for (const auto& [n, c] : akciok) {
        auto* a = new QAction(QString::fromUtf8(c), this);
        a->setObjectName(QLatin1String(n));
        addAction(a);
        eszkozok->addAction(a);
        m_actions.insert(a->objectName(), a);
    }
    auto* root = new QVBoxLayout(this);
    root->addWidget(eszkozok);
    auto* g = new QGridLayout;
    g->addWidget(new QLabel(QStringLiteral("Telehely / Raktár:"), this), 0, 0);
    Edit_raktar = new QLineEdit(this);
    Edit_raktar->setObjectName(QStringLiteral("Edit_raktar"));
    Edit_raktar->setReadOnly(true);
    // The field is read-only, but the filter still sees its keys, which lets F2 open the warehouse
    // picker.
    Edit_raktar->installEventFilter(this);
    g->addWidget(Edit_raktar, 0, 1);
    SpeedButton_raktar = new QToolButton(this);
    SpeedButton_raktar->setObjectName(QStringLiteral("SpeedButton_raktar"));
    SpeedButton_raktar->setText(QStringLiteral("..."));
    g->addWidget(SpeedButton_raktar, 0, 2);
    g->addWidget(new QLabel(QStringLiteral("Tárgynap:"), this), 1, 0);
    DateTimePicker_targynap = new QDateEdit(this);
    DateTimePicker_targynap->setObjectName(QStringLiteral("DateTimePicker_targynap"));
    DateTimePicker_targynap->setCalendarPopup(true);
    g->addWidget(DateTimePicker_targynap, 1, 1);
    g->addWidget(new QLabel(QStringLiteral("Időszak"), this), 2, 0);
    ComboBox_idoszak = new QComboBox(this);
    ComboBox_idoszak->setObjectName(QStringLiteral("ComboBox_idoszak"));
    // The item data is the period in months, with 0 on the empty row for no choice; "félév"
    // carries 6 and "1 év" 12. The filter reads this number, so the captions can change freely.
    ComboBox_idoszak->addItem(QString(), 0);
    for (const auto& [t, v] : {std::pair{"1 hónap", 1}, {"2 hónap", 2}, {"3 hónap", 3}, {"félév", 6}, {"1 év", 12}})
        ComboBox_idoszak->addItem(QString::fromUtf8(t), v);
    g->addWidget(ComboBox_idoszak, 2, 1);
    g->addWidget(new QLabel(QStringLiteral("Bizonylatolás iránya"), this), 3, 0);
    ComboBox_irany = new QComboBox(this);
    ComboBox_irany->setObjectName(QStringLiteral("ComboBox_irany"));
    // The empty row needs -1 here because 0 is already a real choice, invoicing backwards.
    ComboBox_irany->addItem(QString(), -1);
    ComboBox_irany->addItem(QStringLiteral("Vissza számlázás"), 0);
    ComboBox_irany->addItem(QStringLiteral("Előre számlázás"), 1);
    g->addWidget(ComboBox_irany, 3, 1);
    // Takes the member pointer by reference and fills it in. The event filter is what makes Enter
    // in these fields refresh the list.
    const auto szoveg = [&](QLineEdit*& e, const char* name, const QString& cim, int sor) {
        g->addWidget(new QLabel(cim, this), sor, 0);
        e = new QLineEdit(this);
        e->setObjectName(QLatin1String(name));
        e->installEventFilter(this);
        g->addWidget(e, sor, 1);
    };
    szoveg(Edit_szam, "Edit_szam", QStringLiteral("Szerződés száma"), 4);
    szoveg(Edit_szoveges_kod, "Edit_szoveges_kod", QStringLiteral("Partner kódmező"), 5);
    szoveg(Edit_partner_kod, "Edit_partner_kod", QStringLiteral("Partner kód"), 6);
    root->addLayout(g);

    DBGrid1 = new QTableView(this);
    DBGrid1->setObjectName(QStringLiteral("DBGrid1"));
    DBGrid1->setSelectionBehavior(QAbstractItemView::SelectRows);
    DBGrid1->setEditTriggers(QAbstractItemView::NoEditTriggers);
    // The model works on the query inside m_sz, not on a copy, so reopening that query changes
    // what the grid shows.
    m_model = new platform::ui::DatasetModel(&m_sz.Szerzodes_fejZQuery, this);
    m_model->setColumns({
        racsOszlop("partner_kod", QStringLiteral("Partner kód")),
        racsOszlop("szoveges_kod", QStringLiteral("Partner kódmező")),
        racsOszlop("partner_nev", QStringLiteral("Partner")),
        racsOszlop("kezdete", QStringLiteral("Szerződés kezdete")),
        racsOszlop("vege", QStringLiteral("Szerződés vége")),
        racsOszlop("netto_arbevetel_vegosszeg", QStringLiteral("Nettó végösszeg"), QStringLiteral("###,###,###,##0")),
        racsOszlop("brutto_arbevetel_vegosszeg", QStringLiteral("Bruttó végösszeg"), QStringLiteral("###,###,###,##0")),
        racsOszlop("leiras", QStringLiteral("Leírás")),
        racsOszlop("szam", QStringLiteral("Szerződés száma")),
        racsOszlop("fizetesmod_nev", QStringLiteral("Fizetésmód")),
    });
    DBGrid1->setModel(m_model);
    m_model->attachHeader(DBGrid1->horizontalHeader());
    // This has to follow setModel, which gives the view a new selection model; connecting earlier
    // would follow the old one.
    m_model->followCurrent(DBGrid1->selectionModel());
    root->addWidget(DBGrid1, 1);
    AddLayoutGrid(DBGrid1);
    connect(DBGrid1->horizontalHeader(), &QHeaderView::sectionClicked, this, platform::ui::guarded([this](int s) {
                const GridColumn* c = m_model->columnAt(s);
                // The partner and payment method name columns do not sort, and a section without a
                // column is ignored.
                if (!c || c->fieldName == QLatin1String("partner_nev") || c->fieldName == QLatin1String("fizetesmod_nev"))
                    return;
                // A second click on the same column flips the direction between 1 and 2. A click
                // on another column keeps the direction: sorted by szam with 2, a click on kezdete
                // sorts by kezdete still with 2, and the next click there gives 1.
                if (m_sz.Szuro.rendezoMezo == c->fieldName)
                    m_sz.Szuro.rendezesIrany = m_sz.Szuro.rendezesIrany == 1 ? 2 : 1;
                m_sz.Szuro.rendezoMezo = c->fieldName;
                // This also reads the filter fields, so text typed but not yet applied takes
                // effect with the new order.
                frissit();
            }));

    const auto sajat = [this](const char* name, std::function<void()> f) {
        connect(action(QLatin1String(name)), &QAction::triggered, this, platform::ui::guarded(std::move(f)));
    };
    sajat("Frissit", [this] { frissit(); });
    sajat("Kilepes", [this] { reject(); });
    sajat("Szerzodesek", [this] {
        // openContracts is supplied from outside; while it is not set, the user gets a message
        // instead.
        if (!openContracts) {
            master::showNotYetAvailable();
            return;
        }
        auto& fej = m_sz.Szerzodes_fejZQuery;
        // Passes the partner code of the current row, or 0 when the list is closed or has no rows
        // to read from.
        openContracts(fej.isActive() && !fej.isEmpty() ? int(fej.fieldByName(QStringLiteral("partner_kod")).asInteger()) : 0);
    });
    sajat("SzuroTorles", [this] {
        ComboBox_idoszak->setCurrentIndex(0);
        ComboBox_irany->setCurrentIndex(0);
        Edit_szam->clear();
        Edit_szoveges_kod->clear();
        Edit_partner_kod->clear();
        // These two have no control in this window, so szuroOlvasas would not reset them. The five
        // controls above reach the filter through frissit. The warehouse and the day stay as they
        // are.
        m_sz.Szuro.fizetesmod = 0;
        m_sz.Szuro.partnerCsoport = 0;
        frissit();
    });
    // Can arrive while Inditas is still on the stack, since the hooks below process events during
    // the run.
    sajat("Leallitas", [this] { m_sz.Leallitas(); });
    sajat("Inditas", [this] {
        // The day is handed over only at the start of a run; changing the date field alone does
        // not touch m_sz.
        m_sz.Targynap = DateTimePicker_targynap->date();
        // Without a warehouse the call still goes to m_sz, but the buttons are not switched and
        // the cursor then moves to the warehouse field. If the call throws, the focus stays where
        // it was.
        if (m_sz.RaktarKod == 0) {
            m_sz.Inditas();
            Edit_raktar->setFocus();
            return;
        }
        // Events are processed during the run, so clicks do get through. Turning these two off
        // keeps their buttons from starting a second run or reopening the list in the middle of
        // the first.
        action(QStringLiteral("Leallitas"))->setEnabled(true);
        action(QStringLiteral("Inditas"))->setEnabled(false);
        action(QStringLiteral("Frissit"))->setEnabled(false);
        // The guard puts the buttons back on every way out, including an exception from Inditas;
        // plain lines after the call would be skipped then.
        const auto vege = qScopeGuard([this] {
            action(QStringLiteral("Leallitas"))->setEnabled(false);
            action(QStringLiteral("Inditas"))->setEnabled(true);
            action(QStringLiteral("Frissit"))->setEnabled(true);
        });
        m_sz.Inditas();
    });
    connect(SpeedButton_raktar, &QToolButton::clicked, this, platform::ui::guarded([this] {
        pick::PickRequest r;
        r.KeresettKod = m_sz.RaktarKod;
        const pick::PickResult e = pick::RaktarPicker::pick(r);
        // A cancelled pick changes nothing. Otherwise the code is stored first, because the name
        // shown and the refreshed list are both taken from m_sz.
        if (!e.picked()) return;
        m_sz.RaktarKod = e.KivalasztottKod.toInt();
        raktarMutatas();
        frissit();
    }));
    // Without this a long run would leave the window frozen and a click on Leallitas unseen until
    // the end.
    m_sz.esemenyek = [] { QApplication::processEvents(); };
    m_sz.folyamatMutat = [](const QString& szoveg, int maximum) {
        TProgress_Form& p = Progress_Form();
        p.SetHeading(szoveg);
        p.DuckInit(maximum);
        p.show();
    };
    // Each argument can be left out: a negative position keeps the bar, an empty text keeps the
    // heading. So (5, "") moves only the bar and (-1, "Kész") changes only the heading.
    m_sz.folyamatLepes = [](int pozicio, const QString& szoveg) {
        TProgress_Form& p = Progress_Form();
        if (!szoveg.isEmpty()) p.SetHeading(szoveg);
        if (pozicio >= 0) p.DuckRepaint(pozicio);
        QApplication::processEvents();
    };
    m_sz.folyamatRejt = [] { Progress_Form().hide(); };
    // Called last, when the controls, the actions and the grid given to AddLayoutGrid all exist.
    FormCreate();
}

// m_sz.FormShow has to come first, since the day, the exclusive warehouse flag and the warehouse
// name are read from m_sz afterwards. The two combo boxes go back to their empty rows, while the
// three text filters keep what was typed.
void Trendszeres_szamlaForm::FormShow()
{
    platform::ui::runAction([this] { m_sz.FormShow(); });
    DateTimePicker_targynap->setDate(m_sz.Targynap);
    ComboBox_idoszak->setCurrentIndex(0);
    ComboBox_irany->setCurrentIndex(0);
    // No run is under way yet, so there is nothing to stop; Inditas turns this action on for its
    // own duration.
    action(QStringLiteral("Leallitas"))->setEnabled(false);
    // With an exclusive warehouse both ways to the picker are closed: the button is disabled, and
    // a disabled field gets no keys, so F2 does not work either.
    const bool kizarolagos = m_sz.kizarolagosRaktar();
    Edit_raktar->setEnabled(!kizarolagos);
    SpeedButton_raktar->setEnabled(!kizarolagos);
    raktarMutatas();
}

void Trendszeres_szamlaForm::raktarMutatas()
{
    Edit_raktar->setText(m_sz.raktarNev());
}

// Copies the five filter controls into m_sz.Szuro. An empty combo row gives 0 for the period and
// -1 for the direction, and the texts go over exactly as typed. Sorting, payment method and
// partner group are left untouched.
void Trendszeres_szamlaForm::szuroOlvasas()
{
    RendszeresSzuro& s = m_sz.Szuro;
    s.vonatkozoIdoszak = ComboBox_idoszak->currentData().toInt();
    s.eloreSzamlazas = ComboBox_irany->currentData().toInt();
    s.szam = Edit_szam->text();
    s.szovegesKod = Edit_szoveges_kod->text();
    s.partnerKod = Edit_partner_kod->text();
}

// The controls must be read before Megnyit, which otherwise would open the list with the previous
// filter.
void Trendszeres_szamlaForm::frissit()
{
    szuroOlvasas();
    platform::ui::runAction([this] { m_sz.Megnyit(); });
}

// Handles F2 in the warehouse field and Enter, on either keyboard part, in the three text filters.
// Returning true uses the key up, so it does not travel on to the field or the window; all other
// events go to the base class.
bool Trendszeres_szamlaForm::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::KeyPress) {
        auto* k = static_cast<QKeyEvent*>(event);
        if (watched == Edit_raktar && k->key() == Qt::Key_F2) {
            SpeedButton_raktar->click();
            return true;
        }
        if ((k->key() == Qt::Key_Return || k->key() == Qt::Key_Enter)
            && (watched == Edit_szam || watched == Edit_szoveges_kod || watched == Edit_partner_kod)) {
            frissit();
            return true;
        }
    }
    return LumaroForm::eventFilter(watched, event);
}

} // namespace documents::registers
