/*
 * Shows three lists of waiting shelf work in read-only grids, one per tab. The constructor builds
 * the empty grids; every showing reads all three lists again through PolcListak on the connection
 * given at creation, and closing drops the rows. The two picking-document pages share one filler,
 * which picks its cell set by a flag. Each cell list has to follow the order of the titles given
 * in the constructor.
 */
#include "planning/shelves/window/tetel_atrako_form.h"

#include <QtWidgets/QHeaderView>
#include <QtWidgets/QLabel>
#include <QtWidgets/QTabWidget>
#include <QtWidgets/QTableWidget>
#include <QtWidgets/QVBoxLayout>

#include "data/dm_fwd.h"
#include "planning/shelves/polc_listak.h"

using platform::Decimal;

namespace planning::shelves {

namespace {

// Sorting is on from the start, so code that fills such a grid has to switch it off while it
// writes.
QTableWidget* grid(QWidget* parent, const char* name, const QStringList& titles)
{
    auto* g = new QTableWidget(0, int(titles.size()), parent);
    g->setObjectName(QString::fromLatin1(name));
    g->setHorizontalHeaderLabels(titles);
    g->setEditTriggers(QAbstractItemView::NoEditTriggers);
    g->setSelectionMode(QAbstractItemView::ExtendedSelection);
    g->setSelectionBehavior(QAbstractItemView::SelectRows);
    g->setSortingEnabled(true);
    return g;
}

// Only the decimal separator changes here: the text 12.50 becomes 12,50.
QString atrakoSzam(const Decimal& d) { return d.toString(2).replace(u'.', u','); }

// The row must exist already, because the table ignores an item set outside its row count. The
// table takes ownership of each item and deletes the one it replaces.
void put(QTableWidget* g, int row, const QStringList& cells)
{
    for (int c = 0; c < cells.size(); ++c) g->setItem(row, c, new QTableWidgetItem(cells[c]));
}

void komissiok(QTableWidget* g, const QList<KomissioSor>& rows, bool kiadas)
{
    // With sorting on, writing a cell in the sorted column could move the row at once, and the
    // cells still to come would land in another row.
    g->setSortingEnabled(false);
    g->setRowCount(int(rows.size()));
    for (int i = 0; i < rows.size(); ++i) {
        const KomissioSor& k = rows[i];
        // Eight cells match the titles of KiadasGrid and four those of BevetGrid; a column added
        // to either grid needs its value at the same place here.
        if (kiadas)
            put(g, i, {k.raktarMozgasBizonylat, k.partnerNev, k.megjegyzesRovid, QString::number(k.tetel),
                       QString::number(k.tetelOk), k.szallitasmod, k.szallitasicim,
                       QString::number(k.keszlethianyosTetelekSzama)});
        else
            put(g, i, {k.raktarMozgasBizonylat, k.megjegyzes, QString::number(k.tetel), QString::number(k.tetelOk)});
    }
    // Switching sorting back on sorts the new rows at once by the column and direction the header
    // shows.
    g->setSortingEnabled(true);
}

} // namespace

Ttetel_atrakoForm::Ttetel_atrakoForm(TDM& dm, platform::db::Connection& conn, QWidget* parent)
    : DmForm(dm, parent)
    , m_conn(conn)
{
    setObjectName(QStringLiteral("tetel_atrakoForm"));
    setWindowTitle(QStringLiteral("Raktári eszköz előteszt ablak"));
    auto* v = new QVBoxLayout(this);
    v->addWidget(new QLabel(QStringLiteral("Raktári eszköz előteszt ablak"), this));
    PageControl1 = new QTabWidget(this);
    v->addWidget(PageControl1);
    AtrakoGrid = grid(PageControl1, "AtrakoGrid",
                      {QStringLiteral("Sorrend"), QStringLiteral("Megnevezés"), QStringLiteral("Cikkszám"),
                       QStringLiteral("Polcra átrakni"), QStringLiteral("Polcról"), QStringLiteral("Alap polcon"),
                       QStringLiteral("Minimum"), QStringLiteral("Maximum"), QStringLiteral("Átrakni"), QStringLiteral("Me.e.")});
    KiadasGrid = grid(PageControl1, "KiadasGrid",
                      {QStringLiteral("Bizonylat"), QStringLiteral("Partner"), QStringLiteral("Megjegyzés"),
                       QStringLiteral("Tétel"), QStringLiteral("Kész"), QStringLiteral("Szállításmód"),
                       QStringLiteral("Szállítási cím"), QStringLiteral("Készlethiányos")});
    BevetGrid = grid(PageControl1, "BevetGrid",
                     {QStringLiteral("Bizonylat"), QStringLiteral("Megjegyzés"), QStringLiteral("Tétel"), QStringLiteral("Kész")});
    PageControl1->addTab(AtrakoGrid, QStringLiteral("ÁTRAKÓLISTA"));
    PageControl1->addTab(KiadasGrid, QStringLiteral("KIADÁS KOMISSIÓK"));
    PageControl1->addTab(BevetGrid, QStringLiteral("BEVÉT KOMISSIÓK (minden beszállító)"));
    FormCreate();
}

void Ttetel_atrakoForm::FormShow()
{
    // Held by reference, so the connection has to outlive this window.
    platform::db::Connection& conn = m_conn;
    const QList<AtrakoSor> atrako = PolcListak::atrakolista(conn);
    AtrakoGrid->setSortingEnabled(false);
    AtrakoGrid->setRowCount(int(atrako.size()));
    for (int i = 0; i < atrako.size(); ++i) {
        const AtrakoSor& s = atrako[i];
        put(AtrakoGrid, i, {QString::number(s.sorrend), s.megnevezes, s.cikkszam, s.polcraAtrakni, s.polcrol,
                            atrakoSzam(s.alapPolcon), atrakoSzam(s.minimum), atrakoSzam(s.maximum), atrakoSzam(s.mennyisegAtrakni), s.mee});
    }
    AtrakoGrid->setSortingEnabled(true);
    komissiok(KiadasGrid, PolcListak::kiadasKomissiok(conn), true);
    komissiok(BevetGrid, PolcListak::bevetKomissiok(conn), false);
}

void Ttetel_atrakoForm::FormClose()
{
    // Only the rows go; the titles stay for the next showing, when FormShow sets the row counts
    // again.
    for (QTableWidget* g : {AtrakoGrid, KiadasGrid, BevetGrid}) g->setRowCount(0);
}

} // namespace planning::shelves
