/*
 * Lists the pending order lines of one item in one warehouse, from the supplier side or the
 * customer side. Two thin subclasses share all the logic and differ in object name, title and the
 * flag that picks the query. The caller sets TetelKod and RaktarKod, then FormShow turns them into
 * names and calls Frissites, which queries the rows and copies them into the in-memory table
 * behind the grid. FormClose empties that table but keeps its fields, so the next Frissites can
 * fill it again.
 */
#include "planning/orders/window/fuggo_rendelesek_form.h"

#include <QtGui/QAction>
#include <QtWidgets/QFormLayout>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QTableView>
#include <QtWidgets/QVBoxLayout>

#include "data/dm_connection.h"
#include "data/info_lookups.h"
#include "data/windows/action_bar.h"
#include "data/windows/column_actions.h"
#include "data/windows/ini_funct_forms.h"
#include "planning/orders/fuggo_rendelesek.h"
#include "planning/orders/window/rendeles_racs.h"
#include "platform/db/mem_table.h"
#include "platform/ui/action_boundary.h"

namespace planning::orders {

using platform::ui::guarded;

// The memory table gets its fields and is opened before the grid is built on it, and FormCreate
// runs last, when the widgets, actions and connections exist.
TFuggoRendelesekForm::TFuggoRendelesekForm(TDM& dm, QWidget* parent, const QString& name, const QString& title, bool szallitoi)
    : LumaroForm(dm, parent)
    , m_dm(dm)
    , m_sorok(std::make_unique<platform::db::MemTable>())
    , m_szallitoi(szallitoi)
{
    setObjectName(name);
    setWindowTitle(title);
    setWindowFlag(Qt::WindowStaysOnTopHint);
    m_sorok->setObjectName(QStringLiteral("SorokMemoryTable"));
    // Frissites appends records by position, so a change in the order of these three fields has to
    // be made there too.
    m_sorok->addField(QStringLiteral("partner"), platform::db::FieldType::String);
    m_sorok->addField(QStringLiteral("szallitas"), platform::db::FieldType::Date);
    m_sorok->addField(QStringLiteral("mennyiseg"), platform::db::FieldType::Decimal);
    m_sorok->createFields();
    m_sorok->fieldByName(QStringLiteral("mennyiseg")).setDisplayFormat(QStringLiteral("###,###,##0.00"));
    m_sorok->open();

    addWindowAction(OszlopKarbantartas, "OszlopKarbantartas", QStringLiteral("Táblázat oszlopainak karbantartása"));
    addWindowAction(OszlopMentes, "OszlopMentes", QStringLiteral("Táblázat oszlopbeállításainak mentése"));
    addWindowAction(Segitseg, "Segitseg", QStringLiteral("Segítség"));
    addWindowAction(Kilepes, "Kilepes", QStringLiteral("Kilépés"));
    auto* root = new QVBoxLayout(this);
    auto* fejlec = new QFormLayout;
    Edit_tetel = new QLineEdit(this);
    Edit_tetel->setObjectName(QStringLiteral("Edit_tetel"));
    Edit_raktar = new QLineEdit(this);
    Edit_raktar->setObjectName(QStringLiteral("Edit_raktar"));
    // Both lines just show names looked up from the codes; typing here could not change the query.
    for (QLineEdit* e : {Edit_tetel, Edit_raktar}) e->setReadOnly(true);
    fejlec->addRow(QStringLiteral("Tétel:"), Edit_tetel);
    fejlec->addRow(QStringLiteral("Raktár:"), Edit_raktar);
    root->addLayout(fejlec);
    DBGrid1 = rendelesRacs(this, QStringLiteral("DBGrid1"), m_sorok.get(),
                           {{QStringLiteral("partner"), QStringLiteral("Partner")},
                            {QStringLiteral("szallitas"), QStringLiteral("Szállítás")},
                            {QStringLiteral("mennyiseg"), QStringLiteral("Mennyiség")}});
    // With this policy Qt builds the right-click menu from the grid's own actions, which the next
    // line adds.
    DBGrid1->setContextMenuPolicy(Qt::ActionsContextMenu);
    DBGrid1->addActions({OszlopKarbantartas, OszlopMentes});
    root->addWidget(DBGrid1, 1);
    AddLayoutGrid(DBGrid1);
    auto* gombok = new QHBoxLayout;
    gombok->addStretch();
    gombok->addWidget(dmwindows::actionPushButton(Kilepes, this));
    root->addLayout(gombok);
    connect(OszlopKarbantartas, &QAction::triggered, this, guarded([this] { dmwindows::editGridColumns(DBGrid1); }));
    // Frissites ends by loading the stored layout, so after a save the grid shows what was stored,
    // along with freshly queried rows.
    connect(OszlopMentes, &QAction::triggered, this, guarded([this] {
                SaveGridLayouts();
                Frissites();
            }));
    connect(Kilepes, &QAction::triggered, this, &QWidget::close);
    FormCreate();
}

// Defined here because the header only forward-declares MemTable, and unique_ptr needs the
// complete type to delete it.
TFuggoRendelesekForm::~TFuggoRendelesekForm() = default;

void TFuggoRendelesekForm::FormShow()
{
    TTetelInfo t;
    lookupsOf(m_dm).GetTetelInfo(TetelKod, QString(), QString(), QString(), t);
    Edit_tetel->setText(t.nev);
    TRaktarInfo r;
    lookupsOf(m_dm).GetRaktarInfo(RaktarKod, r);
    Edit_raktar->setText(r.nev);
    Frissites();
    DBGrid1->setFocus();
}

void TFuggoRendelesekForm::FormClose() { m_sorok->emptyTable(); }

// The query runs before the table is touched, so if it throws, the previous rows stay and the
// controls have not been disabled.
void TFuggoRendelesekForm::Frissites()
{
    platform::db::Connection& conn = mainConnectionOf(m_dm);
    const QList<FuggoSor> sorok =
        m_szallitoi ? fuggoSzallitoiRendelesek(conn, TetelKod, RaktarKod) : fuggoVevoiRendelesek(conn, TetelKod, RaktarKod);
    m_sorok->disableControls();
    m_sorok->emptyTable();
    for (const FuggoSor& s : sorok) m_sorok->appendRecord({s.partner, s.szallitas, QVariant::fromValue(s.mennyiseg)});
    m_sorok->enableControls();
    // Appending leaves the cursor on the last record; this returns it to the top.
    m_sorok->first();
    IniFunct::LoadGridLayout(formDataModule(), FormName(), DBGrid1);
}

Ttetel_rendelt_tablaForm::Ttetel_rendelt_tablaForm(TDM& dm, QWidget* parent)
    : TFuggoRendelesekForm(dm, parent, QStringLiteral("tetel_rendelt_tablaForm"), QStringLiteral("Függő SZÁLLÍTÓI rendelések"), true)
{
}

Ttetel_foglalas_tablaForm::Ttetel_foglalas_tablaForm(TDM& dm, QWidget* parent)
    : TFuggoRendelesekForm(dm, parent, QStringLiteral("tetel_foglalas_tablaForm"),
                           QStringLiteral("Függő VEVŐI rendelések (visszaigazolások)"), false)
{
}

} // namespace planning::orders
