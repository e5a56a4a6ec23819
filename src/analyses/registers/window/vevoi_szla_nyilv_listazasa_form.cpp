#include "analyses/registers/window/vevoi_szla_nyilv_listazasa_form.h"

#include <QtGui/QAction>
#include <QtGui/QKeyEvent>
#include <QtWidgets/QApplication>
#include <QtWidgets/QButtonGroup>
#include <QtWidgets/QCheckBox>
#include <QtWidgets/QDateTimeEdit>
#include <QtWidgets/QFormLayout>
#include <QtWidgets/QGroupBox>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QRadioButton>
#include <QtWidgets/QVBoxLayout>

#include "analyses/registers/window/szamla_datumok.h"
#include "analyses/window/ablak_reszek.h"
#include "analyses/window/ertekesites_szuro_form.h"
#include "analyses/window/kereso_mezok.h"
#include "data/dm.h"
#include "data/ini_funct_dates.h"
#include "data/ini_funct_env.h"
#include "data/ini_funct_settings.h"
#include "data/pick_contract.h"
#include "data/pick_reference.h"
#include "data/windows/master_editor.h"
#include "platform/db/connection.h"
#include "platform/db/result.h"
#include "platform/report/report.h"
#include "platform/ui/action_boundary.h"

namespace analyses {

using platform::ui::guarded;

TVevoi_szla_nyilv_listazasaForm::TVevoi_szla_nyilv_listazasaForm(QWidget* parent, platform::db::Connection* conn)
    : LumaroForm(parent)
    , m_conn(conn)
    , m_lista(std::make_unique<VevoiSzamlaNyilvantartas>(m_conn))
{
    setObjectName(QStringLiteral("Vevoi_szla_nyilv_listazasaForm"));
    setWindowTitle(QStringLiteral("Vevői számlanyilvántartás"));
    auto* outer = new QVBoxLayout(this);
    auto* datumok = new QGroupBox(this);
    outer->addWidget(datumok);
    auto* form = new QFormLayout(datumok);
    const SzamlaDatumok d = szamlaDatumok(this, form, QStringLiteral("Bizonylat dátum:"));
    RadioButton_szamlakelte = d.RadioButton_szamlakelte;
    RadioButton_teljdatum = d.RadioButton_teljdatum;
    DateTimePicker1 = d.DateTimePicker1;
    DateTimePicker2 = d.DateTimePicker2;
    DateTimePicker3 = d.DateTimePicker3;
    DateTimePicker4 = d.DateTimePicker4;
    DateTimePicker5 = d.DateTimePicker5;
    CheckBox_lejart = d.CheckBox_lejart;

    auto edit = [this, form](QLineEdit*& e, const char* name, const QString& caption, std::function<void()> pick) {
        keresoSor(this, form, e, QLatin1String(name), QStringLiteral("SpeedButton_") + QLatin1String(name).mid(5), caption,
                  std::move(pick));
    };
    edit(Edit_Mozgasnem_kod, "Edit_Mozgasnem_kod", QStringLiteral("Mozgásnem:"), [this] { MozgasnemValasztas(); });
    edit(Edit_partner_kod, "Edit_partner_kod", QStringLiteral("Partner:"), [this] { PartnerValasztas(); });
    edit(Edit_Uzletkoto_kod, "Edit_Uzletkoto_kod", QStringLiteral("Üzletkötő:"), [this] { UzletkotoValasztas(); });
    edit(Edit_Fizetesmod_kod, "Edit_Fizetesmod_kod", QStringLiteral("Fizetésmód:"), [this] { FizetesmodValasztas(); });
    edit(Edit_deviza_nev, "Edit_deviza_nev", QStringLiteral("Deviza:"), [this] { DevizaValasztas(); });

    auto* also = new QHBoxLayout;
    outer->addLayout(also);
    auto* bal = new QVBoxLayout;
    also->addLayout(bal);
    RadioGroup_Lista = addRadioGroup(this, bal, QStringLiteral(" LISTA FAJTA "), QStringLiteral("RadioGroup_Lista"),
                                     szamlaListaFajtak());
    RadioGroup_sorrend = addRadioGroup(this, bal, QStringLiteral(" SORREND "), QStringLiteral("RadioGroup_sorrend"),
                                       szamlaSorrendek());
    auto* egyeb = new QGroupBox(QStringLiteral(" EGYÉB "), this);
    also->addWidget(egyeb);
    auto* ev = new QVBoxLayout(egyeb);
    auto box = [egyeb, ev](QCheckBox*& c, const char* name, const QString& caption) {
        c = new QCheckBox(caption, egyeb);
        c->setObjectName(QLatin1String(name));
        ev->addWidget(c);
    };
    box(CheckBox_penzugyitr, "CheckBox_penzugyitr", QStringLiteral("Pénzügyi tranzakciók megjelenítése"));
    box(CheckBox_partn_reszossz, "CheckBox_partn_reszossz", QStringLiteral("Partnerenkénti részösszeg"));
    box(CheckBox_sztornozott, "CheckBox_sztornozott", QStringLiteral("Sztornózott számlák a listában"));
    box(CheckBox_sztornozo, "CheckBox_sztornozo", QStringLiteral("Sztornózó számlák a listában"));
    box(CheckBox_csak_reszosszeg, "CheckBox_csak_reszosszeg", QStringLiteral("Csak összeg sorok a listában."));
    box(CheckBox_csak_vegosszeg, "CheckBox_csak_vegosszeg", QStringLiteral("Csak végösszeg sor a listában."));
    box(CheckBox_megjegyzes, "CheckBox_megjegyzes",
        QStringLiteral("Bizonylatonkénti megjegyzés megjelenítése a listában."));
    ev->addStretch();

    connect(RadioGroup_Lista, &QButtonGroup::idClicked, this, [this](int id) { ListaFajtaValasztas(id); });
    connect(RadioGroup_sorrend, &QButtonGroup::idClicked, this, [this](int id) { SorrendValasztas(id); });
    // The two totals-only boxes exclude each other.
    connect(CheckBox_csak_reszosszeg, &QCheckBox::toggled, this, [this](bool on) {
        if (!on) return;
        QSignalBlocker b(CheckBox_csak_vegosszeg);
        CheckBox_csak_vegosszeg->setChecked(false);
    });
    connect(CheckBox_csak_vegosszeg, &QCheckBox::toggled, this, [this](bool on) {
        if (!on) return;
        QSignalBlocker b(CheckBox_csak_reszosszeg);
        CheckBox_csak_reszosszeg->setChecked(false);
    });

    addWindowAction(Nyomtatas, "Nyomtatas", QStringLiteral("Lista előnézet"));
    addWindowAction(Segitseg, "Segitseg", QStringLiteral("Segítség"));
    addWindowAction(Kilepes, "Kilepes", QStringLiteral("Kilépés"));
    Segitseg->setShortcut(Qt::Key_F1);
    addGombsor(this, outer, {Nyomtatas, Segitseg, Kilepes});
    connect(Nyomtatas, &QAction::triggered, this, guarded([this] { NyomtatasExecute(); }));
    connect(Segitseg, &QAction::triggered, this, guarded([] { IniFunct::ShowHelpMain(); }));
    connect(Kilepes, &QAction::triggered, this, [this] { reject(); });
    resize(473, 592);
    FormCreate();
}

TVevoi_szla_nyilv_listazasaForm::~TVevoi_szla_nyilv_listazasaForm() = default;

QString TVevoi_szla_nyilv_listazasaForm::lookup(const QString& sql, const QVariant& value) const
{
    return lookupText(m_conn, sql, value);
}

void TVevoi_szla_nyilv_listazasaForm::szurokTorlese()
{
    PartnerKod = 0;
    MozgasnemKod = 0;
    UzletkotoKod = -1;
    FizetesmodKod = 0;
    for (QLineEdit* e : {Edit_Mozgasnem_kod, Edit_partner_kod, Edit_Uzletkoto_kod, Edit_Fizetesmod_kod, Edit_deviza_nev})
        e->clear();
}

void TVevoi_szla_nyilv_listazasaForm::FormShow()
{
    szurokTorlese();
    RadioGroup_Lista->button(0)->setChecked(true);
    ListaFajtaValasztas(0);
    RadioGroup_sorrend->button(0)->setChecked(true);
    SorrendValasztas(0);
    CheckBox_penzugyitr->setChecked(false);
    CheckBox_partn_reszossz->setChecked(false);
    const QDate kezdet(2000, 1, 1);
    const QDate veg = IniFunct::YearEnd(QDate::currentDate());
    for (QDateTimeEdit* e : {DateTimePicker1, DateTimePicker3}) e->setDate(kezdet);
    for (QDateTimeEdit* e : {DateTimePicker2, DateTimePicker4}) e->setDate(veg);
    DateTimePicker5->setDateTime(QDateTime::currentDateTime());
    CheckBox_lejart->setChecked(true);
}

void TVevoi_szla_nyilv_listazasaForm::ListaFajtaValasztas(int kind)
{
    CheckBox_penzugyitr->setEnabled(kind == 2);
    if (kind != 2) CheckBox_penzugyitr->setChecked(false);
    RadioGroup_sorrend->button(1)->setChecked(true);
    for (QAbstractButton* b : RadioGroup_sorrend->buttons()) b->setEnabled(kind <= 2);
    CheckBox_partn_reszossz->setEnabled(kind <= 2);
    if (kind > 2) CheckBox_partn_reszossz->setChecked(false);
    for (QCheckBox* c : {CheckBox_csak_reszosszeg, CheckBox_csak_vegosszeg, CheckBox_sztornozott, CheckBox_sztornozo})
        c->setEnabled(true);
    if (kind == 0) {
        CheckBox_sztornozott->setChecked(true);
        CheckBox_sztornozo->setChecked(true);
    } else {
        CheckBox_sztornozott->setChecked(false);
        CheckBox_sztornozo->setChecked(false);
    }
    if (kind >= 3)
        for (QCheckBox* c : {CheckBox_csak_reszosszeg, CheckBox_csak_vegosszeg, CheckBox_sztornozott, CheckBox_sztornozo}) {
            c->setChecked(false);
            c->setEnabled(false);
        }
    SorrendValasztas(1);
}

void TVevoi_szla_nyilv_listazasaForm::SorrendValasztas(int order)
{
    CheckBox_partn_reszossz->setEnabled(order == 1 && RadioGroup_Lista->checkedId() <= 2);
    if (order != 1) CheckBox_partn_reszossz->setChecked(false);
}

VevoiSzamlaSzuro TVevoi_szla_nyilv_listazasaForm::szuro() const
{
    VevoiSzamlaSzuro sz;
    sz.datum1 = DateTimePicker1->date();
    sz.datum2 = DateTimePicker2->date();
    sz.datum3 = DateTimePicker3->date();
    sz.datum4 = DateTimePicker4->date();
    sz.datum5 = DateTimePicker5->dateTime();
    sz.teljDatum = RadioButton_teljdatum->isChecked();
    sz.csakLejart = CheckBox_lejart->isChecked();
    sz.PartnerKod = PartnerKod;
    sz.MozgasnemKod = MozgasnemKod;
    sz.UzletkotoKod = UzletkotoKod;
    sz.FizetesmodKod = FizetesmodKod;
    sz.devizaNev = Edit_deviza_nev->text().trimmed();
    sz.listaFajta = qMax(0, RadioGroup_Lista->checkedId());
    sz.sorrend = qMax(0, RadioGroup_sorrend->checkedId());
    sz.penzugyiTr = CheckBox_penzugyitr->isChecked();
    sz.partnerReszossz = CheckBox_partn_reszossz->isChecked();
    sz.sztornozott = CheckBox_sztornozott->isChecked();
    sz.sztornozo = CheckBox_sztornozo->isChecked();
    sz.csakReszosszeg = CheckBox_csak_reszosszeg->isChecked();
    sz.csakVegosszeg = CheckBox_csak_vegosszeg->isChecked();
    sz.megjegyzes = CheckBox_megjegyzes->isChecked();
    sz.mozgasnemNev = Edit_Mozgasnem_kod->text();
    sz.partnerNev = Edit_partner_kod->text();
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
    Edit_Fizetesmod_kod->clear();
    Edit_deviza_nev->setText(sz.devizaNev);
    RadioGroup_Lista->button(sz.listaFajta)->setChecked(true);
    ListaFajtaValasztas(sz.listaFajta);
    RadioGroup_sorrend->button(sz.sorrend)->setChecked(true);
    SorrendValasztas(sz.sorrend);
    CheckBox_penzugyitr->setChecked(sz.penzugyiTr);
    CheckBox_partn_reszossz->setChecked(sz.partnerReszossz);
    CheckBox_sztornozott->setChecked(sz.sztornozott);
    CheckBox_sztornozo->setChecked(sz.sztornozo);
    CheckBox_csak_reszosszeg->setChecked(sz.csakReszosszeg);
    CheckBox_csak_vegosszeg->setChecked(sz.csakVegosszeg);
    CheckBox_megjegyzes->setChecked(sz.megjegyzes);
}

void TVevoi_szla_nyilv_listazasaForm::Nyomtatas_elotti_szurobeallitasok()
{
    if (!m_conn) return;
    // Cost and profit are purchase prices: only for users allowed to see them.
    const QString lathato = lookup(QStringLiteral("SELECT COALESCE(beszerzesiar_lathato, 0) FROM _setup WHERE userid = $1"),
                                   IniFunct::MainTable.UserId);
    m_lista->setBeszerzesiArLathato(lathato == QLatin1String("1"));
    m_lista->setKiallito(IniFunct::MainTable.UserNev);
    if (!m_footer) {
        platform::report::Report& r = m_lista->lista();
        master::addListFooter(r, r.pageSize().width() - r.margins.left - r.margins.right);
        m_footer = true;
    }
    QApplication::setOverrideCursor(Qt::WaitCursor);
    struct Restore {
        ~Restore() { QApplication::restoreOverrideCursor(); }
    } restore;
    m_lista->Nyomtatas_elotti_szurobeallitasok(szuro());
}

void TVevoi_szla_nyilv_listazasaForm::NyomtatasExecute()
{
    Nyomtatas_elotti_szurobeallitasok();
    VevoiSzamlaNyilvantartas& l = *m_lista;
    listaRiportAtad(l.report(), l.szamlak(), l.reportNumber(), l.headerBand(), l.detailBand(), l.summaryBand());
}

bool TVevoi_szla_nyilv_listazasaForm::direkt(DirektMod mod)
{
    Nyomtatas_elotti_szurobeallitasok();
    VevoiSzamlaNyilvantartas& l = *m_lista;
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
    if (!r.picked()) return;
    PartnerKod = r.KivalasztottKod.toInt();
    Edit_partner_kod->setText(r.KivalasztottPartner.nev.isEmpty()
                                  ? lookup(QStringLiteral("SELECT nev FROM partner WHERE kod = $1"), PartnerKod)
                                  : r.KivalasztottPartner.nev);
    Edit_partner_kod->setFocus();
}

void TVevoi_szla_nyilv_listazasaForm::MozgasnemValasztas()
{
    pick::PickRequest req;
    req.KeresettKod = MozgasnemKod;
    const pick::PickResult r = pick::MozgasnemPicker::pick(req);
    if (!r.picked()) return;
    MozgasnemKod = r.KivalasztottKod.toInt();
    Edit_Mozgasnem_kod->setText(lookup(QStringLiteral("SELECT lang_0000040e FROM mozgasnem WHERE kod = $1"), MozgasnemKod));
    Edit_Mozgasnem_kod->setFocus();
}

void TVevoi_szla_nyilv_listazasaForm::UzletkotoValasztas()
{
    pick::PickRequest req;
    req.KeresettKod = qMax(0, UzletkotoKod);
    const pick::PickResult r = pick::UzletkotoPicker::pick(req);
    if (!r.picked()) return;
    UzletkotoKod = r.KivalasztottKod.toInt();
    Edit_Uzletkoto_kod->setText(lookup(QStringLiteral("SELECT nev FROM uzletkoto WHERE kod = $1"), UzletkotoKod));
    Edit_Uzletkoto_kod->setFocus();
}

void TVevoi_szla_nyilv_listazasaForm::FizetesmodValasztas()
{
    pick::PickRequest req;
    req.KeresettKod = FizetesmodKod;
    const pick::PickResult r = pick::FizetesmodPicker::pick(req);
    if (!r.picked()) return;
    FizetesmodKod = r.KivalasztottKod.toInt();
    Edit_Fizetesmod_kod->setText(
        lookup(QStringLiteral("SELECT lang_0000040e FROM fizetesmod WHERE kod = $1"), FizetesmodKod));
    Edit_Fizetesmod_kod->setFocus();
}

void TVevoi_szla_nyilv_listazasaForm::DevizaValasztas()
{
    pick::PickRequest req;
    req.presets.insert(QStringLiteral("KezdoKod"), Edit_deviza_nev->text());
    const pick::PickResult r = pick::DevizaPicker::pick(req);
    if (!r.picked()) return;
    Edit_deviza_nev->setText(r.KivalasztottKod);
    Edit_deviza_nev->setFocus();
}

bool TVevoi_szla_nyilv_listazasaForm::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() != QEvent::KeyPress) return LumaroForm::eventFilter(watched, event);
    const int key = static_cast<QKeyEvent*>(event)->key();
    if (key != Qt::Key_F2 && key != Qt::Key_Delete) return LumaroForm::eventFilter(watched, event);
    const bool f2 = key == Qt::Key_F2;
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
