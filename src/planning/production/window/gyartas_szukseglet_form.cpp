/*
 * Shows the products of a run and the components they need in two grids, over a GyartasSzukseglet
 * that the caller owns and that must outlive the form. Row i of each grid is element i of
 * termekek() or sorok(), so the handlers use the grid row as a list index. The form keeps no copy
 * of the data: a change goes into m_sz first, and frissit then redraws both grids from it.
 * Starting the run accepts the dialog only when ellenoriz reports nothing, and the caller learns
 * the outcome from the dialog result.
 */
#include "planning/production/window/gyartas_szukseglet_form.h"

#include <QtGui/QAction>
#include <QtGui/QFont>
#include <QtWidgets/QHeaderView>
#include <QtWidgets/QLabel>
#include <QtWidgets/QTableWidget>
#include <QtWidgets/QVBoxLayout>

#include "data/windows/action_bar.h"
#include "documents/entry/session/egyed_felosztas.h"
#include "documents/entry/window/tetel_egyedi_bevet_dlg_form.h"
#include "planning/production/gyartas_szukseglet.h"
#include "platform/db/mem_table.h"
#include "platform/ui/action_boundary.h"
#include "platform/ui/dialog_service.h"

using platform::Decimal;

namespace planning::production {

namespace {

// The editable flag is removed item by item, because the two grids of this form keep their default
// edit triggers.
QTableWidgetItem* cella(const QString& text)
{
    auto* it = new QTableWidgetItem(text);
    it->setFlags(it->flags() & ~Qt::ItemIsEditable);
    return it;
}

QString szam(const Decimal& d) { return d.toHungarian(2); }

} // namespace

TGyartas_szuksegletForm::TGyartas_szuksegletForm(TDM& dm, GyartasSzukseglet& sz, QWidget* parent)
    : DmForm(dm, parent)
    , m_sz(sz)
{
    setObjectName(QStringLiteral("Gyartas_szuksegletForm"));
    setWindowTitle(QStringLiteral("Gyártás szükséglet ablak"));
    auto* root = new QVBoxLayout(this);
    root->addWidget(new QLabel(QStringLiteral("Gyártás szükséglet ablak"), this));
    root->addWidget(dmwindows::actionToolBar(
        this, {{Inditas, "Inditas", QStringLiteral("Gyártás indítás"), [this] { InditasExecute(); }},
               {Egyed, "Egyed", QStringLiteral("Egyed"), [this] { EgyedExecute(); }},
               {Egyed_feltoltes, "Egyed_feltoltes",
                QStringLiteral("Egyed bejegyzések automatikus feltöltése egyértelmű soroknál"),
                [this] { Egyed_feltoltesExecute(); }},
               {Kilepes, "Kilepes", QStringLiteral("Kilépés"), [this] { KilepesExecute(); }}}));

    root->addWidget(new QLabel(QStringLiteral("A gyártási lapon gyártandó késztermékek és félkésztermékek:"), this));
    DBGrid1 = new QTableWidget(this);
    DBGrid1->setObjectName(QStringLiteral("DBGrid1"));
    DBGrid1->setColumnCount(6);
    DBGrid1->setHorizontalHeaderLabels({QStringLiteral("Név"), QStringLiteral("2. sor"), QStringLiteral("3. sor"),
                                        QStringLiteral("4. sor"), QStringLiteral("Mennyiség"), QStringLiteral("Mee")});
    DBGrid1->setSelectionBehavior(QAbstractItemView::SelectRows);
    root->addWidget(DBGrid1);
    root->addWidget(new QLabel(QStringLiteral("A fent kijelölt késztermék vagy félkésztermék szükséglete:"), this));
    DBGrid2 = new QTableWidget(this);
    DBGrid2->setObjectName(QStringLiteral("DBGrid2"));
    DBGrid2->setColumnCount(7);
    DBGrid2->setHorizontalHeaderLabels({QStringLiteral("Név"), QStringLiteral("2. sor"), QStringLiteral("3. sor"),
                                        QStringLiteral("4. sor"), QStringLiteral("Mennyiség"),
                                        QStringLiteral("Szabad készlet"), QStringLiteral("Mee")});
    DBGrid2->setSelectionBehavior(QAbstractItemView::SelectRows);
    DBGrid2->setSelectionMode(QAbstractItemView::SingleSelection);
    root->addWidget(DBGrid2);
    connect(DBGrid2, &QTableWidget::currentCellChanged, this, [this] { egyedAllapot(); });
    // A double click does not pass through the QAction, so its enabled state has to be asked here.
    connect(DBGrid2, &QTableWidget::cellDoubleClicked, this, platform::ui::guarded([this] {
                if (Egyed->isEnabled()) EgyedExecute();
            }));
    // A product's row moves the requirements to its first one.
    connect(DBGrid1, &QTableWidget::cellClicked, this, [this](int row) {
        // The row is checked against the list, as it serves directly as an index into termekek().
        if (row < 0 || row >= m_sz.termekek().size()) return;
        const int kod = m_sz.termekek().at(row).kod;
        // With requirement rows of products 7, 7 and 9, a click on product 9 selects row 2. A
        // product without requirement rows leaves the selection where it was.
        for (int i = 0; i < m_sz.sorok().size(); ++i)
            if (m_sz.sorok().at(i).keszaruKod == kod) {
                DBGrid2->setCurrentCell(i, 0);
                return;
            }
    });
    FormCreate();
    // The first fill needs both grids and the Egyed action in place, because selecting a cell in
    // DBGrid2 calls egyedAllapot.
    frissit();
}

// Rebuilds all the cells from m_sz but keeps the user's place among the requirements. It runs
// after construction and after each change of the split.
void TGyartas_szuksegletForm::frissit()
{
    DBGrid1->setRowCount(int(m_sz.termekek().size()));
    for (int i = 0; i < m_sz.termekek().size(); ++i) {
        const TermekSor& t = m_sz.termekek().at(i);
        const QStringList s{t.nev, t.sor2, t.sor3, t.sor4, szam(t.mennyiseg), t.mee};
        for (int c = 0; c < s.size(); ++c) DBGrid1->setItem(i, c, cella(s.at(c)));
    }
    // Read before the row count changes, since shrinking the grid can move the current cell.
    const int aktualis = DBGrid2->currentRow();
    DBGrid2->setRowCount(int(m_sz.sorok().size()));
    for (int i = 0; i < m_sz.sorok().size(); ++i) {
        const SzuksegletSor& r = m_sz.sorok().at(i);
        const QStringList s{r.nev, r.sor2, r.sor3, r.sor4, szam(r.mennyiseg), szam(r.szabad), r.mee};
        // sorMegjelenes decides the look of a whole row. Its three flags are independent here:
        // grey background, red text and bold may occur together.
        const SorMegjelenes m = sorMegjelenes(r);
        for (int c = 0; c < s.size(); ++c) {
            QTableWidgetItem* it = cella(s.at(c));
            it->setBackground(m.szurke ? QColor(0xD4, 0xD4, 0xD4) : QColor(Qt::white));
            if (m.piros) it->setForeground(QColor(Qt::red));
            QFont f = it->font();
            f.setBold(m.felkover);
            it->setFont(f);
            DBGrid2->setItem(i, c, it);
        }
    }
    // The old position is clamped to the new size: row 4 with three rows left becomes 2, and the
    // -1 of the first fill becomes 0. An empty grid is skipped, because the upper limit would then
    // be -1, below the lower one.
    if (DBGrid2->rowCount() > 0) DBGrid2->setCurrentCell(qBound(0, aktualis, DBGrid2->rowCount() - 1), 0);
    // Called directly as well, because currentCellChanged is not sent when the current cell stays
    // the same or the grid is empty.
    egyedAllapot();
}

// Only a row with egyedi equal to 1 can be split over units. The range check covers the -1 that
// currentRow gives without a current cell.
void TGyartas_szuksegletForm::egyedAllapot()
{
    const int i = DBGrid2->currentRow();
    Egyed->setEnabled(i >= 0 && i < m_sz.sorok().size() && m_sz.sorok().at(i).egyedi == 1);
}

void TGyartas_szuksegletForm::InditasExecute()
{
    // A reported problem leaves the dialog open with the splits entered so far, so the user can
    // correct them and start again.
    if (const auto hiba = m_sz.ellenoriz()) {
        platform::ui::showMessage(hiba->uzenet, hiba->cim);
        return;
    }
    accept();
}

void TGyartas_szuksegletForm::KilepesExecute() { reject(); }

void TGyartas_szuksegletForm::Egyed_feltoltesExecute()
{
    m_sz.Egyed_feltoltes();
    frissit();
}

// Edits the split of the current requirement in a temporary table: the stored split is loaded, the
// dialog works on it, and the result replaces the stored one after OK.
void TGyartas_szuksegletForm::EgyedExecute()
{
    const int i = DBGrid2->currentRow();
    // The condition of egyedAllapot is repeated, because this method is public and can be called
    // without the action.
    if (i < 0 || i >= m_sz.sorok().size() || m_sz.sorok().at(i).egyedi != 1) return;
    // A copy, so that s.kod and the quantity do not depend on the list in m_sz while the dialog
    // runs and setFelosztas changes the model.
    const SzuksegletSor s = m_sz.sorok().at(i);
    documents::entry::EgyedFelosztas f(m_dm);
    f.tetelKod = s.tetelKod;
    f.rmKod = s.kod;
    f.mennyiseg = s.mennyiseg;
    f.forrasRaktar = m_sz.forrasRaktar;
    f.celRaktar = m_sz.celRaktar;
    f.raktarIrany = -1;
    // A reference to the table inside f, which the dialog receives, so the loop after exec reads
    // what the user left there.
    platform::db::MemTable& t = f.Tabla;
    if (!t.isActive()) t.open();
    for (const EgyedFelosztas& e : m_sz.felosztas(s.kod)) {
        t.append();
        t.fieldByName(QStringLiteral("kod")).setValue(e.kod);
        t.fieldByName(QStringLiteral("rm_kod")).setValue(e.rmKod);
        t.fieldByName(documents::entry::felosztas::kAzonosito).setValue(e.egyedi_azonosito);
        t.fieldByName(documents::entry::felosztas::kMennyiseg).setValue(QVariant::fromValue(e.Mennyiseg));
        t.post();
    }
    documents::entry::TTetel_Egyedi_bevet_dlgForm dlg(f, this);
    // Cancelling drops only the temporary table; the split in m_sz has not been touched yet.
    if (dlg.exec() != QDialog::Accepted) return;
    QList<EgyedFelosztas> uj;
    for (t.first(); !t.eof(); t.next()) {
        EgyedFelosztas e;
        e.kod = int(t.fieldByName(QStringLiteral("kod")).asInteger());
        e.egyedi_azonosito = t.fieldByName(documents::entry::felosztas::kAzonosito).asString();
        e.Mennyiseg = t.fieldByName(documents::entry::felosztas::kMennyiseg).asDecimal();
        uj << e;
    }
    // The whole list is handed over at once, so a unit deleted in the dialog is simply absent from
    // uj. An empty table gives an empty list.
    m_sz.setFelosztas(s.kod, uj);
    frissit();
}

} // namespace planning::production
