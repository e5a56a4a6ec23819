/*
 * Prints postal cheques for the invoices that the window's fields select. BizonylatKod steers it:
 * with a key, showEvent locks the fields onto that invoice, and with 0 the dates, partner and
 * payment method stay open to the user. NyomtatasExecute has prepareReport turn the fields into a
 * query and a report, lays the report out and sends it to the printer. The opener sets the key
 * before showing the window, because showEvent reads it then and closeEvent clears it. The query
 * and its report source belong to the window, so a report must not be used after the window is
 * gone.
 */
#include "printing/window/csekk_nyomtatas_form.h"

#include <QtGui/QAction>
#include <QtGui/QKeyEvent>
#include <QtWidgets/QDateEdit>
#include <QtWidgets/QGridLayout>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QToolButton>
#include <QtWidgets/QVBoxLayout>

#include "data/lang_service.h"
#include "data/dm_connection.h"
#include "data/info_lookups.h"
#include "data/document_lookups.h"
#include "data/ini_funct_dates.h"
#include "data/windows/ini_funct_forms.h"
#include "data/ini_funct_settings.h"
#include "data/raktar_mozgas_fej_info.h"
#include "data/z_query.h"
#include "platform/report/data_source.h"
#include "platform/ui/action_boundary.h"
#include "platform/ui/dialog_service.h"
#include "printing/window/text_buttons.h"

namespace printing {

using namespace platform::report;

// The source is built on the query, so it is declared after it: members are destroyed in reverse
// order, and the source goes first.
struct TCsekkNyomtatasForm::Data {
    std::unique_ptr<TZReadOnlyQuery> invoices;
    std::unique_ptr<DatasetSource> source;
};

namespace {

QToolButton* pickButton(const QString& name, const QString& hint, QWidget* parent)
{
    auto* b = new QToolButton(parent);
    b->setObjectName(name);
    b->setText(QStringLiteral("..."));
    b->setToolTip(hint);
    return b;
}

} // namespace

TCsekkNyomtatasForm::TCsekkNyomtatasForm(TDM& dm, QWidget* parent)
    : QWidget(parent)
    , m_dm(dm)
    , m_data(std::make_unique<Data>())
{
    setObjectName(QStringLiteral("CsekkNyomtatasForm"));
    setWindowTitle(QStringLiteral("Csekk nyotmatása"));

    auto* heading = new QLabel(QStringLiteral("Csekk nyomtatása"), this);
    heading->setObjectName(QStringLiteral("PanelFej"));
    QFont hf = heading->font();
    hf.setBold(true);
    heading->setFont(hf);

    DateTimePicker1 = new QDateEdit(this);
    DateTimePicker1->setObjectName(QStringLiteral("DateTimePicker1"));
    DateTimePicker1->setCalendarPopup(true);
    DateTimePicker1->setDisplayFormat(QStringLiteral("yyyy.MM.dd."));
    DateTimePicker2 = new QDateEdit(this);
    DateTimePicker2->setObjectName(QStringLiteral("DateTimePicker2"));
    DateTimePicker2->setCalendarPopup(true);
    DateTimePicker2->setDisplayFormat(QStringLiteral("yyyy.MM.dd."));

    Edit_partner = new QLineEdit(this);
    Edit_partner->setObjectName(QStringLiteral("Edit_partner"));
    Edit_partner->setReadOnly(true);
    // The field is read-only and takes no typing; eventFilter picks up Delete and F2 for it.
    Edit_partner->installEventFilter(this);
    SpeedButton_partner = pickButton(QStringLiteral("SpeedButton_partner"), QStringLiteral("Partner törzs"), this);

    Edit_fizmod = new QLineEdit(this);
    Edit_fizmod->setObjectName(QStringLiteral("Edit_fizmod"));
    Edit_fizmod->setReadOnly(true);
    Edit_fizmod->installEventFilter(this);
    SpeedButton_fizmod = pickButton(QStringLiteral("SpeedButton_fizmod"), QStringLiteral("Fizetésmód törzs"), this);

    Edit_szamlaszam = new QLineEdit(this);
    Edit_szamlaszam->setObjectName(QStringLiteral("Edit_szamlaszam"));
    Edit_szamlaszam->setReadOnly(true);

    auto* grid = new QGridLayout;
    grid->addWidget(new QLabel(QStringLiteral("Számla kelte:"), this), 0, 0);
    auto* dates = new QHBoxLayout;
    dates->addWidget(DateTimePicker1);
    dates->addWidget(new QLabel(QStringLiteral("-"), this));
    dates->addWidget(DateTimePicker2);
    grid->addLayout(dates, 0, 1, 1, 2);
    grid->addWidget(new QLabel(QStringLiteral("Partner:"), this), 1, 0);
    grid->addWidget(Edit_partner, 1, 1);
    grid->addWidget(SpeedButton_partner, 1, 2);
    grid->addWidget(new QLabel(QStringLiteral("Fizetésmód:"), this), 2, 0);
    grid->addWidget(Edit_fizmod, 2, 1);
    grid->addWidget(SpeedButton_fizmod, 2, 2);
    grid->addWidget(new QLabel(QStringLiteral("Számla száma:"), this), 3, 0);
    grid->addWidget(Edit_szamlaszam, 3, 1);

    Nyomtatas = new QAction(QStringLiteral("Nyomtatás"), this);
    Nyomtatas->setObjectName(QStringLiteral("Nyomtatas"));
    Kilepes = new QAction(QStringLiteral("Kilépés"), this);
    Kilepes->setObjectName(QStringLiteral("Kilepes"));
    // A plain QWidget does not close on Escape as a QDialog does, so the action carries the key.
    Kilepes->setShortcut(Qt::Key_Escape);
    Segitseg = new QAction(QStringLiteral("Segítség"), this);
    Segitseg->setObjectName(QStringLiteral("Segitseg"));
    addActions({Nyomtatas, Kilepes, Segitseg});

    auto* buttons = new QHBoxLayout;
    // Each button is named after its action, for example Button_Nyomtatas for Nyomtatas.
    for (QToolButton* b : addTextButtons(this, buttons, {Nyomtatas, Kilepes, Segitseg}))
        b->setObjectName(QStringLiteral("Button_") + b->defaultAction()->objectName());

    auto* main = new QVBoxLayout(this);
    main->addWidget(heading);
    main->addLayout(grid);
    main->addStretch();
    main->addLayout(buttons);

    // The result is dropped here: NyomtatasExecute has already shown any error text itself.
    connect(Nyomtatas, &QAction::triggered, this, [this] { platform::ui::runAction([this] { NyomtatasExecute(); }); });
    connect(Kilepes, &QAction::triggered, this, &QWidget::close);
    connect(SpeedButton_partner, &QToolButton::clicked, this,
            [this] { platform::ui::runAction([this] { choosePartner(); }); });
    connect(SpeedButton_fizmod, &QToolButton::clicked, this,
            [this] { platform::ui::runAction([this] { chooseFizetesmod(); }); });

    // Creation: no invoice, no filters, the current month.
    const QDate today = QDate::currentDate();
    DateTimePicker1->setDate(IniFunct::MonthStart(today));
    DateTimePicker2->setDate(IniFunct::MonthEnd(today));
}

// Defined here, where Data is complete; the header only declares it, and unique_ptr needs the full
// type to delete it.
TCsekkNyomtatasForm::~TCsekkNyomtatasForm() = default;

// Sets the fields for the mode that BizonylatKod selects. Without a key, the filters and dates
// stay as they were before this showing.
void TCsekkNyomtatasForm::showEvent(QShowEvent* e)
{
    IniFunct::SetFormAppearance(m_dm, this);
    // Comes after SetFormAppearance, so this size holds whatever that call set.
    setFixedSize(440, 189);
    Edit_szamlaszam->clear();
    const bool one = BizonylatKod != 0;
    if (one) {
        // Filters left from an earlier period run would still go into the query and could shut out
        // the one invoice, so both are cleared.
        setPartner(0);
        setFizetesmod(0);
        TRaktar_mozgas_fejInfo info;
        dmdoc::GetRaktar_mozgas_fejInfo(mainConnectionOf(m_dm), BizonylatKod, info);
        Edit_szamlaszam->setText(info.bizonylatszam);
        // Both ends of the period become the invoice's own date, because prepareReport binds the
        // dates in this mode too.
        DateTimePicker1->setDate(info.kelte);
        DateTimePicker2->setDate(info.kelte);
    }
    DateTimePicker1->setEnabled(!one);
    DateTimePicker2->setEnabled(!one);
    SpeedButton_partner->setEnabled(!one);
    SpeedButton_fizmod->setEnabled(!one);
    QWidget::showEvent(e);
}

void TCsekkNyomtatasForm::closeEvent(QCloseEvent* e)
{
    // Without this, the next opening would still be locked to the same invoice. The opener
    // therefore sets the key again before each one-invoice showing.
    BizonylatKod = 0;
    QWidget::closeEvent(e);
}

bool TCsekkNyomtatasForm::eventFilter(QObject* o, QEvent* e)
{
    if (e->type() == QEvent::KeyPress && (o == Edit_partner || o == Edit_fizmod)) {
        const int key = static_cast<QKeyEvent*>(e)->key();
        if (key == Qt::Key_Delete || key == Qt::Key_F2) {
            if (o == Edit_partner) partnerKey(key);
            else fizmodKey(key);
            // Both keys are swallowed even in the one-invoice mode, where partnerKey and fizmodKey
            // do nothing with them.
            return true;
        }
    }
    return QWidget::eventFilter(o, e);
}

void TCsekkNyomtatasForm::partnerKey(int key)
{
    // The locked one-invoice mode takes no filter.
    if (BizonylatKod != 0) return;
    if (key == Qt::Key_Delete) setPartner(0);
    else if (key == Qt::Key_F2) platform::ui::runAction([this] { choosePartner(); });
}

void TCsekkNyomtatasForm::fizmodKey(int key)
{
    if (BizonylatKod != 0) return;
    if (key == Qt::Key_Delete) setFizetesmod(0);
    else if (key == Qt::Key_F2) platform::ui::runAction([this] { chooseFizetesmod(); });
}

// Keeps the key for the query and shows the name. The name needs a positive key and a found
// record, so 0 clears both the filter and the field.
void TCsekkNyomtatasForm::setPartner(int kod)
{
    m_partnerKod = kod;
    TPartnerInfo info;
    lookupsOf(m_dm).GetPartnerInfo(kod, 0, 0, info);
    Edit_partner->setText(kod > 0 && info.Kod > 0 ? info.nev : QString());
}

void TCsekkNyomtatasForm::setFizetesmod(int kod)
{
    m_fizetesmodKod = kod;
    TFizmodInfo info;
    lookupsOf(m_dm).GetFizmodInfo(kod, LangInForce(m_dm), info);
    Edit_fizmod->setText(kod > 0 ? info.nev : QString());
}

void TCsekkNyomtatasForm::choosePartner()
{
    // Calling an empty std::function throws, so without a wired picker the button and F2 do
    // nothing.
    if (!pickPartner) return;
    // The picker starts on the current partner, listing the names that
    // begin with its first letter.
    QString nameFilter;
    // A partner shown as "Minta" gives the filter "M%"; with no partner chosen the filter stays
    // empty.
    if (m_partnerKod > 0 && !Edit_partner->text().isEmpty()) nameFilter = Edit_partner->text().left(1) + u'%';
    const int chosen = pickPartner(m_partnerKod, nameFilter);
    // 0 means nothing was chosen, and the current partner then stays; only Delete or the
    // one-invoice mode clears it.
    if (chosen > 0) setPartner(chosen);
}

void TCsekkNyomtatasForm::chooseFizetesmod()
{
    if (!pickFizetesmod) return;
    const int chosen = pickFizetesmod(m_fizetesmodKod);
    if (chosen > 0) setFizetesmod(chosen);
}

// Builds the report from the fields as they stand. The report uses the window's source through a
// raw pointer, so a report from an earlier call must be finished with before this runs again.
std::unique_ptr<Report> TCsekkNyomtatasForm::prepareReport()
{
    auto q = std::make_unique<TZReadOnlyQuery>(&mainConnectionOf(m_dm));
    QStringList lines = csekkQueryLines();
    QVariantMap params;
    // Works on both the query lines and the parameter map, so it runs before the SQL text is set;
    // the parameters it filled are bound after the dates.
    setCsekkFilters(lines, params, m_partnerKod, m_fizetesmodKod, BizonylatKod);
    q->sql().setLines(lines);
    q->setParam(QStringLiteral("datum1"), DateTimePicker1->date());
    q->setParam(QStringLiteral("datum2"), DateTimePicker2->date());
    for (auto it = params.cbegin(); it != params.cend(); ++it) q->setParam(it.key(), it.value());
    q->open();

    const CsekkLayout layout = loadCsekkLayout(mainConnectionOf(m_dm));

    const PrintSettings settings = machinePrintSettings();

    // The new query is already open at this point, so an exception before here leaves the old pair
    // intact. The old source goes before the query it was built on.
    m_data->source.reset();
    m_data->invoices = std::move(q);
    m_data->source = std::make_unique<DatasetSource>(*m_data->invoices);
    return buildCsekkReport(layout, settings, m_data->source.get());
}

bool TCsekkNyomtatasForm::NyomtatasExecute()
{
    std::unique_ptr<Report> report = prepareReport();
    // prepareReport has just stored this query. No matching invoice counts as success, and the
    // printer is not touched.
    if (m_data->invoices->isEmpty()) return true;
    const Document doc = report->layout();
    if (doc.pageCount() == 0) return true;

    PrintOutput& out = output ? *output : defaultPrintOutput();
    PrintJob job;
    const QString wanted = IniFunct::MainTable.PrinterBoritek;
    // The printer from the settings is used only if it is installed; otherwise the job keeps its
    // default printer name.
    if (printerIndex(out.installedPrinters(), wanted) >= 0) job.printerName = wanted;
    job.documentName = report->title;
    QString error;
    if (!out.print(doc, job, &error)) {
        // Cancelled in the print dialog: nothing to say.
        if (!error.isEmpty()) platform::ui::showError(error);
        return false;
    }
    return true;
}

} // namespace printing
