/*
 * Collects one month's invoices by payment method and turns them into a PTGSZLAH sheet. The month
 * picker and m_fizetesmod are the filter; changing either only marks the list as waiting, through
 * markPending. FrissitExecute runs the query for that filter and copies its rows into m_invoices,
 * and ANYK_exportExecute builds the sheet from that copy, not from the grid. FormShow sets both
 * filter values and then refreshes, which also clears the mark they may have set.
 */
#include "tax/window/egyedi_64_szamla_feladas_anyk_ptgszlaa_form.h"

#include <QtGui/QKeyEvent>
#include <QtWidgets/QDateEdit>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QHeaderView>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QStyle>
#include <QtWidgets/QTableView>
#include <QtWidgets/QToolBar>
#include <QtWidgets/QToolButton>
#include <QtWidgets/QVBoxLayout>

#include "data/dm_connection.h"
#include "data/info_lookups.h"
#include "data/ini_funct_abev.h"
#include "data/ini_funct_env.h"
#include "data/ini_funct_settings.h"
#include "data/pick_code.h"
#include "data/pick_reference.h"
#include "data/tax_forms.h"
#include "data/temp_folder.h"
#include "data/windows/ini_funct_forms.h"
#include "platform/ui/action_boundary.h"
#include "platform/db/value.h"
#include "platform/ui/dialog_service.h"
#include "platform/widgets/dataset_model.h"
#include "tax/window/sheet_list.h"

namespace tax {

using platform::ui::guarded;

TEGYEDI_64_szamla_feladas_anyk_ptgszlaaForm::TEGYEDI_64_szamla_feladas_anyk_ptgszlaaForm(TDM& dm, QWidget* parent)
    : AnykSheetForm(dm, parent, QStringLiteral("EGYEDI_64_szamla_feladas_anyk_ptgszlaaForm"),
                    QStringLiteral("PTGSZLAH adatlap a pénztárgéphasználatra kötelezett, bizonylat-kibocsátási "
                                   "kötelezettségét kizárólag számlával teljesítő adózók adatszolgáltatásához"))
{
    auto* root = new QVBoxLayout(this);
    auto* head = new QLabel(QStringLiteral("ANyK - PTGSZLAH feladás"), this);
    QFont hf = head->font();
    hf.setBold(true);
    head->setFont(hf);
    root->addWidget(head);

    auto* filters = new QHBoxLayout;
    filters->addWidget(new QLabel(QStringLiteral("Fizetésmód:"), this));
    Edit_Fizetesmod_kod = new QLineEdit(this);
    Edit_Fizetesmod_kod->setObjectName(QStringLiteral("Edit_Fizetesmod_kod"));
    Edit_Fizetesmod_kod->setReadOnly(true);
    Edit_Fizetesmod_kod->installEventFilter(this);
    filters->addWidget(Edit_Fizetesmod_kod);
    Fizetesmod_torzs = new QToolButton(this);
    Fizetesmod_torzs->setObjectName(QStringLiteral("Fizetesmod_torzs"));
    Fizetesmod_torzs->setToolTip(QStringLiteral("Fizetésmód törzs"));
    Fizetesmod_torzs->setText(QStringLiteral("..."));
    connect(Fizetesmod_torzs, &QToolButton::clicked, this, guarded([this] { PickFizetesmod(); }));
    filters->addWidget(Fizetesmod_torzs);
    filters->addWidget(new QLabel(QStringLiteral("Hónap:"), this));
    DateTimePicker_honap = new QDateEdit(this);
    DateTimePicker_honap->setObjectName(QStringLiteral("DateTimePicker_honap"));
    DateTimePicker_honap->setDisplayFormat(QStringLiteral("yyyy. MMMM"));
    // Only year and month are displayed, yet the picker still holds a full date, and a change of
    // day alone would set the mark too.
    connect(DateTimePicker_honap, &QDateEdit::dateChanged, this, [this] { markPending(); });
    filters->addWidget(DateTimePicker_honap);
    filters->addStretch(1);
    root->addLayout(filters);

    raktar_mozgas_fej_ZQuery.setName(QStringLiteral("raktar_mozgas_fej_ZQuery"));
    DBGrid1Model = new platform::ui::DatasetModel(&raktar_mozgas_fej_ZQuery, this);
    std::vector<master::ColumnSpec> columns;
    for (const auto& [field, title] : GridColumns()) columns.push_back({field, title});
    DBGrid1 = sheetGrid(*this, DBGrid1Model, columns);
    root->addWidget(DBGrid1, 1);

    // Creates Frissit, which markPending dereferences; the filter signal is connected earlier, so
    // nothing in between may change the date.
    anykAkciok(QStringLiteral("PTGSZLAH import fájl létrehozás"));
    addWindowAction(Segitseg, "Segitseg", QStringLiteral("Segítség"));
    anykSav(root, {Segitseg});
    SetEnterMovesFocus(true);
    resize(900, 500);
    FormCreate();
}

// Code 0 stands for no payment method: the lookup is skipped and the field is left empty. The list
// keeps its old rows until the next refresh; only the mark shows the difference.
void TEGYEDI_64_szamla_feladas_anyk_ptgszlaaForm::SetFizetesmod(int kod)
{
    m_fizetesmod = kod;
    TFizmodInfo info;
    if (kod != 0) lookupsOf(m_dm).GetFizmodInfo(kod, QString(), info);
    Edit_Fizetesmod_kod->setText(kod != 0 ? info.nev : QString());
    markPending();
}

void TEGYEDI_64_szamla_feladas_anyk_ptgszlaaForm::PickFizetesmod()
{
    int kod = m_fizetesmod;
    // kod goes in as the current choice and comes back as the new one; when kodValaszt returns
    // false, filter and list stay as they are.
    if (pick::kodValaszt<pick::FizetesmodPicker>(kod)) SetFizetesmod(kod);
}

std::vector<std::pair<QString, QString>> TEGYEDI_64_szamla_feladas_anyk_ptgszlaaForm::GridColumns()
{
    return {{QStringLiteral("partner_kod"), QStringLiteral("Partner kód")},
            {QStringLiteral("partner_szoveges_kod"), QStringLiteral("Partner azonosító")},
            {QStringLiteral("bizonylatszam"), QStringLiteral("Bizonylatszám")},
            {QStringLiteral("nev"), QStringLiteral("Partner neve")},
            {QStringLiteral("telj_datum"), QStringLiteral("Teljesítés")},
            {QStringLiteral("kelte"), QStringLiteral("Biz. kelte")},
            {QStringLiteral("fiz_hatarido"), QStringLiteral("Fiz. határidő")},
            {QStringLiteral("netto_arbevetel_vegosszeg_huf"), QStringLiteral("Nettó HUF")},
            {QStringLiteral("brutto_arbevetel_vegosszeg_huf"), QStringLiteral("Bruttó HUF")},
            {QStringLiteral("telepules"), QStringLiteral("Település")},
            {QStringLiteral("cim"), QStringLiteral("Cím")},
            {QStringLiteral("atvevo"), QStringLiteral("Munkatárs")},
            {QStringLiteral("fizetesmod_szla"), QStringLiteral("Fizetésmód")},
            {QStringLiteral("deviza_nev"), QStringLiteral("Deviza")},
            {QStringLiteral("netto_arbevetel_vegosszeg"), QStringLiteral("Nettó")},
            {QStringLiteral("brutto_arbevetel_vegosszeg"), QStringLiteral("Bruttó")},
            {QStringLiteral("projekt"), QStringLiteral("Projekt")},
            {QStringLiteral("osszeg"), QStringLiteral("Pénzmozgás")}};
}

void TEGYEDI_64_szamla_feladas_anyk_ptgszlaaForm::FrissitExecute()
{
    TZReadOnlyQuery& q = raktar_mozgas_fej_ZQuery;
    // The statement and its parameters must agree on whether a payment method is used, so both
    // depend on the same m_fizetesmod.
    const QString sql = PtgszlahInvoicesSql(m_fizetesmod != 0);
    const QVariantList params = PtgszlahInvoicesParams(DateTimePicker_honap->date(), m_fizetesmod);
    // The statement as it runs, for whoever looks into a wrong list.
    QString text = sql + QStringLiteral("\n\n-- parameters\n");
    // The list counts from 0 but the placeholders from 1, so params[0] is written as the line for
    // $1.
    for (int i = 0; i < params.size(); ++i)
        text += QStringLiteral("-- $%1 = %2\n").arg(i + 1).arg(platform::db::valueToString(params[i]));
    // Written before the query is opened, so the text is there even if the statement fails.
    IniFunct::WriteTempText(objectName() + QStringLiteral("_raktar_mozgas_fej_ZQuery.sql"), text.toUtf8(), true);
    openSheetList(mainConnectionOf(m_dm), q, sql, params);
    // If opening throws, this line is not reached: m_invoices keeps the earlier rows and a refresh
    // mark stays on.
    m_invoices = PtgszlahInvoicesOf(q);
    frissitve();
    ANYK_export->setEnabled(!m_invoices.empty());
}

// The steps run in order and the first that fails returns an empty path, so BuildPtgszlah runs
// only with the settings checked, PTGSZLAH.csv read and the fields refilled.
QString TEGYEDI_64_szamla_feladas_anyk_ptgszlaaForm::ANYK_exportExecute()
{
    if (m_invoices.empty()) return {};
    if (!IniFunct::CheckAbevSettings(true)) return {};
    TDM& dm = m_dm;
    TaxFormsService taxForms = taxFormsOf(dm);
    if (!taxForms.ANYK_ReadData(taxForms.ANYK_kbmMemTable(), IniFunct::ExeDir() + QStringLiteral("abev/PTGSZLAH.csv")))
        return {};
    if (!taxForms.RefillANYKMezok(QStringLiteral("PTGSZLAH"))) return {};
    const AnykSheet sheet = BuildPtgszlah(dm, DateTimePicker_honap->date(), m_invoices);
    const QString path = WriteAnykSheet(sheet, now(), IniFunct::GetExeVersion());
    // The path is returned whatever the user answers here, as the sheet has been written by then.
    atadas(path);
    return path;
}

void TEGYEDI_64_szamla_feladas_anyk_ptgszlaaForm::FormShow()
{
    IniFunct::SetFormAppearance(formDataModule(), this);
    // Early in a month the previous one is offered: 20 March less 25 days falls in February, while
    // 26 March gives 1 March, so from the 26th the current month is chosen.
    DateTimePicker_honap->setDate(now().date().addDays(-25));
    SetFizetesmod(PtgszlahDefaultFizetesmod(m_dm));
    FrissitExecute();
}

// Handles the keys of the payment method field; returning true ends the event here, everything
// else goes on to LumaroForm.
bool TEGYEDI_64_szamla_feladas_anyk_ptgszlaaForm::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == Edit_Fizetesmod_kod && event->type() == QEvent::KeyPress) {
        auto* key = static_cast<QKeyEvent*>(event);
        if (key->key() == Qt::Key_F2) {
            // Qt calls this filter directly, not through a guarded connection, hence runAction
            // around the picker; the reload on Enter is wrapped likewise.
            platform::ui::runAction([this] { PickFizetesmod(); });
            return true;
        }
        if (key->key() == Qt::Key_Delete) {
            SetFizetesmod(0);
            return true;
        }
        if (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) {
            platform::ui::runAction([this] { FrissitExecute(); });
            return true;
        }
    }
    return LumaroForm::eventFilter(watched, event);
}

} // namespace tax
