/*
 * Lists the units that match one search record and, in pick mode, returns the chosen one. The
 * caller sets the public inputs before showing; FormShow copies them into m_keres, and
 * FrissitExecute reads m_sorok from it and fills the grid. Header clicks change the order in
 * m_keres and read again. Grid row i has to stay m_sorok entry i, since the pick goes by row
 * number. done() clears the inputs but leaves Kivalasztott for the caller to read.
 */
#include "planning/shelves/window/tetel_egyed_nyilvantarto_form.h"

#include <QtGui/QAction>
#include <QtGui/QKeyEvent>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QHeaderView>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QTableWidget>
#include <QtWidgets/QVBoxLayout>

#include "data/dm_connection.h"
#include "data/info_lookups.h"
#include "data/stock_lookups.h"
#include "data/windows/action_bar.h"
#include "platform/ui/action_boundary.h"

namespace planning::shelves {

TTetel_egyed_nyilvantartoForm::TTetel_egyed_nyilvantartoForm(TDM& dm, QWidget* parent)
    : DmForm(dm, parent)
{
    setObjectName(QStringLiteral("Tetel_egyed_nyilvantartoForm"));
    setWindowTitle(QStringLiteral("Egyed nyilvántartó"));
    auto* root = new QVBoxLayout(this);
    // The action pointers are null until this call fills them, so the shortcut below can only be
    // set afterwards.
    root->addWidget(dmwindows::actionToolBar(
        this, {{Kivalaszt, "Kivalaszt", QStringLiteral("Kivalaszt (F10)"), [this] { KivalasztExecute(); }},
               {Frissit, "Frissit", QStringLiteral("Frissítés"), [this] { FrissitExecute(); }},
               {Kilepes, "Kilepes", QStringLiteral("Kilépés"), [this] { reject(); }}}));
    Kivalaszt->setShortcut(Qt::Key_F10);

    auto* fej = new QHBoxLayout;
    // Goes through the addresses of the members, so each new editor is stored in its own field.
    for (QLineEdit** e : {&Edit_nev, &Edit_kod, &Edit_hely}) {
        *e = new QLineEdit(this);
        (*e)->setReadOnly(true);
        fej->addWidget(*e);
    }
    Edit_nev->setObjectName(QStringLiteral("Edit_nev"));
    Edit_kod->setObjectName(QStringLiteral("Edit_kod"));
    Edit_hely->setObjectName(QStringLiteral("Edit_hely"));
    root->addLayout(fej);
    DBGrid1 = new QTableWidget(this);
    DBGrid1->setObjectName(QStringLiteral("DBGrid1"));
    DBGrid1->setColumnCount(int(EgyedNyilvantarto::cimek().size()));
    DBGrid1->setHorizontalHeaderLabels(EgyedNyilvantarto::cimek());
    DBGrid1->setSelectionBehavior(QAbstractItemView::SelectRows);
    DBGrid1->setSelectionMode(QAbstractItemView::SingleSelection);
    DBGrid1->setEditTriggers(QAbstractItemView::NoEditTriggers);
    // The filter sees Enter before the grid handles it.
    DBGrid1->installEventFilter(this);
    root->addWidget(DBGrid1);
    connect(DBGrid1, &QTableWidget::cellDoubleClicked, this, platform::ui::guarded([this] {
                if (KivalasztoMod) KivalasztExecute();
            }));
    // The order comes from the query, not from the table's own sorting, which would move grid rows
    // away from their entries in m_sorok.
    connect(DBGrid1->horizontalHeader(), &QHeaderView::sectionClicked, this,
            platform::ui::guarded([this](int c) { rendez(c); }));
    FormCreate();
}

void TTetel_egyed_nyilvantartoForm::FormShow()
{
    // Drops the last pick, so a showing that ends without one leaves an empty record.
    Kivalasztott = TTetelEgyediInfo{};
    Kivalaszt->setVisible(KivalasztoMod);
    // Disabled as well as hidden, so F10 does nothing outside pick mode.
    Kivalaszt->setEnabled(KivalasztoMod);
    TTetelInfo info;
    lookupsOf(m_dm).GetTetelInfo(TetelKod, QString(), QString(), QString(), info);
    Edit_nev->setText(info.nev);
    Edit_kod->setText(QString::number(TetelKod));
    // A fresh record also forgets the order chosen in the last showing. The index 3 used below
    // counts from 0 and fits the fourth cell FrissitExecute writes, muszak.
    m_keres = EgyedNyilvantartoKeres{};
    m_keres.tetelKod = TetelKod;
    m_keres.raktarKod = RaktarKod;
    m_keres.rmKod = RmKod;
    // First by the shift, ascending.
    m_keres.rendezes = EgyedNyilvantarto::oszlopok().at(3);
    // Needs the filled search record, so it comes after the assignments above.
    Edit_hely->setText(EgyedNyilvantarto(m_dm).fejlec(m_keres));
    FrissitExecute();
}

// Clicking the column already sorted by flips the direction; clicking another column changes the
// field and keeps the direction. Right after opening, a click on column 3 therefore turns the
// order to descending.
void TTetel_egyed_nyilvantartoForm::rendez(int oszlop)
{
    const QStringList o = EgyedNyilvantarto::oszlopok();
    if (oszlop < 0 || oszlop >= o.size()) return;
    if (m_keres.rendezes == o.at(oszlop)) m_keres.csokkeno = !m_keres.csokkeno;
    m_keres.rendezes = o.at(oszlop);
    FrissitExecute();
}

void TTetel_egyed_nyilvantartoForm::FrissitExecute()
{
    m_sorok = EgyedNyilvantarto(m_dm).sorok(m_keres);
    DBGrid1->setRowCount(int(m_sorok.size()));
    const QString idoMinta = QStringLiteral("yyyy.MM.dd. hh:mm");
    for (int i = 0; i < m_sorok.size(); ++i) {
        const EgyedNyilvantartoSor& s = m_sorok.at(i);
        const QStringList t{s.egyedi_azonosito, s.szabad.toHungarian(2), s.gyartas_datum.toString(QStringLiteral("yyyy.MM.dd.")),
                            s.muszak, s.minosites, s.megjegyzes, s.letrejott.toString(idoMinta),
                            s.modosult.toString(idoMinta)};
        for (int c = 0; c < t.size(); ++c) DBGrid1->setItem(i, c, new QTableWidgetItem(t.at(c)));
    }
    // Puts the selection on the first unit, so F10 or Enter has a row to act on at once. An empty
    // list has no current row, which KivalasztExecute checks for.
    if (!m_sorok.isEmpty()) DBGrid1->setCurrentCell(0, 0);
}

void TTetel_egyed_nyilvantartoForm::KivalasztExecute()
{
    // The method is public, so it checks the mode itself and does not rely on the action being
    // disabled.
    if (!KivalasztoMod) return;
    const int r = DBGrid1->currentRow();
    if (r < 0 || r >= m_sorok.size()) return;
    // Loads the full record by the unit's code. This must come before accept(), which ends in
    // done() and hands control back to the caller.
    dmstock::GetTetelEgyediInfo_via_kod(mainConnectionOf(m_dm), m_sorok.at(r).egyedi_azonosito_kod, Kivalasztott);
    accept();
}

// Both accept() and reject() end here, so the inputs are cleared whether or not a unit was picked.
void TTetel_egyed_nyilvantartoForm::done(int result)
{
    // The caller's inputs hold for one showing only.
    TetelKod = RaktarKod = RmKod = 0;
    KivalasztoMod = false;
    LumaroForm::done(result);
}

bool TTetel_egyed_nyilvantartoForm::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == DBGrid1 && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        // Key_Return is the main Enter key, Key_Enter the one on the number pad.
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            // Without pick mode Enter does nothing.
            if (KivalasztoMod) platform::ui::guarded([this] { KivalasztExecute(); })();
            // Consumed in both modes, so Enter does not travel on to the grid or to a default
            // button of the dialog.
            return true;
        }
    }
    return LumaroForm::eventFilter(watched, event);
}

} // namespace planning::shelves
