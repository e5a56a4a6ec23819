/*
 * Lists production runs for a date range and production number, shows the materials of the current
 * run in a second grid, and can cancel that run. A refresh copies the filter controls into
 * m_szuro, reads m_sorok through GyartasLista and draws it, so a row number in the main grid is
 * also an index into m_sorok. Showing the window, sorting and clearing the filter all end in that
 * refresh. A change of current row goes to sorValtas, which reloads the materials and decides
 * whether cancelling is enabled.
 */
#include "planning/production/window/gyartas_lista_form.h"

#include <QtGui/QAction>
#include <QtGui/QFont>
#include <QtWidgets/QDateEdit>
#include <QtWidgets/QFormLayout>
#include <QtWidgets/QHeaderView>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QTableWidget>
#include <QtWidgets/QVBoxLayout>

#include "data/windows/action_bar.h"
#include "platform/ui/action_boundary.h"
#include "platform/ui/dialog_service.h"

namespace planning::production {

namespace {

// The main grid's columns and the sort column each stands for.
const char* const kOszlopok[] = {"gyartasiszam", "tetel_nev", "sor2", "sor3", "sor4", "mennyiseg", "mee", "egyed_info"};

} // namespace

Tgyartas_listaForm::Tgyartas_listaForm(TDM& dm, QWidget* parent)
    : DmForm(dm, parent)
{
    setObjectName(QStringLiteral("gyartas_listaForm"));
    setWindowTitle(QStringLiteral("Gyártások listája"));
    auto* root = new QVBoxLayout(this);
    root->addWidget(dmwindows::actionToolBar(
        this, {{Frissit, "Frissit", QStringLiteral("Frissítés"), [this] { FrissitExecute(); }},
               {visszavonas, "visszavonas", QStringLiteral("Gyártás visszavonás"), [this] { visszavonasExecute(); }},
               {SpeedButton8, "SpeedButton8", QStringLiteral("Szűrési feltételek törlése"), [this] { SzuresTorles(); }},
               {Kilepes, "Kilepes", QStringLiteral("Kilépés"), [this] { close(); }}}));

    auto* form = new QFormLayout;
    root->addLayout(form);
    DateTimePicker1 = new QDateEdit(QDate::currentDate(), this);
    DateTimePicker1->setObjectName(QStringLiteral("DateTimePicker1"));
    DateTimePicker2 = new QDateEdit(QDate::currentDate(), this);
    DateTimePicker2->setObjectName(QStringLiteral("DateTimePicker2"));
    for (QDateEdit* d : {DateTimePicker1, DateTimePicker2}) d->setDisplayFormat(QStringLiteral("yyyy.MM.dd."));
    auto* datumok = new QHBoxLayout;
    datumok->addWidget(DateTimePicker1);
    datumok->addWidget(DateTimePicker2);
    form->addRow(QStringLiteral("Dátum szűrő:"), datumok);
    Edit_gyartasiszam = new QLineEdit(this);
    Edit_gyartasiszam->setObjectName(QStringLiteral("Edit_gyartasiszam"));
    form->addRow(QStringLiteral("Gyártásiszám:"), Edit_gyartasiszam);
    connect(Edit_gyartasiszam, &QLineEdit::returnPressed, this, platform::ui::guarded([this] { FrissitExecute(); }));

    DBGridMAIN = new QTableWidget(this);
    DBGridMAIN->setObjectName(QStringLiteral("DBGridMAIN"));
    // Eight columns to match kOszlopok and the values mutat builds with the number in front; the
    // materials grid leaves the number out and has seven.
    DBGridMAIN->setColumnCount(8);
    DBGridMAIN->setHorizontalHeaderLabels({QStringLiteral("Gyártásiszám"), QStringLiteral("Tétel név"),
                                           QStringLiteral("2. sor"), QStringLiteral("3. sor"), QStringLiteral("4. sor"),
                                           QStringLiteral("Mennyiség"), QStringLiteral("Mee."), QStringLiteral("E")});
    DBGridTetel = new QTableWidget(this);
    DBGridTetel->setObjectName(QStringLiteral("DBGridTetel"));
    DBGridTetel->setColumnCount(7);
    DBGridTetel->setHorizontalHeaderLabels({QStringLiteral("Tétel név"), QStringLiteral("2. sor"), QStringLiteral("3. sor"),
                                            QStringLiteral("4. sor"), QStringLiteral("Mennyiség"), QStringLiteral("Mee."),
                                            QStringLiteral("E")});
    for (QTableWidget* g : {DBGridMAIN, DBGridTetel}) {
        g->setSelectionBehavior(QAbstractItemView::SelectRows);
        g->setSelectionMode(QAbstractItemView::SingleSelection);
        g->setEditTriggers(QAbstractItemView::NoEditTriggers);
        root->addWidget(g);
    }
    connect(DBGridMAIN, &QTableWidget::currentCellChanged, this, [this] { sorValtas(); });
    connect(DBGridMAIN->horizontalHeader(), &QHeaderView::sectionClicked, this,
            platform::ui::guarded([this](int c) { rendez(c); }));
    FormCreate();
}

void Tgyartas_listaForm::FormShow()
{
    // First shown in ascending production-number order.
    m_szuro.rendezes = QStringLiteral("gyartasiszam");
    m_szuro.csokkeno = false;
    FrissitExecute();
}

void Tgyartas_listaForm::rendez(int oszlop)
{
    if (oszlop < 0 || oszlop >= int(std::size(kOszlopok))) return;
    const QString uj = QString::fromLatin1(kOszlopok[oszlop]);
    // A second click on the same column turns the direction round; a different column keeps the
    // current one. From descending gyartasiszam, a click on column 5 gives descending mennyiseg.
    // The order goes into the filter and the list is read again, since sorting the grid itself
    // would break the match between its rows and m_sorok.
    if (uj == m_szuro.rendezes) m_szuro.csokkeno = !m_szuro.csokkeno;
    m_szuro.rendezes = uj;
    FrissitExecute();
}

void Tgyartas_listaForm::mutat(QTableWidget* grid, const QList<GyartasListaSor>& sorok, bool szammal)
{
    // Keeps currentCellChanged quiet while rows are added or removed, so sorValtas doesn't run on
    // a half-filled grid.
    QSignalBlocker blocker(grid);
    grid->setRowCount(int(sorok.size()));
    for (int i = 0; i < sorok.size(); ++i) {
        const GyartasListaSor& s = sorok.at(i);
        QStringList t{s.nev, s.sor2, s.sor3, s.sor4, s.mennyiseg.toHungarian(2), s.mee, s.egyed_info};
        if (szammal) t.prepend(s.gyartasiszam);
        for (int c = 0; c < t.size(); ++c) {
            auto* it = new QTableWidgetItem(t.at(c));
            // A cancelled run is struck out.
            QFont f = it->font();
            f.setStrikeOut(s.athuzott());
            it->setFont(f);
            grid->setItem(i, c, it);
        }
    }
}

void Tgyartas_listaForm::FrissitExecute()
{
    m_szuro.tol = DateTimePicker1->date();
    m_szuro.ig = DateTimePicker2->date();
    m_szuro.gyartasiszam = Edit_gyartasiszam->text().trimmed();
    m_sorok = GyartasLista(m_dm).termekek(m_szuro);
    mutat(DBGridMAIN, m_sorok, true);
    if (!m_sorok.isEmpty()) DBGridMAIN->setCurrentCell(0, 0);
    // Called outright because setCurrentCell gives no signal when cell 0,0 was already current,
    // and with an empty list it isn't called at all; the materials would then stay those of an
    // earlier run.
    sorValtas();
}

void Tgyartas_listaForm::sorValtas()
{
    const int r = DBGridMAIN->currentRow();
    // currentRow() is -1 with nothing current. Both uses below test this flag first, so at(r)
    // isn't reached with a bad index, and without a row the materials grid is emptied.
    const bool van = r >= 0 && r < m_sorok.size();
    visszavonas->setEnabled(van && GyartasLista::visszavonhato(m_sorok.at(r)));
    mutat(DBGridTetel, van ? GyartasLista(m_dm).anyagok(m_sorok.at(r).gyartasiszam) : QList<GyartasListaSor>{},
          false);
}

void Tgyartas_listaForm::SzuresTorles()
{
    // Clearing sets the range to today rather than opening it. The sort column and direction in
    // m_szuro stay.
    DateTimePicker1->setDate(QDate::currentDate());
    DateTimePicker2->setDate(QDate::currentDate());
    Edit_gyartasiszam->clear();
    FrissitExecute();
}

void Tgyartas_listaForm::visszavonasExecute()
{
    const int r = DBGridMAIN->currentRow();
    if (r < 0 || r >= m_sorok.size() || !GyartasLista::visszavonhato(m_sorok.at(r))) return;
    // Copied before the dialog opens, so the question and the cancellation name the same run
    // whatever happens to m_sorok.
    const QString szam = m_sorok.at(r).gyartasiszam;
    visszavonas->setEnabled(false);
    platform::ui::ChoiceRequest k;
    k.text = GyartasLista::kerdes(szam);
    k.buttons = {QStringLiteral("Visszavonás"), QStringLiteral("Mégsem")};
    // The answer is the index in k.buttons: 0 is the cancellation, and anything else leaves the
    // run alone. sorValtas then sets the action's state again from the current row, as it was
    // switched off for the time of the question.
    if (platform::ui::choose(k) != 0) {
        sorValtas();
        return;
    }
    const VisszavonasEredmeny e = GyartasLista(m_dm).visszavonas(szam);
    if (!e.uzenet.isEmpty()) platform::ui::showMessage(e.uzenet);
    // The list shows the run as it was until it is refreshed.
    sorValtas();
}

} // namespace planning::production
