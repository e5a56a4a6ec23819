/*
 * Shows two grids for one contact address, its subscriptions on the left and the remaining lists
 * on the right, and moves lists between them. setInput() creates the rules object for the address
 * and has to come before the window is shown, because refresh() and the subscription buttons do
 * nothing without it. Each change goes through the rules to the database, and refresh() then reads
 * both grids anew, so they are not adjusted by hand.
 */
#include "crm/mail/window/emailtar_bejegyzes_form.h"

#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QHeaderView>
#include <QtWidgets/QLabel>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QTableWidget>
#include <QtWidgets/QVBoxLayout>

#include "platform/ui/action_boundary.h"

namespace {

QTableWidget* listGrid(QWidget* parent, const char* name)
{
    auto* g = new QTableWidget(0, 1, parent);
    g->setObjectName(QLatin1String(name));
    g->setHorizontalHeaderLabels({QStringLiteral("Listanév")});
    g->horizontalHeader()->setStretchLastSection(true);
    g->verticalHeader()->hide();
    g->setSelectionBehavior(QAbstractItemView::SelectRows);
    g->setSelectionMode(QAbstractItemView::SingleSelection);
    g->setEditTriggers(QAbstractItemView::NoEditTriggers);
    return g;
}

// Rows are overwritten in place: going from five to three drops the last two, and setItem()
// deletes the item it replaces. The first row becomes current, so the buttons have something to
// work on without a click; an empty list leaves no current item.
void fill(QTableWidget* g, const QList<crm::ListaSor>& sorok)
{
    g->setRowCount(int(sorok.size()));
    for (int i = 0; i < sorok.size(); ++i) {
        auto* item = new QTableWidgetItem(sorok[i].nev);
        // The code the buttons work with: a subscription's in the left grid, a list's in the right
        // one.
        item->setData(Qt::UserRole, sorok[i].kod);
        item->setData(Qt::UserRole + 1, sorok[i].listaKod);
        g->setItem(i, 0, item);
    }
    if (!sorok.isEmpty()) g->setCurrentCell(0, 0);
}

// Gives 0 when no row is current, which the callers take as nothing chosen; a real code therefore
// must not be 0.
int currentKod(QTableWidget* g)
{
    const QTableWidgetItem* item = g->currentItem();
    return item ? item->data(Qt::UserRole).toInt() : 0;
}

} // namespace

TEmailtar_bejegyzesForm::TEmailtar_bejegyzesForm(TDM& dm, QWidget* parent) : LumaroForm(dm, parent), m_dm(dm)
{
    setObjectName(QStringLiteral("Emailtar_bejegyzesForm"));
    setWindowTitle(QStringLiteral("E-mail lista bejegyzés"));
    auto* layout = new QVBoxLayout(this);
    Fejlec = new QLabel(this);
    layout->addWidget(Fejlec);
    auto* row = new QHBoxLayout;
    layout->addLayout(row, 1);
    BejegyzesGrid = listGrid(this, "BejegyzesGrid");
    row->addWidget(BejegyzesGrid, 1);
    auto* buttons = new QVBoxLayout;
    Hozzaad = new QPushButton(QStringLiteral("<"), this);
    Torol = new QPushButton(QStringLiteral(">"), this);
    TorolMind = new QPushButton(QStringLiteral(">>"), this);
    Hozzaad->setObjectName(QStringLiteral("Hozzaad"));
    Torol->setObjectName(QStringLiteral("Torol"));
    TorolMind->setObjectName(QStringLiteral("TorolMind"));
    Hozzaad->setToolTip(QStringLiteral("Hozzáadás"));
    Torol->setToolTip(QStringLiteral("Törlés"));
    TorolMind->setToolTip(QStringLiteral("Összes törlése"));
    buttons->addWidget(Hozzaad);
    buttons->addStretch();
    buttons->addWidget(Torol);
    buttons->addStretch();
    buttons->addWidget(TorolMind);
    row->addLayout(buttons);
    auto* right = new QVBoxLayout;
    right->addWidget(new QLabel(QStringLiteral("Még nem regisztrált E-mail listák"), this));
    ListaGrid = listGrid(this, "ListaGrid");
    right->addWidget(ListaGrid, 1);
    row->addLayout(right, 1);
    Listak = new QPushButton(QStringLiteral("E-mail listák"), this);
    Listak->setObjectName(QStringLiteral("Listak"));
    row->addWidget(Listak, 0, Qt::AlignTop);

    connect(Hozzaad, &QPushButton::clicked, this, platform::ui::guarded([this] {
                // Adding takes a list's code from the right grid, while deleting below takes a
                // subscription's code from the left. The two are different keys and cannot be
                // swapped.
                const int lista = currentKod(ListaGrid);
                if (!m_rules || lista == 0) return;
                m_rules->hozzaad(lista);
                refresh();
            }));
    connect(Torol, &QPushButton::clicked, this, platform::ui::guarded([this] {
                const int kod = currentKod(BejegyzesGrid);
                if (!m_rules || kod == 0) return;
                m_rules->torol(kod);
                refresh();
            }));
    connect(TorolMind, &QPushButton::clicked, this, platform::ui::guarded([this] {
                // Works on the whole address whichever row is selected, so it asks only whether
                // there is a row at all.
                if (!m_rules || BejegyzesGrid->rowCount() == 0) return;
                m_rules->torolMind();
                refresh();
            }));
    connect(Listak, &QPushButton::clicked, this, platform::ui::guarded([this] {
                // Without a picker, or with nothing picked, lista is 0 and the grids are simply
                // reread, which also brings in lists changed while the picker was open.
                const int lista = pickLista ? pickLista(currentKod(ListaGrid)) : 0;
                refresh(lista);
                ListaGrid->setFocus();
            }));
}

void TEmailtar_bejegyzesForm::setInput(int partnerKod, int emailtarKod, const QString& fejlec)
{
    // Replaces the rules of an earlier address. The grids keep their old rows until the next
    // refresh().
    m_rules = std::make_unique<crm::EmailtarBejegyzesek>(m_dm, partnerKod, emailtarKod);
    Fejlec->setText(fejlec);
}

void TEmailtar_bejegyzesForm::FormShow() { refresh(); }

void TEmailtar_bejegyzesForm::refresh(int selectLista)
{
    if (!m_rules) return;
    fill(BejegyzesGrid, m_rules->bejegyzesek());
    fill(ListaGrid, m_rules->szabadListak());
    // fill() has just selected row 0, and this moves the selection: with the codes 4, 9 and 12 on
    // the right, 9 selects row 1. A picked list the address already holds is not in this grid, so
    // row 0 stays; 0 skips the search.
    for (int i = 0; selectLista && i < ListaGrid->rowCount(); ++i)
        if (ListaGrid->item(i, 0)->data(Qt::UserRole).toInt() == selectLista) ListaGrid->setCurrentCell(i, 0);
}
