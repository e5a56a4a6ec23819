/*
 * Runs the customer register's filter panel and sends the result to the preview, a printer or a
 * PDF. The window works by hand, or driven by code that loads a filter with setSzuro and calls one
 * of the direct output methods. Each output path first goes through
 * Nyomtatas_elotti_szurobeallitasok, which reads the controls with szuro() and hands the filter to
 * m_lista; only then are the report, rows and bands taken from it. Choosing a list kind resets the
 * order and several switches, so code that sets many controls must set the kind first.
 */
#include "analyses/registers/window/vevoi_szla_nyilv_listazasa_form.h"

#include <QtGui/QAction>
#include <QtGui/QKeyEvent>
#include <QtWidgets/QButtonGroup>
#include <QtWidgets/QCheckBox>
#include <QtWidgets/QDateTimeEdit>
#include <QtWidgets/QFormLayout>
#include <QtWidgets/QGroupBox>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QRadioButton>
#include <QtWidgets/QVBoxLayout>

#include "analyses/kod_nevek.h"
#include "analyses/window/ablak_reszek.h"
#include "analyses/window/ertekesites_szuro_form.h"
#include "analyses/window/kereso_mezok.h"
#include "data/ini_funct_settings.h"
#include "data/pick_contract.h"
#include "data/pick_reference.h"
#include "data/windows/master_editor.h"
#include "platform/db/connection.h"
#include "platform/report/report.h"
#include "platform/ui/action_boundary.h"

namespace analyses {

using platform::ui::guarded;

TVevoi_szla_nyilv_listazasaForm::TVevoi_szla_nyilv_listazasaForm(TDM& dm, QWidget* parent, platform::db::Connection* conn)
    : SzamlaNyilvantartasForm(dm, parent, conn, QStringLiteral("Vevoi_szla_nyilv_listazasaForm"),
                              QStringLiteral("Vevői számlanyilvántartás"))
    , m_lista(std::make_unique<VevoiSzamlaNyilvantartas>(m_conn))
{
    auto* outer = new QVBoxLayout(this);
    auto* datumKeret = new QGroupBox(this);
    outer->addWidget(datumKeret);
    auto* form = new QFormLayout(datumKeret);
    datumok(form, QStringLiteral("Bizonylat dátum:"));

    auto edit = [this, form](QLineEdit*& e, const char* name, const QString& caption, std::function<void()> pick) {
        keresoSor(this, form, e, QLatin1String(name), QStringLiteral("SpeedButton_") + QLatin1String(name).mid(5), caption,
                  std::move(pick));
    };
    edit(Edit_Mozgasnem_kod, "Edit_Mozgasnem_kod", QStringLiteral("Mozgásnem:"), [this] { MozgasnemValasztas(); });
    edit(Edit_partner_kod, "Edit_partner_kod", QStringLiteral("Partner:"), [this] { PartnerValasztas(); });
    edit(Edit_Uzletkoto_kod, "Edit_Uzletkoto_kod", QStringLiteral("Üzletkötő:"), [this] { UzletkotoValasztas(); });
    edit(Edit_Fizetesmod_kod, "Edit_Fizetesmod_kod", QStringLiteral("Fizetésmód:"), [this] { FizetesmodValasztas(); });
    edit(Edit_deviza_nev, "Edit_deviza_nev", QStringLiteral("Deviza:"), [this] { DevizaValasztas(); });

    valasztok(outer, szamlaListaFajtak(), szamlaSorrendek(),
              {{&CheckBox_penzugyitr, "CheckBox_penzugyitr", QStringLiteral("Pénzügyi tranzakciók megjelenítése")},
               {&CheckBox_partn_reszossz, "CheckBox_partn_reszossz", QStringLiteral("Partnerenkénti részösszeg")},
               {&CheckBox_sztornozott, "CheckBox_sztornozott", QStringLiteral("Sztornózott számlák a listában")},
               {&CheckBox_sztornozo, "CheckBox_sztornozo", QStringLiteral("Sztornózó számlák a listában")},
               {&CheckBox_csak_reszosszeg, "CheckBox_csak_reszosszeg", QStringLiteral("Csak összeg sorok a listában.")},
               {&CheckBox_csak_vegosszeg, "CheckBox_csak_vegosszeg", QStringLiteral("Csak végösszeg sor a listában.")},
               {&CheckBox_megjegyzes, "CheckBox_megjegyzes",
                QStringLiteral("Bizonylatonkénti megjegyzés megjelenítése a listában.")}});
    // The two totals-only boxes exclude each other.
    connect(CheckBox_csak_reszosszeg, &QCheckBox::toggled, this, [this](bool on) {
        // Only ticking acts on the other box, so both may be off at once. The blocker keeps the
        // other box's toggled signal from going out while it is cleared.
        if (!on) return;
        QSignalBlocker b(CheckBox_csak_vegosszeg);
        CheckBox_csak_vegosszeg->setChecked(false);
    });
    connect(CheckBox_csak_vegosszeg, &QCheckBox::toggled, this, [this](bool on) {
        if (!on) return;
        QSignalBlocker b(CheckBox_csak_reszosszeg);
        CheckBox_csak_reszosszeg->setChecked(false);
    });
    gombsor(outer);
    resize(473, 592);
    FormCreate();
}

TVevoi_szla_nyilv_listazasaForm::~TVevoi_szla_nyilv_listazasaForm() = default;

void TVevoi_szla_nyilv_listazasaForm::szurokTorlese()
{
    PartnerKod = 0;
    MozgasnemKod = 0;
    // The cleared value is -1 for this code and 0 for the others; Delete in eventFilter writes the
    // same values, and the two places must agree.
    UzletkotoKod = -1;
    FizetesmodKod = 0;
    for (QLineEdit* e : {Edit_Mozgasnem_kod, Edit_partner_kod, Edit_Uzletkoto_kod, Edit_Fizetesmod_kod, Edit_deviza_nev})
        e->clear();
}

void TVevoi_szla_nyilv_listazasaForm::FormShow()
{
    szurokTorlese();
    // setChecked emits no idClicked, so the handlers are called by hand. The kind comes before the
    // order because ListaFajtaValasztas moves the order to 1; going back to 0 then turns the
    // partner subtotal off. Kind 0 also ticks both storno boxes.
    RadioGroup_Lista->button(0)->setChecked(true);
    ListaFajtaValasztas(0);
    RadioGroup_sorrend->button(0)->setChecked(true);
    SorrendValasztas(0);
    CheckBox_penzugyitr->setChecked(false);
    CheckBox_partn_reszossz->setChecked(false);
    datumAlaphelyzet();
}

void TVevoi_szla_nyilv_listazasaForm::ListaFajtaValasztas(int kind)
{
    listaFajtaAlap(kind);
    // Enabled first whatever the kind, so that going back from kind 3 to 0 frees the boxes kind 3
    // had locked.
    for (QCheckBox* c : {CheckBox_csak_reszosszeg, CheckBox_csak_vegosszeg, CheckBox_sztornozott, CheckBox_sztornozo})
        c->setEnabled(true);
    if (kind == 0) {
        CheckBox_sztornozott->setChecked(true);
        CheckBox_sztornozo->setChecked(true);
    } else {
        // Kinds 1 and 2 start with both storno boxes off but still enabled, so the user can tick
        // them; from 3 up they are locked below.
        CheckBox_sztornozott->setChecked(false);
        CheckBox_sztornozo->setChecked(false);
    }
    if (kind >= 3)
        for (QCheckBox* c : {CheckBox_csak_reszosszeg, CheckBox_csak_vegosszeg, CheckBox_sztornozott, CheckBox_sztornozo}) {
            // Cleared as well as locked, since szuro() reads the tick and not the enabled state: a
            // box left ticked would still reach the filter.
            c->setChecked(false);
            c->setEnabled(false);
        }
    SorrendValasztas(1);
}

VevoiSzamlaSzuro TVevoi_szla_nyilv_listazasaForm::szuro() const
{
    VevoiSzamlaSzuro sz;
    // Fills the part shared with the supplier register; only the customer register's own fields
    // follow.
    szuroAlap(sz);
    sz.MozgasnemKod = MozgasnemKod;
    sz.UzletkotoKod = UzletkotoKod;
    sz.sztornozott = CheckBox_sztornozott->isChecked();
    sz.sztornozo = CheckBox_sztornozo->isChecked();
    sz.csakReszosszeg = CheckBox_csak_reszosszeg->isChecked();
    sz.csakVegosszeg = CheckBox_csak_vegosszeg->isChecked();
    sz.mozgasnemNev = Edit_Mozgasnem_kod->text();
    sz.uzletkotoNev = Edit_Uzletkoto_kod->text();
    return sz;
}

void TVevoi_szla_nyilv_listazasaForm::setSzuro(const VevoiSzamlaSzuro& sz)
{
    DateTimePicker1->setDate(sz.datum1);
    DateTimePicker2->setDate(sz.datum2);
    DateTimePicker3->setDate(sz.datum3);
    DateTimePicker4->setDate(sz.datum4);
    DateTimePicker5->setDateTime(sz.datum5);
    (sz.teljDatum ? RadioButton_teljdatum : RadioButton_szamlakelte)->setChecked(true);
    CheckBox_lejart->setChecked(sz.csakLejart);
    PartnerKod = sz.PartnerKod;
    MozgasnemKod = sz.MozgasnemKod;
    UzletkotoKod = sz.UzletkotoKod;
    FizetesmodKod = sz.FizetesmodKod;
    Edit_partner_kod->setText(sz.partnerNev);
    Edit_Mozgasnem_kod->setText(sz.mozgasnemNev);
    Edit_Uzletkoto_kod->setText(sz.uzletkotoNev);
    // szuro() passes on no payment method name, so the text is left blank while FizetesmodKod
    // still goes into the filter.
    Edit_Fizetesmod_kod->clear();
    Edit_deviza_nev->setText(sz.devizaNev);
    // button() gives null for an unknown id, so listaFajta and sorrend must be ids of existing
    // buttons. The kind's handler resets the order and the storno boxes, so the order follows it
    // and the boxes come last. With kind 1, order 0 and sztornozott set, the handler selects order
    // 1 and unticks the box; the lines below then bring back order 0 and the tick.
    RadioGroup_Lista->button(sz.listaFajta)->setChecked(true);
    ListaFajtaValasztas(sz.listaFajta);
    RadioGroup_sorrend->button(sz.sorrend)->setChecked(true);
    SorrendValasztas(sz.sorrend);
    CheckBox_penzugyitr->setChecked(sz.penzugyiTr);
    CheckBox_partn_reszossz->setChecked(sz.partnerReszossz);
    CheckBox_sztornozott->setChecked(sz.sztornozott);
    CheckBox_sztornozo->setChecked(sz.sztornozo);
    // If a filter has both totals-only flags set, the later one wins: ticking
    // CheckBox_csak_vegosszeg clears the other through its toggled handler.
    CheckBox_csak_reszosszeg->setChecked(sz.csakReszosszeg);
    CheckBox_csak_vegosszeg->setChecked(sz.csakVegosszeg);
    CheckBox_megjegyzes->setChecked(sz.megjegyzes);
}

void TVevoi_szla_nyilv_listazasaForm::Nyomtatas_elotti_szurobeallitasok()
{
    if (!m_conn) return;
    // Cost and profit are purchase prices: only for users allowed to see them.
    m_lista->setBeszerzesiArLathato(beszerzesiArLathato(*m_conn));
    m_lista->setKiallito(IniFunct::MainTable.UserNev);
    // The same list report serves every run, so m_footer keeps later runs from adding a second
    // footer. Its width is the page less both side margins: a width of 210 with margins of 10
    // gives 190.
    if (!m_footer) {
        platform::report::Report& r = m_lista->lista();
        master::addListFooter(r, r.pageSize().width() - r.margins.left - r.margins.right);
        m_footer = true;
    }
    homokoraAlatt([this] { m_lista->Nyomtatas_elotti_szurobeallitasok(szuro()); });
}

void TVevoi_szla_nyilv_listazasaForm::NyomtatasExecute()
{
    Nyomtatas_elotti_szurobeallitasok();
    VevoiSzamlaNyilvantartas& l = *m_lista;
    // These getters take no filter, so they are asked only after the preparation has handed the
    // current one to m_lista.
    listaRiportAtad(l.report(), l.szamlak(), l.reportNumber(), l.headerBand(), l.detailBand(), l.summaryBand());
}

bool TVevoi_szla_nyilv_listazasaForm::direkt(DirektMod mod)
{
    Nyomtatas_elotti_szurobeallitasok();
    VevoiSzamlaNyilvantartas& l = *m_lista;
    // With CsendesUres set, an empty result ends here with false and no output; otherwise an empty
    // report goes on like a full one.
    if (CsendesUres && l.szamlak().isEmpty()) return false;
    DirektRiport d;
    d.report = &l.report();
    d.rows = &l.szamlak();
    d.header = l.headerBand();
    d.detail = l.detailBand();
    d.summary = l.summaryBand();
    d.reportNumber = l.reportNumber();
    d.mod = mod;
    d.pdfFajl = PdfFajlNev;
    d.output = m_output;
    return direktFuttatas(d);
}

// The three entry points differ only in the mode. PdfFajlNev is handed on whatever the mode, so it
// has to be set before Pdf_export is called.
bool TVevoi_szla_nyilv_listazasaForm::direkt_nyomtatas() { return direkt(DirektMod::Nyomtatas); }
bool TVevoi_szla_nyilv_listazasaForm::direkt_preview() { return direkt(DirektMod::Elonezet); }
bool TVevoi_szla_nyilv_listazasaForm::Pdf_export() { return direkt(DirektMod::Pdf); }

void TVevoi_szla_nyilv_listazasaForm::PartnerValasztas()
{
    pick::PartnerPickRequest req;
    req.KezdoKod = PartnerKod;
    req.partnerTipusIndex = -1;
    req.hasznalatbanIndex = 0;
    const pick::PartnerPickResult r = pick::PartnerPick::pick(req);
    // Without a choice the code, the text and the focus stay as they were.
    if (!r.picked()) return;
    // The code is stored first because the fallback below looks the name up by it when the picker
    // returned none.
    PartnerKod = r.KivalasztottKod.toInt();
    Edit_partner_kod->setText(r.KivalasztottPartner.nev.isEmpty()
                                  ? kodNev(m_conn, KodNev::Partner, PartnerKod)
                                  : r.KivalasztottPartner.nev);
    Edit_partner_kod->setFocus();
}

void TVevoi_szla_nyilv_listazasaForm::MozgasnemValasztas()
{
    if (kodValaszt<pick::MozgasnemPicker>(m_conn, KodNev::Mozgasnem, MozgasnemKod, Edit_Mozgasnem_kod))
        Edit_Mozgasnem_kod->setFocus();
}

void TVevoi_szla_nyilv_listazasaForm::UzletkotoValasztas()
{
    if (kodValaszt<pick::UzletkotoPicker>(m_conn, KodNev::Uzletkoto, UzletkotoKod, Edit_Uzletkoto_kod))
        Edit_Uzletkoto_kod->setFocus();
}

void TVevoi_szla_nyilv_listazasaForm::FizetesmodValasztas()
{
    if (kodValaszt<pick::FizetesmodPicker>(m_conn, KodNev::Fizetesmod, FizetesmodKod, Edit_Fizetesmod_kod))
        Edit_Fizetesmod_kod->setFocus();
}

void TVevoi_szla_nyilv_listazasaForm::DevizaValasztas()
{
    // Currency has no code member: its text alone goes into the filter.
    if (szovegValaszt<pick::DevizaPicker>(Edit_deviza_nev)) Edit_deviza_nev->setFocus();
}

bool TVevoi_szla_nyilv_listazasaForm::eventFilter(QObject* watched, QEvent* event)
{
    // The type test must come before the cast, which is valid only for key events.
    if (event->type() != QEvent::KeyPress) return LumaroForm::eventFilter(watched, event);
    const int key = static_cast<QKeyEvent*>(event)->key();
    if (key != Qt::Key_F2 && key != Qt::Key_Delete) return LumaroForm::eventFilter(watched, event);
    const bool f2 = key == Qt::Key_F2;
    // Delete empties the whole field, not one character, and resets the code with the text so that
    // no code stays active behind an empty box. Both keys are then swallowed by the final return,
    // and the edit never sees them.
    if (watched == Edit_partner_kod) {
        if (f2) guarded([this] { PartnerValasztas(); })();
        else { PartnerKod = 0; Edit_partner_kod->clear(); }
    } else if (watched == Edit_Mozgasnem_kod) {
        if (f2) guarded([this] { MozgasnemValasztas(); })();
        else { MozgasnemKod = 0; Edit_Mozgasnem_kod->clear(); }
    } else if (watched == Edit_Uzletkoto_kod) {
        if (f2) guarded([this] { UzletkotoValasztas(); })();
        else { UzletkotoKod = -1; Edit_Uzletkoto_kod->clear(); }
    } else if (watched == Edit_Fizetesmod_kod) {
        if (f2) guarded([this] { FizetesmodValasztas(); })();
        else { FizetesmodKod = 0; Edit_Fizetesmod_kod->clear(); }
    } else if (watched == Edit_deviza_nev) {
        if (f2) guarded([this] { DevizaValasztas(); })();
        else Edit_deviza_nev->clear();
    } else {
        return LumaroForm::eventFilter(watched, event);
    }
    return true;
}

} // namespace analyses
