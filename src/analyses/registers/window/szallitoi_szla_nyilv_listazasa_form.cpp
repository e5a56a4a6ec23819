#include "analyses/registers/window/szallitoi_szla_nyilv_listazasa_form.h"

#include <QtGui/QAction>
#include <QtGui/QKeyEvent>
#include <QtWidgets/QApplication>
#include <QtWidgets/QButtonGroup>
#include <QtWidgets/QCheckBox>
#include <QtWidgets/QDateTimeEdit>
#include <QtWidgets/QFormLayout>
#include <QtWidgets/QGroupBox>
#include <QtWidgets/QHBoxLayout>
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
#include "data/pick_contract.h"
#include "data/pick_reference.h"
#include "data/projekt_info.h"
#include "data/windows/master_editor.h"
#include "platform/db/connection.h"
#include "platform/db/result.h"
#include "platform/report/report.h"
#include "platform/ui/action_boundary.h"

namespace analyses {

using platform::ui::guarded;

Tszallitoi_szla_nyilv_listazasaForm::Tszallitoi_szla_nyilv_listazasaForm(TDM& dm, QWidget* parent, platform::db::Connection* conn)
    : LumaroForm(parent)
    , m_dm(dm)
    , m_conn(conn ? conn : &m_dm.ZConnection)
    , m_lista(std::make_unique<SzallitoiSzamlaNyilvantartas>(m_conn))
{
    setObjectName(QStringLiteral("szallitoi_szla_nyilv_listazasaForm"));
    setWindowTitle(QStringLiteral("Szállítói számlanyilvántartás"));
    auto* outer = new QVBoxLayout(this);
    auto* form = new QFormLayout;
    outer->addLayout(form);
    const SzamlaDatumok d = szamlaDatumok(this, form, QStringLiteral("Bizonylat dátum szűrő:"));
    RadioButton_szamlakelte = d.RadioButton_szamlakelte;
    RadioButton_teljdatum = d.RadioButton_teljdatum;
    DateTimePicker1 = d.DateTimePicker1;
    DateTimePicker2 = d.DateTimePicker2;
    DateTimePicker3 = d.DateTimePicker3;
    DateTimePicker4 = d.DateTimePicker4;
    DateTimePicker5 = d.DateTimePicker5;
    CheckBox_lejart = d.CheckBox_lejart;
    auto edit = [this, form](QLineEdit*& e, const char* name, const QString& caption) {
        QLineEdit** target = &e;
        return keresoSor(this, form, e, QLatin1String(name), QStringLiteral("SpeedButton_") + QLatin1String(name).mid(5),
                         caption, [this, target] { valaszt(*target); });
    };
    edit(Edit_partner_kod, "Edit_partner_kod", QStringLiteral("Partner:"));
    edit(Edit_Fizetesmod_kod, "Edit_Fizetesmod_kod", QStringLiteral("Fizetésmód:"));
    edit(Edit_deviza_nev, "Edit_deviza_nev", QStringLiteral("Deviza:"));
    edit(Edit_fokonyviszam, "Edit_fokonyviszam", QStringLiteral("Főkönyvi szám:"));
    SpeedButton_projekt = edit(Edit_projekt_kod, "Edit_projekt_kod", QStringLiteral("Projekt:"));

    auto* also = new QHBoxLayout;
    outer->addLayout(also);
    auto* bal = new QVBoxLayout;
    also->addLayout(bal);
    RadioGroup_Lista = addRadioGroup(this, bal, QStringLiteral(" LISTA FAJTA "), QStringLiteral("RadioGroup_Lista"),
                                     szallitoiListaFajtak());
    RadioGroup_sorrend = addRadioGroup(this, bal, QStringLiteral(" SORREND "), QStringLiteral("RadioGroup_sorrend"),
                                       szallitoiSorrendek());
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
    box(CheckBox_megjegyzes, "CheckBox_megjegyzes", QStringLiteral("Bizonylatonkénti megjegyzés"));
    ev->addStretch();
    connect(RadioGroup_Lista, &QButtonGroup::idClicked, this, [this](int id) { ListaFajtaValasztas(id); });
    connect(RadioGroup_sorrend, &QButtonGroup::idClicked, this, [this](int id) { SorrendValasztas(id); });

    addWindowAction(Nyomtatas, "Nyomtatas", QStringLiteral("Lista előnézet"));
    addWindowAction(Segitseg, "Segitseg", QStringLiteral("Segítség"));
    addWindowAction(Kilepes, "Kilepes", QStringLiteral("Kilépés"));
    Segitseg->setShortcut(Qt::Key_F1);
    addGombsor(this, outer, {Nyomtatas, Segitseg, Kilepes});
    connect(Nyomtatas, &QAction::triggered, this, guarded([this] { NyomtatasExecute(); }));
    connect(Segitseg, &QAction::triggered, this, guarded([] { IniFunct::ShowHelpMain(); }));
    connect(Kilepes, &QAction::triggered, this, [this] { reject(); });
    resize(440, 547);
    FormCreate();
}

Tszallitoi_szla_nyilv_listazasaForm::~Tszallitoi_szla_nyilv_listazasaForm() = default;

QString Tszallitoi_szla_nyilv_listazasaForm::lookup(const QString& sql, const QVariant& value) const
{
    return lookupText(m_conn, sql, value);
}

void Tszallitoi_szla_nyilv_listazasaForm::FormShow()
{
    for (QLineEdit* e : {Edit_partner_kod, Edit_Fizetesmod_kod, Edit_deviza_nev, Edit_fokonyviszam, Edit_projekt_kod}) torol(e);
    RadioGroup_Lista->button(1)->click();
    RadioGroup_Lista->button(0)->click();
    RadioGroup_sorrend->button(1)->click();
    RadioGroup_sorrend->button(0)->click();
    for (QCheckBox* c : {CheckBox_penzugyitr, CheckBox_partn_reszossz, CheckBox_megjegyzes}) c->setChecked(false);
    const QDate kezdet(2000, 1, 1);
    const QDate veg = IniFunct::YearEnd(QDate::currentDate());
    for (QDateTimeEdit* e : {DateTimePicker1, DateTimePicker3}) e->setDate(kezdet);
    for (QDateTimeEdit* e : {DateTimePicker2, DateTimePicker4}) e->setDate(veg);
    DateTimePicker5->setDateTime(QDateTime::currentDateTime());
    CheckBox_lejart->setChecked(true);
    const platform::db::Result p = m_conn ? m_conn->exec(QStringLiteral("SELECT COALESCE(projektkezeles, 0) FROM _setup_main LIMIT 1"))
                                          : platform::db::Result();
    SpeedButton_projekt->setEnabled(p.rowCount() > 0 && p.asInteger(0, 0) == 1);
}

void Tszallitoi_szla_nyilv_listazasaForm::ListaFajtaValasztas(int kind)
{
    CheckBox_penzugyitr->setEnabled(kind == 2);
    if (kind != 2) CheckBox_penzugyitr->setChecked(false);
    RadioGroup_sorrend->button(1)->setChecked(true);
    for (QAbstractButton* b : RadioGroup_sorrend->buttons()) b->setEnabled(kind <= 2);
    CheckBox_partn_reszossz->setEnabled(kind <= 2);
    if (kind > 2) CheckBox_partn_reszossz->setChecked(false);
    SorrendValasztas(1);
}

void Tszallitoi_szla_nyilv_listazasaForm::SorrendValasztas(int order)
{
    CheckBox_partn_reszossz->setEnabled(order == 1 && RadioGroup_Lista->checkedId() <= 2);
    if (order != 1) CheckBox_partn_reszossz->setChecked(false);
}

SzallitoiSzamlaSzuro Tszallitoi_szla_nyilv_listazasaForm::szuro() const
{
    SzallitoiSzamlaSzuro sz;
    sz.datum1 = DateTimePicker1->date();
    sz.datum2 = DateTimePicker2->date();
    sz.datum3 = DateTimePicker3->date();
    sz.datum4 = DateTimePicker4->date();
    sz.datum5 = DateTimePicker5->dateTime();
    sz.teljDatum = RadioButton_teljdatum->isChecked();
    sz.csakLejart = CheckBox_lejart->isChecked();
    sz.PartnerKod = PartnerKod;
    sz.FizetesmodKod = FizetesmodKod;
    sz.ProjektKod = ProjektKod;
    sz.fokonyviszam = Edit_fokonyviszam->text().trimmed();
    sz.devizaNev = Edit_deviza_nev->text().trimmed();
    sz.listaFajta = qMax(0, RadioGroup_Lista->checkedId());
    sz.sorrend = qMax(0, RadioGroup_sorrend->checkedId());
    sz.penzugyiTr = CheckBox_penzugyitr->isChecked();
    sz.partnerReszossz = CheckBox_partn_reszossz->isChecked();
    sz.megjegyzes = CheckBox_megjegyzes->isChecked();
    sz.partnerNev = Edit_partner_kod->text();
    sz.projektNev = Edit_projekt_kod->text();
    return sz;
}

void Tszallitoi_szla_nyilv_listazasaForm::NyomtatasExecute()
{
    if (!m_conn) return;
    SzallitoiSzamlaNyilvantartas& l = *m_lista;
    const SzallitoiSzamlaSzuro sz = szuro();
    // The letter has a footer of its own; the list gets the common one.
    bool levelLablec = true;
    platform::report::Report& r = sz.level() ? l.levelReport() : l.lista();
    elonezetAtad(r, l.szamlak(), sz.level() ? 98 : 97, sz.level() ? levelLablec : m_footer,
                 [&] { l.Nyomtatas_elotti_szurobeallitasok(sz); }, sz.level() ? QStringLiteral("HeaderBandLevel") : QStringLiteral("HeaderBand"),
                 sz.level() ? QStringLiteral("QRBand_DetailLevel") : QStringLiteral("QRBand_Detail"),
                 sz.level() ? QStringLiteral("QRBand_GF_deviza_nev") : QStringLiteral("QRBand_GF_deviza_nev2"));
}

void Tszallitoi_szla_nyilv_listazasaForm::valaszt(QLineEdit* e)
{
    if (e == Edit_partner_kod) {
        pick::PartnerPickRequest req;
        req.KezdoKod = PartnerKod;
        const pick::PartnerPickResult r = pick::PartnerPick::pick(req);
        if (!r.picked()) return;
        PartnerKod = r.KivalasztottKod.toInt();
        e->setText(lookup(QStringLiteral("SELECT nev FROM partner WHERE kod = $1"), PartnerKod));
    } else if (e == Edit_Fizetesmod_kod) {
        pick::PickRequest req;
        req.KeresettKod = FizetesmodKod;
        const pick::PickResult r = pick::FizetesmodPicker::pick(req);
        if (!r.picked()) return;
        FizetesmodKod = r.KivalasztottKod.toInt();
        e->setText(lookup(QStringLiteral("SELECT lang_0000040e FROM fizetesmod WHERE kod = $1"), FizetesmodKod));
    } else if (e == Edit_deviza_nev) {
        pick::PickRequest req;
        req.presets.insert(QStringLiteral("KezdoKod"), e->text());
        const pick::PickResult r = pick::DevizaPicker::pick(req);
        if (!r.picked()) return;
        e->setText(r.KivalasztottKod);
    } else if (e == Edit_fokonyviszam) {
        pick::PickRequest req;
        req.presets.insert(QStringLiteral("KezdoKod"), e->text());
        const pick::PickResult r = pick::FokonyviszamPicker::pick(req);
        if (!r.picked()) return;
        e->setText(r.KivalasztottKod);
    } else if (e == Edit_projekt_kod) {
        if (!SpeedButton_projekt->isEnabled()) return;
        pick::PickRequest req;
        req.KeresettKod = ProjektKod;
        const pick::PickResult r = pick::ProjektPicker::pick(req);
        if (!r.picked()) return;
        ProjektKod = r.KivalasztottKod.toInt();
        TProjektInfo info;
        if (TDM::hasInstance()) m_dm.GetProjektInfo(ProjektKod, info);
        e->setText(QStringList{info.helyszin, info.leiras, info.megjegyzes}.join(QStringLiteral("; ")));
    }
    e->setFocus();
}

void Tszallitoi_szla_nyilv_listazasaForm::torol(QLineEdit* e)
{
    if (e == Edit_partner_kod) PartnerKod = 0;
    if (e == Edit_Fizetesmod_kod) FizetesmodKod = 0;
    if (e == Edit_projekt_kod) ProjektKod = 0;
    e->clear();
}

bool Tszallitoi_szla_nyilv_listazasaForm::eventFilter(QObject* watched, QEvent* event)
{
    auto* e = qobject_cast<QLineEdit*>(watched);
    if (e && keresoBillentyu(event, [this, e] { valaszt(e); }, [this, e] { torol(e); })) return true;
    return LumaroForm::eventFilter(watched, event);
}

} // namespace analyses
