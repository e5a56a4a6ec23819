/*
 * Builds three windows: a cash journal preview, a cash flow summary by ledger account, and a
 * denomination counter. The two list windows share a base that supplies the date range, the cash
 * means field and the buttons, while PenzeszkozValaszto holds the chosen means and its lock to the
 * site. A preview takes the filters from the screen, has a rules object fetch the result, copies
 * it into a MemoryDataSource and hands that with a CashListReport to RunCashListReport. A derived
 * constructor adds its own filter rows first and then calls addButtons, which finishes the layout
 * and wires the picker. The counter stands apart and works on its own spin boxes.
 */
#include "cash/desk/window/penzeszkoz_naplo_form.h"

#include <QtGui/QAction>
#include <QtGui/QKeyEvent>
#include <QtWidgets/QCheckBox>
#include <QtWidgets/QDateEdit>
#include <QtWidgets/QFormLayout>
#include <QtWidgets/QGridLayout>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QListWidget>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QRadioButton>
#include <QtWidgets/QSpinBox>
#include <QtWidgets/QToolButton>
#include <QtWidgets/QVBoxLayout>

#include "cash/desk/cash_text.h"
#include "cash/desk/penzeszkoz_mozgasok.h"
#include "cash/desk/window/cash_list_report.h"
#include "cash/desk/window/cash_window_parts.h"
#include "data/dm_connection.h"
#include "data/info_lookups.h"
#include "data/info_queries.h"
#include "data/ini_funct_names.h"
#include "data/ini_funct_numbers.h"
#include "data/ini_funct_settings.h"
#include "data/ini_funct_text.h"
#include "data/pick_contract.h"
#include "data/pick_reference.h"
#include "platform/report/data_source.h"
#include "platform/ui/action_boundary.h"

using platform::Decimal;

namespace cash {

namespace {

// Month and day are padded to two digits and a dot closes the text. An invalid QDate gives an
// empty string.
QString shortDate(const QDate& d) { return d.toString(QStringLiteral("yyyy.MM.dd.")); }

} // namespace

int PenzeszkozValaszto::effective(TDM& dm) const
{
    // A kod of 0 means nothing was chosen, and the default HUF means is then looked up at each
    // call. With kod 7 the result is 7 and no lookup runs. Queries must use this value and not
    // kod, or an untouched filter would ask for means 0.
    return kod != 0 ? kod : dminfo::GetAlapertelmezettPenzeszkoz(mainConnectionOf(dm), 2, QStringLiteral("HUF"));
}

QString PenzeszkozValaszto::nev(TDM& dm) const
{
    // The name belongs to the effective means, so with kod 0 the field shows the name of the
    // default and not a blank.
    TPenzeszkozInfo info;
    lookupsOf(dm).GetPenzeszkozInfo(effective(dm), info);
    return info.nev;
}

void PenzeszkozValaszto::wirePicker(QObject* owner, QToolButton* button, QLineEdit* edit, TDM& dm)
{
    // The lambda keeps this, edit and a reference to dm, so all three must live as long as the
    // connection. The owner is its context object: when that is destroyed, Qt drops the
    // connection.
    QObject::connect(button, &QToolButton::clicked, owner, [this, edit, &dm] {
        platform::ui::runAction([this, edit, &dm] {
            const pick::PickResult r = pick::PenzeszkozPicker::pick({});
            // A cancelled pick leaves kod as it was; the text is then simply written again from
            // the unchanged value.
            if (r.picked()) kod = r.KivalasztottKod.toInt();
            edit->setText(nev(dm));
        });
    });
}

void PenzeszkozValaszto::onShow(TDM& dm)
{
    // Without a site binding just the lock is lifted. kod stays, so a means chosen earlier is
    // still there when the same form object is shown again.
    if (!PenzeszkozMozgasok(dm).telephelyhezKotott()) {
        zarolt = false;
        return;
    }
    // With a site binding the site's cash desk replaces an earlier choice. If it is 12, kod
    // becomes 12 and the field is locked; if it is 0, effective falls back to the default and the
    // user may still choose.
    kod = PenzeszkozMozgasok(dm).telephelyPenztar();
    zarolt = kod != 0;
}

void PenzeszkozValaszto::show(TDM& dm, QToolButton* button, QLineEdit* edit)
{
    // Must run first: it settles zarolt and kod, which the next two lines read for the button
    // state and the name.
    onShow(dm);
    button->setEnabled(!zarolt);
    edit->setText(nev(dm));
}

// Returns true when the key was used up, which tells the calling event filter to stop it there.
// While locked it returns false for all keys, so neither F2 nor Delete can change kod.
bool PenzeszkozValaszto::key(int key, QToolButton* button, QLineEdit* edit, TDM& dm)
{
    if (zarolt) return false;
    if (key == Qt::Key_F2) {
        // Going through the button reuses the handler from wirePicker, so key and mouse share one
        // path.
        button->click();
        return true;
    }
    if (key == Qt::Key_Delete) {
        // Delete goes back to the default means; the field is refilled with the default's name,
        // not emptied.
        kod = 0;
        edit->setText(nev(dm));
        return true;
    }
    return false;
}

// ---- the journal and the summary -----------------------------------------------------------

PenzeszkozListaForm::PenzeszkozListaForm(TDM& dm, QWidget* parent, const QString& name, const QString& title)
    : LumaroForm(dm, parent)
    , m_dm(dm)
{
    setObjectName(name);
    setWindowTitle(title);
    m_root = new QVBoxLayout(this);
    // Created without a parent and not yet placed in m_root, so that derived constructors can
    // append rows. It joins the window in addButtons; a derived form that skips that call has no
    // visible filters, no buttons and no working picker.
    m_filters = new QFormLayout;
    addPenzmozgasDatuma(this, m_filters, Datum1, Datum2);
    auto* means = new QHBoxLayout;
    PenzeszkozEdit = new QLineEdit(this);
    PenzeszkozEdit->setObjectName(QStringLiteral("PenzeszkozEdit"));
    // Typing is shut out because the text merely mirrors the picker's kod. The event filter below
    // is what gives F2 and Delete a meaning here.
    PenzeszkozEdit->setReadOnly(true);
    PenzeszkozEdit->installEventFilter(this);
    PenzeszkozButton = new QToolButton(this);
    PenzeszkozButton->setText(QStringLiteral("Pénzeszköz törzs"));
    means->addWidget(PenzeszkozEdit, 1);
    means->addWidget(PenzeszkozButton);
    m_filters->addRow(QStringLiteral("Pénzeszköz:"), means);
}

void PenzeszkozListaForm::addButtons()
{
    // Call this once per form, after the filter rows. A second call would connect the picker
    // again, and one click would then open it twice.
    m_root->addLayout(m_filters);
    auto* buttons = new QHBoxLayout;
    addActionButton(this, buttons, addWindowAction(ListaElonezet, "ListaElonezet", QStringLiteral("Lista előnézet")));
    addActionButton(this, buttons, addWindowAction(Kilepes, "Kilepes", QStringLiteral("Kilépés")));
    m_root->addLayout(buttons);
    // Each of the two list forms below supplies its own ListaElonezetExecute; the button and its
    // connection are shared.
    connect(ListaElonezet, &QAction::triggered, this, [this] { platform::ui::runAction([this] { ListaElonezetExecute(); }); });
    connect(Kilepes, &QAction::triggered, this, &QDialog::reject);
    penzeszkoz.wirePicker(this, PenzeszkozButton, PenzeszkozEdit, m_dm);
}

void PenzeszkozListaForm::FormShow() { penzeszkoz.show(m_dm, PenzeszkozButton, PenzeszkozEdit); }

bool PenzeszkozListaForm::eventFilter(QObject* watched, QEvent* event)
{
    // The order of the tests matters: the cast to QKeyEvent is valid only once the type is known
    // to be KeyPress. Keys that the picker does not use go on to LumaroForm.
    if (watched == PenzeszkozEdit && event->type() == QEvent::KeyPress
        && penzeszkoz.key(static_cast<QKeyEvent*>(event)->key(), PenzeszkozButton, PenzeszkozEdit, m_dm))
        return true;
    return LumaroForm::eventFilter(watched, event);
}

// ---- journal ------------------------------------------------------------------------------

TPenzeszkoz_naploForm::TPenzeszkoz_naploForm(TDM& dm, QWidget* parent)
    : PenzeszkozListaForm(dm, parent, QStringLiteral("Penzeszkoz_naploForm"), QStringLiteral("Pénzeszköz napló"))
{
    QFormLayout* f = filters();
    // The two radio buttons have the same parent, which makes them exclusive in Qt without a
    // button group. A further pair under this parent would join the same group.
    TetelSzint = new QRadioButton(QStringLiteral("Mozgási tétel szintű"), this);
    TetelSzint->setObjectName(QStringLiteral("TetelSzint"));
    BizonylatSzint = new QRadioButton(QStringLiteral("Bizonylat szintű (összevont)"), this);
    BizonylatSzint->setObjectName(QStringLiteral("BizonylatSzint"));
    // Set here and not in FormShow, so the chosen level of detail survives reopening the same form
    // object, unlike the balance checkbox.
    TetelSzint->setChecked(true);
    auto* level = new QHBoxLayout;
    level->addWidget(TetelSzint);
    level->addWidget(BizonylatSzint);
    f->addRow(QStringLiteral(" Megjelenítés részletessége "), level);
    PillanatnyiEgyenleg = new QCheckBox(QStringLiteral("Pillanatnyi egyenleg megjelenítése minden sorban"), this);
    PillanatnyiEgyenleg->setObjectName(QStringLiteral("PillanatnyiEgyenleg"));
    f->addRow(PillanatnyiEgyenleg);
    addButtons();
    FormCreate();
}

void TPenzeszkoz_naploForm::FormShow()
{
    PenzeszkozListaForm::FormShow();
    PillanatnyiEgyenleg->setChecked(true);
}

void TPenzeszkoz_naploForm::ListaElonezetExecute()
{
    // Resolved once through effective, so the query gets the default means when none was picked.
    const int peszk = penzeszkoz.effective(m_dm);
    naplo = TPenzeszkoz_naplo(m_dm).lista(peszk, Datum1->date(), Datum2->date(), BizonylatSzint->isChecked());
    // With no lines no preview opens, even though naplo has already been replaced by the new
    // result.
    if (naplo.sorok.empty()) return;
    // Values are matched to these names by position, so the list and the addRow call below must
    // keep the same order. The report columns then refer to the names, which must be spelled alike
    // in both places.
    platform::report::MemoryDataSource rows(
        {QStringLiteral("datum"), QStringLiteral("bizonylatszam"), QStringLiteral("novekedes"), QStringLiteral("csokkenes"),
         QStringLiteral("egyenleg"), QStringLiteral("nev"), QStringLiteral("megjegyzes"),
         QStringLiteral("penztar_bizonylat_teljes"), QStringLiteral("fokonyviszam")});
    // Rows are copied in the order lista returned them. Nothing here sorts, so the date order
    // promised in the subtitle rests on that result. The balance goes in as finished text from
    // MoneyText, while increase and decrease stay values.
    for (const NaploSor& s : naplo.sorok)
        rows.addRow({shortDate(s.datum), s.bizonylatszam, QVariant::fromValue(s.novekedes), QVariant::fromValue(s.csokkenes),
                     MoneyText(s.egyenleg), s.nev, s.megjegyzes, s.penztar_bizonylat_teljes, s.fokonyviszam});
    CashListReport list;
    list.tulajdonos = IniFunct::GetTulajdonosLine(mainConnectionOf(m_dm));
    list.name = QStringLiteral("Penzeszkoz_naploForm_QuickRep");
    list.title = QStringLiteral("Pénzeszköz napló");
    list.subtitle = QStringLiteral("/ A lista dátum sorrendben készült /");
    // The inner call starts from an empty text and adds the date range; the outer one appends the
    // means, so the dates come first.
    list.filter = IniFunct::AddFilterLabelText(
        IniFunct::AddFilterLabelText(QString(), QStringLiteral("Pénzmozgás dátuma: ") + shortDate(Datum1->date())
                                                    + QStringLiteral(" - ") + shortDate(Datum2->date())),
        QStringLiteral("Pénzeszköz: ") + penzeszkoz.nev(m_dm));
    list.reportNumber = 47;
    list.columns = {{QStringLiteral("Dátum"), QStringLiteral("datum"), 70},
                    {QStringLiteral("Bizonylatszám"), QStringLiteral("bizonylatszam"), 110},
                    {QStringLiteral("Növekedés"), QStringLiteral("novekedes"), 90, true},
                    {QStringLiteral("Csökkenés"), QStringLiteral("csokkenes"), 90, true},
                    {QStringLiteral("Egyenleg"), QStringLiteral("egyenleg"), 90},
                    {QStringLiteral("Partnernév"), QStringLiteral("nev"), 140},
                    {QStringLiteral("Megjegyzés"), QStringLiteral("megjegyzes"), 150},
                    {QStringLiteral("Pénztár bizonylat"), QStringLiteral("penztar_bizonylat_teljes"), 100},
                    {QStringLiteral("Főkönyviszám"), QStringLiteral("fokonyviszam"), 70}};
    // The checkbox affects just the print: the balance is fetched and stored in the rows either
    // way. The name must match the field of the balance column. The opening and closing balances
    // below are printed regardless.
    if (!PillanatnyiEgyenleg->isChecked()) list.hiddenField = QStringLiteral("egyenleg");
    list.titleRightLabel = QStringLiteral("Nyitó:");
    list.titleRightText = MoneyText(naplo.nyito);
    list.summaryLines = {QStringLiteral("Záró egyenleg: ") + MoneyText(naplo.zaro),
                         QStringLiteral("Egyenleg címletezve: ") + naplo.cimletezes};
    RunCashListReport(list, rows);
}

// ---- summary by ledger account ----------------------------------------------------------

TCashFlow_fokonyviszamosForm::TCashFlow_fokonyviszamosForm(TDM& dm, QWidget* parent)
    : PenzeszkozListaForm(dm, parent, QStringLiteral("CashFlow_fokonyviszamosForm"), QStringLiteral("Pénzeszköz változás összesítő"))
{
    QFormLayout* f = filters();
    FokonyviszamEdit = new QLineEdit(this);
    FokonyviszamEdit->setObjectName(QStringLiteral("FokonyviszamEdit"));
    FokonyviszamEdit->setReadOnly(true);
    FokonyviszamEdit->installEventFilter(this);
    f->addRow(QStringLiteral("Főkönyvi szám:"), FokonyviszamEdit);
    auto* partners = new QHBoxLayout;
    PartnerLista = new QListWidget(this);
    PartnerLista->setObjectName(QStringLiteral("PartnerLista"));
    PartnerLista->setToolTip(QStringLiteral("Delete - kijelölt tétel törlése\r\nBackspace - teljes törlés"));
    PartnerLista->installEventFilter(this);
    PartnerButton = new QToolButton(this);
    PartnerButton->setText(QStringLiteral("Partner törzs"));
    partners->addWidget(PartnerLista, 1);
    partners->addWidget(PartnerButton);
    f->addRow(QStringLiteral("Partner:"), partners);
    // Both share one parent and so exclude each other. Neither is checked here; FormShow makes the
    // first choice.
    FokonyviszamonkentRadio = new QRadioButton(QStringLiteral("Pénzeszköz változás főkönyviszámoként"), this);
    PartnerenkentRadio = new QRadioButton(QStringLiteral("Pénzeszköz változás főkönyviszámonként, partnerenként"), this);
    auto* kind = new QVBoxLayout;
    kind->addWidget(FokonyviszamonkentRadio);
    kind->addWidget(PartnerenkentRadio);
    f->addRow(QStringLiteral(" Lista fajta "), kind);
    addButtons();
    // A pick adds to the partners already listed. partnerKodok and partnerNevek are parallel
    // lists: entry i in one belongs to entry i in the other, so they must always grow and shrink
    // together.
    connect(PartnerButton, &QToolButton::clicked, this, [this] {
        platform::ui::runAction([this] {
            const pick::PickResult r = pick::PartnerPicker::pick({});
            if (!r.picked()) return;
            const QStringList codes = r.extras.value(QStringLiteral("KivalasztottKodok")).toStringList();
            const QStringList names = r.extras.value(QStringLiteral("KivalasztottNevek")).toStringList();
            // An empty code list means the picker returned a single partner in its ordinary result
            // fields; otherwise the chosen set comes in the two lists.
            if (codes.isEmpty()) {
                partnerKodok << r.KivalasztottKod.toInt();
                partnerNevek << r.extras.value(QStringLiteral("nev")).toString();
            } else {
                for (int i = 0; i < codes.size(); ++i) {
                    partnerKodok << codes[i].toInt();
                    // value(i) gives an empty string past the end, where an index would be out of
                    // range. Codes 12 and 15 with one name still add two entries to both lists,
                    // the second with a blank name.
                    partnerNevek << names.value(i);
                }
            }
            showPartners();
        });
    });
    FormCreate();
}

void TCashFlow_fokonyviszamosForm::showPartners()
{
    // The widget is rebuilt from partnerNevek, so its row number is also the index into both
    // lists. The Delete key relies on this; do not sort or filter the widget by itself.
    PartnerLista->clear();
    PartnerLista->addItems(partnerNevek);
}

void TCashFlow_fokonyviszamosForm::FormShow()
{
    // The base sets up the means, whose choice may survive from the last opening. The account, the
    // partners and the kind of list start afresh each time.
    PenzeszkozListaForm::FormShow();
    // The string is what the query uses and the edit only displays it, so both have to be cleared.
    fokonyviszam.clear();
    FokonyviszamEdit->clear();
    partnerKodok.clear();
    partnerNevek.clear();
    showPartners();
    FokonyviszamonkentRadio->setChecked(true);
}

void TCashFlow_fokonyviszamosForm::ListaElonezetExecute()
{
    // Read once and used for both the query and the layout, so the rows fit the columns chosen
    // below.
    const bool byPartner = PartnerenkentRadio->isChecked();
    sorok = TCashFlow_fokonyviszamos(m_dm).lista(penzeszkoz.effective(m_dm), Datum1->date(), Datum2->date(),
                                                 fokonyviszam, partnerKodok, byPartner);
    if (sorok.empty()) return;
    // Both layouts draw on this one set of fields and pick their own columns from it. As in the
    // journal, names and values pair up by position.
    platform::report::MemoryDataSource rows({QStringLiteral("fokonyviszam"), QStringLiteral("nev"),
                                             QStringLiteral("csoport"), QStringLiteral("partner_nev"),
                                             QStringLiteral("partner_telepules"), QStringLiteral("novekedes"),
                                             QStringLiteral("csokkenes"), QStringLiteral("elojelhelyes")});
    // The csoport field joins number and name for the group header: number 381 with name Kassza
    // gives "381 Kassza".
    for (const OsszesitoSor& s : sorok)
        rows.addRow({s.fokonyviszam, s.fokonyviszam_nev, s.fokonyviszam + QStringLiteral(" ") + s.fokonyviszam_nev,
                     s.partner_nev, s.partner_telepules, QVariant::fromValue(s.novekedes),
                     QVariant::fromValue(s.csokkenes), QVariant::fromValue(s.elojelhelyes)});
    QString filter;
    // The account, and further down the partners, are named in the filter text only when set,
    // while dates and means are always printed.
    if (!fokonyviszam.isEmpty()) filter = IniFunct::AddFilterLabelText(filter, QStringLiteral("Főkönyviszám: ") + fokonyviszam);
    filter = IniFunct::AddFilterLabelText(filter, QStringLiteral("Pénzmozgás dátuma: ") + shortDate(Datum1->date())
                                                      + QStringLiteral(" - ") + shortDate(Datum2->date()));
    filter = IniFunct::AddFilterLabelText(filter, QStringLiteral("Pénzeszköz: ") + penzeszkoz.nev(m_dm));
    if (!partnerNevek.isEmpty())
        filter = IniFunct::AddFilterLabelText(filter, QStringLiteral("Partner: ") + partnerNevek.join(QStringLiteral(", ")));
    CashListReport list;
    list.tulajdonos = IniFunct::GetTulajdonosLine(mainConnectionOf(m_dm));
    list.filter = filter;
    if (byPartner) {
        list.name = QStringLiteral("CashFlow_fokonyviszamosForm_QuickRep2");
        list.title = QStringLiteral("Pénzeszköz változás főkönyviszámonként, partnerenként");
        list.subtitle = QStringLiteral("/ a lista főkönyvi szám, azon belül partner név sorrendben készült /");
        list.reportNumber = 84;
        // Grouping goes by the bare account number; the header prints the joined text. The account
        // therefore has no column of its own in this layout.
        list.groupField = QStringLiteral("fokonyviszam");
        list.groupHeaderField = QStringLiteral("csoport");
        list.columns = {{QStringLiteral("Partner név"), QStringLiteral("partner_nev"), 200},
                        {QStringLiteral("Partner település"), QStringLiteral("partner_telepules"), 120},
                        {QStringLiteral("Növekedés"), QStringLiteral("novekedes"), 100, true},
                        {QStringLiteral("Csökkenés"), QStringLiteral("csokkenes"), 100, true},
                        {QStringLiteral("Egyenleg"), QStringLiteral("elojelhelyes"), 100, true}};
    } else {
        list.name = QStringLiteral("CashFlow_fokonyviszamosForm_QuickRep");
        list.title = QStringLiteral("Pénzeszköz változás főkönyviszámoként");
        list.subtitle = QStringLiteral("/ a lista főkönyvi szám sorrendben készült /");
        list.reportNumber = 83;
        list.columns = {{QStringLiteral("Főkönyviszám"), QStringLiteral("fokonyviszam"), 90},
                        {QStringLiteral("Megnevezés"), QStringLiteral("nev"), 200},
                        {QStringLiteral("Növekedés"), QStringLiteral("novekedes"), 100, true},
                        {QStringLiteral("Csökkenés"), QStringLiteral("csokkenes"), 100, true},
                        {QStringLiteral("Egyenleg"), QStringLiteral("elojelhelyes"), 100, true}};
    }
    RunCashListReport(list, rows);
}

// Handles the account field and the partner list, and passes the rest to the base, which looks
// after the means field. Dropping that last call would cut off F2 and Delete there.
bool TCashFlow_fokonyviszamosForm::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        if (watched == FokonyviszamEdit && key == Qt::Key_F2) {
            platform::ui::runAction([this] {
                const pick::PickResult p = pick::FokonyviszamPicker::pick({});
                // A cancelled pick keeps the previous account number, and the field is refilled
                // from it.
                if (p.picked()) fokonyviszam = p.extras.value(QStringLiteral("fokonyviszam")).toString();
                FokonyviszamEdit->setText(fokonyviszam);
            });
            return true;
        }
        if (watched == FokonyviszamEdit && key == Qt::Key_Delete) {
            fokonyviszam.clear();
            FokonyviszamEdit->clear();
            return true;
        }
        if (watched == PartnerLista && key == Qt::Key_F2) {
            PartnerButton->click();
            return true;
        }
        if (watched == PartnerLista && key == Qt::Key_Delete) {
            const int row = PartnerLista->currentRow();
            // currentRow is -1 when no row is current, so the key then removes nothing. It still
            // counts as handled and does not reach the list widget.
            if (row >= 0 && row < partnerKodok.size()) {
                // Remove the same index from both lists before redrawing. With codes 12, 15, 18
                // and row 1 current, 12 and 18 remain, each still beside its own name.
                partnerKodok.removeAt(row);
                partnerNevek.removeAt(row);
                showPartners();
            }
            return true;
        }
        if (watched == PartnerLista && key == Qt::Key_Backspace) {
            partnerKodok.clear();
            partnerNevek.clear();
            showPartners();
            return true;
        }
    }
    return PenzeszkozListaForm::eventFilter(watched, event);
}

// ---- denomination counter -----------------------------------------------------------------

TcimletezoForm::TcimletezoForm(TDM& dm, QWidget* parent)
    : LumaroForm(dm, parent)
{
    setObjectName(QStringLiteral("cimletezoForm"));
    setWindowTitle(QStringLiteral("Címletező"));
    auto* root = new QVBoxLayout(this);
    auto* top = new QHBoxLayout;
    OsszegEdit = new QLineEdit(this);
    OsszegEdit->setObjectName(QStringLiteral("OsszegEdit"));
    auto* button = new QPushButton(QStringLiteral("Címletező"), this);
    button->setObjectName(QStringLiteral("CimletezoButton"));
    top->addWidget(OsszegEdit, 1);
    top->addWidget(button);
    root->addLayout(top);
    auto* grid = new QGridLayout;
    // The index ties together the denomination, its count and its value label; CimletezoExecute
    // and Szamol walk the same twelve positions.
    for (int i = 0; i < 12; ++i) {
        grid->addWidget(new QLabel(QString::number(IniFunct::kCimletek[size_t(i)]), this), i, 0);
        Darab[i] = new QSpinBox(this);
        Darab[i]->setObjectName(QStringLiteral("Darab%1").arg(i));
        // QSpinBox stops at 99 by default and setValue clamps to the range, so without this a
        // larger computed count would be cut.
        Darab[i]->setRange(0, 1000000);
        grid->addWidget(Darab[i], i, 1);
        Ertek[i] = new QLabel(this);
        grid->addWidget(Ertek[i], i, 2);
        // Szamol writes to all twelve rows and to Osszesen, which is created after the loop. No
        // count may therefore change until the constructor has built them all.
        connect(Darab[i], &QSpinBox::valueChanged, this, [this] { Szamol(); });
    }
    root->addLayout(grid);
    Osszesen = new QLabel(this);
    Osszesen->setObjectName(QStringLiteral("Osszesen"));
    root->addWidget(Osszesen);
    connect(button, &QPushButton::clicked, this, [this] { CimletezoExecute(); });
    FormCreate();
}

void TcimletezoForm::FormShow()
{
    OsszegEdit->setText(QStringLiteral("0"));
    // Fills the value labels and the total, which have no text until the first calculation. The
    // counts themselves are not reset here, so the total follows whatever they hold.
    Szamol();
}

void TcimletezoForm::CimletezoExecute()
{
    // Spaces are removed first, so an amount typed as "12 500" is read as 12500.
    const std::int64_t amount = IniFunct::StrToIntSafe(OsszegEdit->text().remove(u' '));
    // Zero or a negative amount leaves the counts and totals as they stand.
    if (amount <= 0) return;
    const IniFunct::Cimletezes counts = IniFunct::CalcCimletezes(amount);
    for (int i = 0; i < 12; ++i) {
        // Without the blocker each changed count would fire valueChanged and run Szamol on a mix
        // of old and new counts. It lasts for one turn of the loop, and the single Szamol call
        // afterwards brings the labels up to date.
        const QSignalBlocker block(Darab[i]);
        Darab[i]->setValue(int(counts[size_t(i)]));
    }
    Szamol();
}

void TcimletezoForm::Szamol()
{
    // The total comes from the counts and never from OsszegEdit, so changing a count by hand
    // alters the total and leaves the typed amount alone.
    std::int64_t total = 0;
    for (int i = 0; i < 12; ++i) {
        // The count is widened before multiplying: 1000000 pieces of a 5000 denomination make
        // 5000000000, which does not fit in a 32-bit int.
        const std::int64_t value = std::int64_t(Darab[i]->value()) * IniFunct::kCimletek[size_t(i)];
        Ertek[i]->setText(QString::number(value));
        total += value;
    }
    Osszesen->setText(QString::number(total));
}

} // namespace cash
