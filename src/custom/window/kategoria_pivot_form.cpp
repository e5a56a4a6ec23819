/*
 * Builds a table of partners against categories for a period and shows it in a grid, from where it
 * can be copied to the clipboard. KategoriaPivot holds the result; the grid model and the export
 * adapter both read its rows by reference. The model therefore has to be reset after each build,
 * or the grid would go on with the old row and column counts. Changing a date or a level does not
 * rebuild anything: it only puts a star on the build action until the next successful build.
 */
#include "custom/window/kategoria_pivot_form.h"

#include <QtCore/QAbstractTableModel>
#include <QtGui/QAction>
#include <QtGui/QFont>
#include <QtWidgets/QApplication>
#include <QtWidgets/QDateEdit>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QHeaderView>
#include <QtWidgets/QLabel>
#include <QtWidgets/QRadioButton>
#include <QtWidgets/QTableView>
#include <QtWidgets/QVBoxLayout>

#include "analyses/window/ablak_reszek.h"
#include "custom/window/custom_b_reszek.h"
#include "data/windows/ini_funct_widgets.h"

namespace custom {

// The pivot as the grid shows it: "Partner" and a column per category.
class KategoriaPivotModel : public QAbstractTableModel {
public:
    // The pivot belongs to the window and is only referred to here.
    explicit KategoriaPivotModel(const KategoriaPivot& p, QObject* parent) : QAbstractTableModel(parent), m_p(p) {}
    // Nothing stands between begin and end because the pivot has already changed when this is
    // called; the pair makes the grid read counts, headers and cells anew.
    void reset()
    {
        beginResetModel();
        endResetModel();
    }
    int rowCount(const QModelIndex& parent = {}) const override
    {
        // A valid parent means a cell, and cells of a table have no children. Before the first
        // build the table is empty.
        return parent.isValid() || !m_p.built() ? 0 : int(m_p.sorok().size());
    }
    int columnCount(const QModelIndex& parent = {}) const override
    {
        // One more than the categories, for the partner column in front: 4 categories give 5
        // columns, with column 1 showing category 0.
        return parent.isValid() || !m_p.built() ? 0 : int(m_p.oszlopok().size()) + 1;
    }
    QVariant data(const QModelIndex& index, int role) const override
    {
        if (!index.isValid()) return {};
        // The row is not checked against the pivot, so an index from before a build must not be
        // used after it; the reset in the model takes care of that for the grid.
        const PivotSor& sor = m_p.sorok()[size_t(index.row())];
        // Applies to every column, so a row marked by osszesen() is bold across its whole width.
        if (role == Qt::FontRole && sor.osszesen()) {
            QFont f;
            f.setBold(true);
            return f;
        }
        // Only the category figures are aligned right; the partner names keep the default
        // alignment.
        if (role == Qt::TextAlignmentRole && index.column() > 0) return int(Qt::AlignRight | Qt::AlignVCenter);
        if (role != Qt::DisplayRole) return {};
        return index.column() == 0 ? sor.partnerNev : m_p.cellaSzoveg(index.row(), index.column() - 1);
    }
    QVariant headerData(int section, Qt::Orientation o, int role) const override
    {
        if (o != Qt::Horizontal || role != Qt::DisplayRole) return QAbstractTableModel::headerData(section, o, role);
        return m_p.cimek().value(section);
    }

private:
    const KategoriaPivot& m_p;
};

namespace {

// The pivot's rows as the clipboard copies them: the partner name is text.
class PivotExportRows : public IniFunct::ExportRows {
public:
    // The titles are copied once, so a label lookup need not ask the pivot again, while the rows
    // are read from the pivot itself, which must stay unchanged during the export.
    explicit PivotExportRows(const KategoriaPivot& p) : m_p(p), m_cimek(p.cimek()) {}
    int columnCount() const override { return int(m_cimek.size()); }
    QString columnLabel(int column) const override { return m_cimek.value(column); }
    bool isTextColumn(int column) const override { return column == 0; }
    int rowCount() const override { return m_p.built() ? int(m_p.sorok().size()) : 0; }
    QString text(int row, int column) const override
    {
        // Uses the same column shift as the grid model, so the clipboard gets the cell texts that
        // the grid shows.
        return column == 0 ? m_p.sorok()[size_t(row)].partnerNev : m_p.cellaSzoveg(row, column - 1);
    }

private:
    const KategoriaPivot& m_p;
    QStringList m_cimek;
};

} // namespace

T_73_egyedi_statisztika_zuboForm::T_73_egyedi_statisztika_zuboForm(TDM& dm, platform::db::Connection& conn, QWidget* parent)
    : LumaroForm(dm, parent)
    , m_pivot(std::make_unique<KategoriaPivot>(conn))
{
    auto* outer = cbAblak(this, QStringLiteral("_73_egyedi_statisztika_zuboForm"),
                          QStringLiteral("Egyedi értékesítés statisztika Zubo Kft."), true);
    auto* sor = new QHBoxLayout;
    outer->addLayout(sor);
    sor->addWidget(new QLabel(QStringLiteral("Számla kelte:"), this));
    int n = 0;
    // The loop runs over the addresses of the members, so one body creates both boxes and stores
    // them; the counter names them DateEdit1 and DateEdit2.
    for (QDateEdit** d : {&DateEdit1, &DateEdit2}) {
        *d = new QDateEdit(QDate::currentDate(), this);
        (*d)->setObjectName(QStringLiteral("DateEdit%1").arg(++n));
        (*d)->setCalendarPopup(true);
        (*d)->setDisplayFormat(QStringLiteral("yyyy.MM.dd."));
        sor->addWidget(*d);
        // The handler uses the build action, which is still null at this point. No date or level
        // may change until ablakAkcio has created it further down.
        connect(*d, &QDateEdit::dateChanged, this, [this] { elavult(true); });
    }
    // The numbering starts again, so the names are RadioButton1 to RadioButton3.
    n = 0;
    for (auto [gomb, felirat] : {std::pair{&RadioButton1, QStringLiteral("Első szintű")}, std::pair{&RadioButton2, QStringLiteral("Két szintű")},
                                 std::pair{&RadioButton3, QStringLiteral("Három szintű")}}) {
        *gomb = new QRadioButton(felirat, this);
        (*gomb)->setObjectName(QStringLiteral("RadioButton%1").arg(++n));
        sor->addWidget(*gomb);
        // Switching the level fires this twice, for the button going off and the one going on.
        // That does no harm, as elavult just sets the same text again.
        connect(*gomb, &QRadioButton::toggled, this, [this] { elavult(true); });
    }
    sor->addStretch();
    DBGrid1 = new QTableView(this);
    DBGrid1->setObjectName(QStringLiteral("DBGrid1"));
    m_model = new KategoriaPivotModel(*m_pivot, this);
    DBGrid1->setModel(m_model);
    DBGrid1->verticalHeader()->hide();
    DBGrid1->setEditTriggers(QAbstractItemView::NoEditTriggers);
    outer->addWidget(DBGrid1, 1);
    analyses::ablakAkcio(this, tablazat_felepites, "tablazat_felepites", QStringLiteral("Táblázat felépítése"),
                         [this] { tablazat_felepitesExecute(); });
    analyses::ablakAkcio(this, ExportalasVagolapra, "ExportalasVagolapra", QStringLiteral("Exportálás vágólapra"),
                         [this] { ExportalasVagolapraExecute(); });
    analyses::segitsegKilepes(this, Segitseg, Kilepes, 0);
    analyses::addGombsor(this, outer, {tablazat_felepites, ExportalasVagolapra, Segitseg, Kilepes});
    // There is nothing to copy until a build has produced rows.
    ExportalasVagolapra->setEnabled(false);
    resize(900, 560);
    FormCreate();
}

T_73_egyedi_statisztika_zuboForm::~T_73_egyedi_statisztika_zuboForm() = default;

void T_73_egyedi_statisztika_zuboForm::FormShow()
{
    DateEdit1->setDate(QDate::currentDate());
    DateEdit2->setDate(QDate::currentDate());
    // On the first show this turns the button on, which fires toggled, so the build action carries
    // its star from the start.
    RadioButton3->setChecked(true);
}

PivotSzint T_73_egyedi_statisztika_zuboForm::szint() const
{
    if (RadioButton1->isChecked()) return PivotSzint::Elso;
    if (RadioButton2->isChecked()) return PivotSzint::Ket;
    // Also the answer when no button is checked, as before the first FormShow.
    return PivotSzint::Harom;
}

void T_73_egyedi_statisztika_zuboForm::elavult(bool on)
{
    tablazat_felepites->setText(on ? QStringLiteral("Táblázat felépítése *") : QStringLiteral("Táblázat felépítése"));
}

void T_73_egyedi_statisztika_zuboForm::tablazat_felepitesExecute()
{
    // Keeps the action from being started again during the build.
    tablazat_felepites->setEnabled(false);
    QApplication::setOverrideCursor(Qt::WaitCursor);
    // Runs when the method is left, also if the build throws, so the cursor and the action always
    // come back. Copying is then allowed only if the pivot is built and has rows, and the grid is
    // reset in either case, since a failed build may have changed the pivot too.
    struct Vissza {
        T_73_egyedi_statisztika_zuboForm* f;
        ~Vissza()
        {
            QApplication::restoreOverrideCursor();
            f->tablazat_felepites->setEnabled(true);
            f->ExportalasVagolapra->setEnabled(f->m_pivot->built() && !f->m_pivot->sorok().empty());
            f->m_model->reset();
        }
    } vissza{this};
    m_pivot->build(DateEdit1->date(), DateEdit2->date(), szint());
    // Reached only when the build succeeded; after an exception the star stays and shows that the
    // grid does not match the settings.
    elavult(false);
}

// Gives the pivot as export text without touching the clipboard, from the same adapter that the
// copy uses.
QString T_73_egyedi_statisztika_zuboForm::exportSzoveg() const
{
    return IniFunct::BuildExportText(PivotExportRows(*m_pivot), true);
}

void T_73_egyedi_statisztika_zuboForm::ExportalasVagolapraExecute()
{
    ExportalasVagolapra->setEnabled(false);
    // Sets the action by the pivot's state, with the same condition as after a build, rather than
    // simply switching it on; this also happens when the copy throws.
    struct Vissza {
        T_73_egyedi_statisztika_zuboForm* f;
        ~Vissza() { f->ExportalasVagolapra->setEnabled(f->m_pivot->built() && !f->m_pivot->sorok().empty()); }
    } vissza{this};
    IniFunct::ExportQueryToClipboard(PivotExportRows(*m_pivot), true);
}

} // namespace custom
