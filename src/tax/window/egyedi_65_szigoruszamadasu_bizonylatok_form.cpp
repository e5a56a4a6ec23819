/*
 * Lists a quarter's lines of strict-accountability documents and writes them into an ESZIG sheet.
 * Year, quarter and the two check boxes are read together as an EszigSelection by
 * CurrentSelection, which both the refresh and the export use. FrissitExecute fills the query and
 * copies its lines into m_lines; the export passes that copy to BuildEszig. SzigModel only changes
 * how rows look in the grid and has no part in what is exported.
 */
#include "tax/window/egyedi_65_szigoruszamadasu_bizonylatok_form.h"

#include <QtGui/QColor>
#include <QtGui/QFont>
#include <QtWidgets/QCheckBox>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QHeaderView>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QSpinBox>
#include <QtWidgets/QStyle>
#include <QtWidgets/QTableView>
#include <QtWidgets/QToolBar>
#include <QtWidgets/QVBoxLayout>

#include "data/dm_connection.h"
#include "data/ini_funct_env.h"
#include "data/ini_funct_settings.h"
#include "data/tax_forms.h"
#include "data/windows/column_actions.h"
#include "data/windows/ini_funct_forms.h"
#include "platform/db/value.h"
#include "platform/ui/dialog_service.h"
#include "platform/widgets/dataset_model.h"
#include "tax/window/sheet_list.h"

namespace tax {

namespace {

// Lines of a cancelling or cancelled document are struck out; buy-backs
// (negative quantity) of other documents are red unless selected.
class SzigModel : public platform::ui::DatasetModel {
public:
    using DatasetModel::DatasetModel;
    QTableView* view = nullptr;
    QVariant data(const QModelIndex& index, int role) const override
    {
        // Text and other roles come from the base model; for colour and font an empty QVariant
        // leaves the view's default.
        if (role != Qt::ForegroundRole && role != Qt::FontRole) return DatasetModel::data(index, role);
        platform::db::Dataset* ds = dataset();
        if (!ds || !ds->isActive()) return {};
        const auto value = [&](const char* name) {
            // A field missing from the result gives an empty value, which reads as code 0 and as a
            // quantity without a minus sign, so the row looks ordinary.
            const platform::db::Field* f = ds->findField(QLatin1String(name));
            return f ? ds->valueAt(index.row(), f->index()) : QVariant();
        };
        const bool storno = value("sztornozott_bizonylat_kod").toInt() != 0 || value("sztornozo_bizonylat_kod").toInt() != 0;
        if (role == Qt::FontRole) {
            if (!storno) return {};
            QFont font;
            font.setStrikeOut(true);
            return font;
        }
        // isRowSelected wants every cell of the row selected, so picking a single cell does not
        // remove the red.
        const bool selected = view && view->selectionModel() && view->selectionModel()->isRowSelected(index.row());
        // The sign is read from the text: -2 turns red, 2 does not, and a cancelled line with -2
        // is struck out but keeps its normal colour.
        if (!storno && !selected && platform::db::valueToString(value("mennyiseg")).startsWith(u'-'))
            return QColor(Qt::red);
        return {};
    }
};

} // namespace

TEGYEDI_65_szigoruszamadasu_bizonylatokForm::TEGYEDI_65_szigoruszamadasu_bizonylatokForm(TDM& dm, QWidget* parent)
    : AnykSheetForm(dm, parent, QStringLiteral("EGYEDI_65_szigoruszamadasu_bizonylatokForm"),
                    QStringLiteral("Szigorúszámadású bizonylatok feladása ANYK - SZIG bevallásba"))
{
    auto* root = new QVBoxLayout(this);
    auto* period = new QHBoxLayout;
    period->addWidget(new QLabel(QStringLiteral("Év:"), this));
    SpinEdit_ev = new QSpinBox(this);
    SpinEdit_ev->setObjectName(QStringLiteral("SpinEdit_ev"));
    SpinEdit_ev->setRange(2000, 2050);
    period->addWidget(SpinEdit_ev);
    period->addWidget(new QLabel(QStringLiteral("Negyedév:"), this));
    SpinEdit_nev = new QSpinBox(this);
    SpinEdit_nev->setObjectName(QStringLiteral("SpinEdit_nev"));
    SpinEdit_nev->setRange(1, 4);
    period->addWidget(SpinEdit_nev);
    for (QSpinBox* s : {SpinEdit_ev, SpinEdit_nev}) {
        // Changed with the arrows only.
        s->setKeyboardTracking(false);
        s->findChild<QLineEdit*>()->setReadOnly(true);
        // Connected after setRange, which lifts the initial 0 to 2000 or 1: that change would call
        // markPending while Frissit is still null.
        connect(s, &QSpinBox::valueChanged, this, [this] { markPending(); });
    }
    period->addStretch(1);
    root->addLayout(period);
    CheckBox_minuszkizar = new QCheckBox(QStringLiteral("Termék visszavásárlás sorok kizárása a jelentésből"), this);
    CheckBox_minuszkizar->setObjectName(QStringLiteral("CheckBox_minuszkizar"));
    CheckBox_str_kizar = new QCheckBox(QStringLiteral("Sztornózó és sztornózott bizonylatok kizárása a jelentésből"), this);
    CheckBox_str_kizar->setObjectName(QStringLiteral("CheckBox_str_kizar"));
    for (QCheckBox* c : {CheckBox_minuszkizar, CheckBox_str_kizar}) {
        connect(c, &QCheckBox::toggled, this, [this] { markPending(); });
        root->addWidget(c);
    }
    raktar_mozgas_szig_ZQuery.setName(QStringLiteral("raktar_mozgas_szig_ZQuery"));
    raktar_mozgas_szig_ZQuery.addCalculatedField(QStringLiteral("megjegyzes_txt"), platform::db::FieldType::String,
                                                 QStringLiteral("Információs sor"));
    raktar_mozgas_szig_ZQuery.events().onCalcFields = [](platform::db::Dataset& ds) {
        // The calculated column holds at most the first 200 characters: a note of 250 loses its
        // last 50 here, while megjegyzes itself is untouched.
        ds.fieldByName(QStringLiteral("megjegyzes_txt")).setValue(ds.fieldByName(QStringLiteral("megjegyzes")).asString().left(200));
    };
    auto* model = new SzigModel(&raktar_mozgas_szig_ZQuery, this);
    DBGrid1Model = model;
    DBGrid1 = sheetGrid(*this, model,
                        {{QStringLiteral("bizonylatszam"), QStringLiteral("Bizonylatszám")},
                         {QStringLiteral("mennyiseg"), QStringLiteral("Mennyiség")},
                         {QStringLiteral("kelte"), QStringLiteral("Kelte")},
                         {QStringLiteral("partner_nev"), QStringLiteral("Partner")},
                         {QStringLiteral("megjegyzes_txt"), QStringLiteral("Információs sor")}});
    // sheetGrid needs the model first, so the model learns its view only afterwards; without it,
    // selected buy-back rows would stay red.
    model->view = DBGrid1;
    root->addWidget(DBGrid1, 1);

    anykAkciok(QStringLiteral("ANYK_export"));
    dmwindows::gridColumnActions(this, DBGrid1, OszlopKarbantartas, OszlopMentes);
    anykSav(root);
    resize(800, 500);
    FormCreate();
}

EszigSelection TEGYEDI_65_szigoruszamadasu_bizonylatokForm::CurrentSelection() const
{
    EszigSelection s;
    s.year = SpinEdit_ev->value();
    s.quarter = SpinEdit_nev->value();
    s.excludeBuyBack = CheckBox_minuszkizar->isChecked();
    s.excludeStorno = CheckBox_str_kizar->isChecked();
    return s;
}

void TEGYEDI_65_szigoruszamadasu_bizonylatokForm::FrissitExecute()
{
    // Taken once, so the statement and its parameters describe the same quarter and exclusions.
    const EszigSelection sel = CurrentSelection();
    TZReadOnlyQuery& q = raktar_mozgas_szig_ZQuery;
    openSheetList(mainConnectionOf(m_dm), q, EszigLinesSql(sel), EszigLinesParams(sel));
    m_lines = EszigLinesOf(q);
    // The user's layout again, as the list came back with its own columns.
    IniFunct::LoadGridLayout(formDataModule(), FormName(), DBGrid1);
    frissitve();
}

// Does not query again: the lines are those of the last refresh, and an empty m_lines is passed on
// to BuildEszig as it is. If ESZIG.csv cannot be read, the path is empty and no sheet is written.
QString TEGYEDI_65_szigoruszamadasu_bizonylatokForm::ANYK_exportExecute()
{
    TDM& dm = m_dm;
    TaxFormsService taxForms = taxFormsOf(dm);
    if (!taxForms.ANYK_ReadData(taxForms.ANYK_kbmMemTable(), IniFunct::ExeDir() + QStringLiteral("abev/ESZIG.csv")))
        return {};
    const EszigBuild b = BuildEszig(dm, CurrentSelection(), m_lines);
    // Warnings are shown one after another but do not stop the export: the sheet is written after
    // the last one.
    for (const QString& w : b.warnings) platform::ui::showMessage(w);
    const QString path = WriteAnykSheet(b.sheet, now(), IniFunct::GetExeVersion());
    atadas(path);
    return path;
}

void TEGYEDI_65_szigoruszamadasu_bizonylatokForm::FormShow()
{
    IniFunct::SetFormAppearance(formDataModule(), this);
    const EszigSelection d = EszigSelection::defaults(now().date());
    SpinEdit_ev->setValue(d.year);
    SpinEdit_nev->setValue(d.quarter);
    // Both exclusions start switched on, so buy-backs and cancelled pairs come into the selection
    // only after the user unticks a box and refreshes.
    CheckBox_minuszkizar->setChecked(true);
    CheckBox_str_kizar->setChecked(true);
    // Setting the controls above may have set the refresh mark; this run clears it.
    FrissitExecute();
}

} // namespace tax
