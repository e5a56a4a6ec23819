/*
 * Shows the relations of one partner at a time, lets the user add and change them, and prints
 * them. Everything turns on SzuroPartnerKod: the list statement, new rows, the audit text and the
 * print take the listed partner from it or from the text made of it. FormShow sets it first and
 * setSzuroPartner changes it later; both then renew the shown text and the buttons. The
 * constructor puts its hooks into the base class's editor and builds the filter and edit panels,
 * while related names and kind texts are worked out row by row.
 */
#include "partners/partner_kapcsolat_form.h"

#include <QtGui/QAction>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QFormLayout>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QHeaderView>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLayout>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QTableView>
#include <QtWidgets/QToolButton>

#include "data/info_lookups.h"
#include "data/ini_funct_env.h"
#include "data/ini_funct_names.h"
#include "data/ini_funct_text.h"
#include "data/message_box.h"
#include "data/pick_contract.h"
#include "partners/rules/partner_data.h"
#include "partners/rules/partner_profiles.h"
#include "platform/db/query.h"
#include "platform/report/data_source.h"
#include "platform/report/report.h"
#include "platform/ui/action_boundary.h"
#include "platform/ui/dialog_service.h"
#include "platform/widgets/field_binder.h"

using platform::db::Dataset;
using platform::db::DatasetState;
using platform::ui::guarded;

namespace partners {

namespace {

const QString kKapcsPartner = QStringLiteral("kapcs_partner_kod");
const QString kKapcsTipus = QStringLiteral("kapcsolat_tipus");
const QString kKapcsNev = QStringLiteral("nev");
const QString kKapcsTipusSzoveg = QStringLiteral("kapcsolat_tipus_szoveg");

// Position plus one is the stored value, so a new order here would change the meaning of rows
// already saved.
const char* const kKapcsolatTipusok[] = {"Partner kapcsolat", "Közös tulajdonos", "Egyéb formális kapcsolat",
                                         "Egyéb informális kapcsolat"};

// A partner as the window shows it: name, " (", code and ")".
QString partnerNevKoddal(TDM& dm, int kod)
{
    // The code and its brackets are added even when the lookup gives no name, so the result is not
    // empty for code 0 either; showSzuroPartner handles that case itself.
    TPartnerInfo info;
    lookupsOf(dm).GetPartnerInfo(kod, 0, 0, info);
    return info.nev + QStringLiteral(" (") + QString::number(kod) + u')';
}

} // namespace

QString kapcsolatTipusSzoveg(int tipus)
{
    // Stored values start at 1 and the table at 0: 1 reads entry 0, 4 reads entry 3. A value
    // outside the range, such as 0, gives an empty text instead of a read past the table.
    if (tipus < 1 || tipus > 4) return {};
    return QString::fromUtf8(kKapcsolatTipusok[tipus - 1]);
}

master::MasterProfile Tpartner_kapcsolatForm::Profile() { return partners::partnerKapcsolatProfile(); }

Tpartner_kapcsolatForm::Tpartner_kapcsolatForm(TDM& dm, QWidget* parent, platform::db::Connection* conn)
    : masters::MasterWindow(dm, Profile(), {}, parent, conn)
    , m_dm(dm)
{
    master::MasterHooks& h = editor().hooks();
    // The parameter is set when the list opens, so a changed SzuroPartnerKod has no effect on the
    // rows until the list is loaded again.
    h.beforeOpen = [this](master::MasterEditor&, platform::db::Query& q) {
        q.setParam(QStringLiteral("partner_kod"), SzuroPartnerKod);
    };
    // A new row belongs to the listed partner and starts as kind 4, the last entry of the table,
    // until the user chooses another.
    h.newRecord = [this](master::MasterEditor& ed) {
        ed.query().fieldByName(QStringLiteral("partner_kod")).setValue(SzuroPartnerKod);
        ed.query().fieldByName(kKapcsTipus).setValue(4);
    };
    h.calcFields = [this](Dataset& ds) {
        ds.fieldByName(kKapcsTipusSzoveg).setValue(kapcsolatTipusSzoveg(ds.fieldByName(kKapcsTipus).asInteger()));
        const QString sub = ds.fieldByName(QStringLiteral("nev_prl")).asString();
        // During editing valasztKapcsoltPartner may just have changed the related code while
        // nev_prl still holds the name loaded with the row, so the name is looked up from the
        // code. Outside editing the loaded name is used and saves a lookup.
        const bool editing = ds.state() == DatasetState::Edit || ds.state() == DatasetState::Insert;
        ds.fieldByName(kKapcsNev).setValue(
            !editing && !sub.isEmpty() ? sub : partnerNevKoddal(m_dm, ds.fieldByName(kKapcsPartner).asInteger()));
    };
    h.logText = [this](Dataset& ds) {
        // With "A (12)" in the filter panel, "B (34)" as related name and row code 7 this gives "A
        // (12); B (34); 7". The first part is read from the edit box, so that text must match the
        // listed partner.
        return Edit_partner_kod->text() + QStringLiteral("; ") + ds.fieldByName(kKapcsNev).asString()
               + QStringLiteral("; ") + ds.fieldByName(QStringLiteral("kod")).asString();
    };
    h.afterPostCommitted = [](master::MasterEditor& ed) { ed.Frissit(); };

    // The list keeps the order it was recorded in: a title does not sort.
    QHeaderView* header = DBGridMAIN->horizontalHeader();
    // A null slot drops the connections from this signal to this window, whichever class made
    // them.
    disconnect(header, &QHeaderView::sectionClicked, this, nullptr);
    header->setSectionsClickable(false);
    header->setSortIndicatorShown(false);
    // The print reads its own statement.
    disconnect(Nyomtatas, &QAction::triggered, this, nullptr);
    // Connected only after the disconnect above, which would otherwise remove this handler too.
    connect(Nyomtatas, &QAction::triggered, this, guarded([this] { nyomtat(); }));
    disconnect(Segitseg, &QAction::triggered, this, nullptr);
    connect(Segitseg, &QAction::triggered, this, [] { IniFunct::ShowHelpMain(); });

    // The listed partner, in the filter panel.
    auto* row = new QWidget(Panel_Szures);
    auto* rowLayout = new QHBoxLayout(row);
    rowLayout->setContentsMargins(4, 2, 4, 2);
    rowLayout->addWidget(new QLabel(QStringLiteral("Partner:"), row));
    Edit_partner_kod = new QLineEdit(row);
    Edit_partner_kod->setObjectName(QStringLiteral("Edit_partner_kod"));
    Edit_partner_kod->setReadOnly(true);
    rowLayout->addWidget(Edit_partner_kod, 1);
    Button_partner = new QToolButton(row);
    Button_partner->setObjectName(QStringLiteral("Button_partner"));
    Button_partner->setText(QStringLiteral("..."));
    connect(Button_partner, &QToolButton::clicked, this, guarded([this] { valasztSzuroPartner(); }));
    rowLayout->addWidget(Button_partner);
    Panel_Szures->layout()->addWidget(row);

    // The edit panel: the related partner and the kind.
    auto* nameRow = new QWidget(this);
    auto* nameLayout = new QHBoxLayout(nameRow);
    nameLayout->setContentsMargins(0, 0, 0, 0);
    DBEdit_nev = new QLineEdit(nameRow);
    DBEdit_nev->setObjectName(QStringLiteral("DBEdit_nev"));
    // The box shows the text that calcFields works out; the stored value behind it is the related
    // partner's code, which the button beside it changes.
    bindComputed(DBEdit_nev, kKapcsNev);
    nameLayout->addWidget(DBEdit_nev, 1);
    SpeedButton_partner = new QToolButton(nameRow);
    SpeedButton_partner->setObjectName(QStringLiteral("SpeedButton_partner"));
    SpeedButton_partner->setText(QStringLiteral("..."));
    SpeedButton_partner->setToolTip(QStringLiteral("Partner törzs"));
    connect(SpeedButton_partner, &QToolButton::clicked, this, guarded([this] { valasztKapcsoltPartner(); }));
    nameLayout->addWidget(SpeedButton_partner);
    addEditRow(QStringLiteral("Kapcsolt partner:"), nameRow, kKapcsPartner);
    DBComboBox_kapcsolat_tipus = new QComboBox(this);
    DBComboBox_kapcsolat_tipus->setObjectName(QStringLiteral("DBComboBox_kapcsolat_tipus"));
    QStringList tipusok;
    // The texts are added in the order of the value list below, so the text at index 0 belongs to
    // value 1 and the one at index 3 to value 4.
    for (int t = 1; t <= 4; ++t) tipusok << kapcsolatTipusSzoveg(t);
    platform::ui::bindValueCombo(DBComboBox_kapcsolat_tipus, &editor().query(), kKapcsTipus, tipusok,
                                 {1, 2, 3, 4});
    addEditRow(QStringLiteral("Kapcsolat tipus:"), DBComboBox_kapcsolat_tipus, kKapcsTipus);
    // The mandatory related partner focuses its name.
    connect(&editor(), &master::MasterEditor::focusField, this, [this](const QString& f) {
        // The row for this field holds a name box and a button but no editor for the code itself,
        // so the name box takes the focus.
        if (f == kKapcsPartner) DBEdit_nev->setFocus();
    });
    connect(&editor(), &master::MasterEditor::editPanelRequested, this, [this] { DBEdit_nev->setFocus(); });
}

Tpartner_kapcsolatForm::~Tpartner_kapcsolatForm() = default;

void Tpartner_kapcsolatForm::FormShow()
{
    // Each showing starts again from the owner firm's own partner record.
    SzuroPartnerKod = ownerPartnerCode(m_dm);
    showSzuroPartner();
    // Runs after the code is set, because beforeOpen reads it when the list opens. The buttons are
    // set last, so the partner condition overrides what the base class did with them.
    masters::MasterWindow::FormShow();
    setFilterPanelOpen(true);
    enableByPartner();
}

void Tpartner_kapcsolatForm::showSzuroPartner()
{
    // Code 0 empties the box instead of showing " (0)". The audit text, the partner pick and the
    // printed filter line reuse this text, so it has to be renewed with each change of the code.
    Edit_partner_kod->setText(SzuroPartnerKod != 0 ? partnerNevKoddal(m_dm, SzuroPartnerKod) : QString());
}

void Tpartner_kapcsolatForm::enableByPartner()
{
    // Without a listed partner a new row would be stored under code 0, so the insert right alone
    // is not enough.
    Ujtetel->setEnabled(SzuroPartnerKod != 0 && editor().hasRight(master::Right::Insert));
    Nyomtatas->setEnabled(SzuroPartnerKod != 0);
}

void Tpartner_kapcsolatForm::setSzuroPartner(int partnerKod)
{
    master::MasterEditor& ed = editor();
    // A change is ignored while a row is being edited, so the code, the shown text and the edited
    // row keep belonging to the same partner.
    if (ed.isEditing()) return;
    SzuroPartnerKod = partnerKod;
    showSzuroPartner();
    // The reload needs the new code already set, and the page test below needs the new partner's
    // page count. From page 5, a partner with 2 pages gives 5 > 2 and so the last page.
    ed.Frissit();
    // The page shown stays when the new partner has it; else its last page.
    if (ed.Lap > ed.pageCount()) ed.lastPage();
    enableByPartner();
}

void Tpartner_kapcsolatForm::valasztSzuroPartner()
{
    pick::PartnerPickRequest r;
    r.KezdoKod = SzuroPartnerKod;
    // The pick starts with names sharing the first letter: "Alfa (12)" gives the filter "A%".
    if (SzuroPartnerKod != 0 && !Edit_partner_kod->text().isEmpty())
        r.KezdoNevSzuro = Edit_partner_kod->text().left(1) + u'%';
    r.partnerTipusIndex = -1;
    r.hasznalatbanIndex = 0;
    const pick::PartnerPickResult chosen = pick::PartnerPick::pick(r);
    if (!chosen.picked()) return;
    setSzuroPartner(chosen.KivalasztottKod.toInt());
}

void Tpartner_kapcsolatForm::valasztKapcsoltPartner()
{
    Dataset& q = editor().query();
    pick::PartnerPickRequest r;
    // With a closed or empty list there is no row to read, so the pick gets 0 as its starting
    // code.
    r.KezdoKod = q.isActive() && !q.isEmpty() ? q.fieldByName(kKapcsPartner).asInteger() : 0;
    r.partnerTipusIndex = 0;
    r.hasznalatbanIndex = 0;
    const pick::PartnerPickResult chosen = pick::PartnerPick::pick(r);
    if (chosen.picked()) {
        // The row has to be in editing before its field is written. A cancelled pick skips this
        // block and leaves the row as it was.
        if (!editor().isEditing()) editor().Modositas();
        q.fieldByName(kKapcsPartner).setValue(chosen.KivalasztottKod.toInt());
    }
    DBEdit_nev->setFocus();
}

void Tpartner_kapcsolatForm::nyomtat()
{
    using namespace platform::report;
    master::MasterEditor& ed = editor();
    if (SzuroPartnerKod == 0) return;
    // Laid out from the profile, with the partner's bold line over the
    // related partners' column.
    Report& r = ed.report();
    Band* header = r.band(QStringLiteral("ColumnHeaderBand"));
    Band* detail = r.band(QStringLiteral("QRBand_Detail"));
    // The editor may hand back a report that already has this band from an earlier print; the test
    // keeps it from being added twice.
    if (!r.band(QStringLiteral("GroupHeaderBand_partner"))) {
        Band& group = r.addGroup(QStringLiteral("partner"), QStringLiteral("GroupHeaderBand_partner"), pxToMm(20));
        Control& name = group.addDataText(QStringLiteral("QRDBText_partner"), QStringLiteral("partner"), {});
        // Takes over the position of the detail column, so the bold name lines up with it; if the
        // band or control is absent, the default position stays.
        if (Control* col = detail ? detail->control(QStringLiteral("QRDBText1")) : nullptr) name.geometry = col->geometry;
        name.font = reportFont(9, true);
    }
    // A query of its own on the same connection leaves the cursor and page of the list on screen
    // alone.
    platform::db::Query rows(&ed.connection());
    rows.setReadOnly(true);
    rows.setName(QStringLiteral("Partner_kapcsolat_listaQuery"));
    rows.sql().setLines(partnerKapcsolatListaSql());
    rows.setParam(QStringLiteral("partner_kod"), SzuroPartnerKod);
    rows.addCalculatedField(kKapcsTipusSzoveg, platform::db::FieldType::String);
    // The editor's calcFields hook serves only the list's query, so the kind text is worked out
    // again here; the field is declared before opening.
    rows.events().onCalcFields = [](Dataset& ds) {
        ds.fieldByName(kKapcsTipusSzoveg).setValue(kapcsolatTipusSzoveg(ds.fieldByName(kKapcsTipus).asInteger()));
    };
    rows.open();
    DatasetSource source(rows);
    r.dataSource = &source;
    QString szuro = IniFunct::AddFilterLabelText(QString(), u'[' + ed.limitText() + u']');
    szuro = IniFunct::AddFilterLabelText(szuro, QStringLiteral("Partner: ") + Edit_partner_kod->text());
    if (Control* f = r.control(QStringLiteral("QRLabel_szuro"))) f->caption = szuro;
    if (Control* o = r.control(QStringLiteral("QRLabel_Tulajdonos")))
        o->caption = IniFunct::GetTulajdonosLine(ed.connection());
    // The report outlives this method but the source is a local, so the pointer is cleared on each
    // way out from here. The guard is declared after the source and is therefore destroyed before
    // it.
    struct Detach {
        Report& r;
        ~Detach() { r.dataSource = nullptr; }
    } detach{r};
    const master::ListReportRunner& run = master::listReportRunner();
    // The runner may be unset; then a message takes the place of the print.
    if (!run) {
        master::showNotYetAvailable();
        return;
    }
    master::ListReportRequest req;
    req.report = &r;
    req.headerBand = header;
    req.detailBand = detail;
    req.summaryBand = r.band(QStringLiteral("SummaryBand"));
    req.reportNumber = ed.profile().reportNumber;
    // The request points to the report and, through it, to the local query, so the runner must
    // have finished with them when it returns.
    run(req);
}

} // namespace partners
