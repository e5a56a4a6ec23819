#include "analyses/window/felvasarlas_osszesites_lista_form.h"

#include <QtGui/QAction>
#include <QtGui/QKeyEvent>
#include <QtWidgets/QAbstractButton>
#include <QtWidgets/QButtonGroup>
#include <QtWidgets/QCheckBox>
#include <QtWidgets/QDateEdit>
#include <QtWidgets/QFormLayout>
#include <QtWidgets/QGroupBox>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QListWidget>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QRadioButton>
#include <QtWidgets/QVBoxLayout>

#include "analyses/kod_nevek.h"
#include "analyses/window/ablak_reszek.h"
#include "analyses/window/ertekesites_szuro_form.h"
#include "data/dm.h"
#include "data/ini_funct_env.h"
#include "data/ini_funct_settings.h"
#include "data/message_box.h"
#include "data/pick_contract.h"
#include "data/windows/master_editor.h"
#include "platform/db/connection.h"
#include "platform/db/result.h"
#include "platform/report/report.h"
#include "platform/ui/action_boundary.h"

namespace analyses {

using platform::ui::guarded;

Tfelvasarlas_osszesites_listaForm::Tfelvasarlas_osszesites_listaForm(QWidget* parent, platform::db::Connection* conn)
    : LumaroForm(parent)
    , m_conn(conn)
    , m_lista(std::make_unique<FelvasarlasLista>(m_conn))
{
    setObjectName(QStringLiteral("felvasarlas_osszesites_listaForm"));
    setWindowTitle(QStringLiteral("Felvásárlás összesítő"));
    platform::report::Report& r = m_lista->report();
    master::addListFooter(r, r.pageSize().width() - r.margins.left - r.margins.right);

    auto* outer = new QVBoxLayout(this);
    auto* top = new QHBoxLayout;
    outer->addLayout(top);
    auto* left = new QVBoxLayout;
    top->addLayout(left);
    auto* form = new QFormLayout;
    left->addLayout(form);
    Edit_tetel_kod = new QLineEdit(this);
    Edit_tetel_kod->setObjectName(QStringLiteral("Edit_tetel_kod"));
    Edit_tetel_kod->setReadOnly(true);
    form->addRow(QStringLiteral("Tétel:"), Edit_tetel_kod);
    ListBox_partner_nev = new QListWidget(this);
    ListBox_partner_nev->setObjectName(QStringLiteral("ListBox_partner_nev"));
    ListBox_partner_nev->setToolTip(QStringLiteral("Delete - kijelölt tétel törlése\r\nBackspace - teljes törlés"));
    form->addRow(QStringLiteral("Partner:"), ListBox_partner_nev);
    auto* dates = new QHBoxLayout;
    DateTimePicker_szabad1 = new QDateEdit(QDate::currentDate(), this);
    DateTimePicker_szabad1->setObjectName(QStringLiteral("DateTimePicker_szabad1"));
    DateTimePicker_szabad2 = new QDateEdit(QDate::currentDate(), this);
    DateTimePicker_szabad2->setObjectName(QStringLiteral("DateTimePicker_szabad2"));
    for (QDateEdit* d : {DateTimePicker_szabad1, DateTimePicker_szabad2}) {
        d->setCalendarPopup(true);
        d->setDisplayFormat(QStringLiteral("yyyy.MM.dd."));
        dates->addWidget(d);
    }
    form->addRow(QStringLiteral("Dátum szűrő:"), dates);
    auto* kinds = new QHBoxLayout;
    RadioButton_szamlakelte = new QRadioButton(QStringLiteral("Bizonylat kelte"), this);
    RadioButton_teljdatum = new QRadioButton(QStringLiteral("Teljesítés dátuma"), this);
    RadioButton_fizhat = new QRadioButton(QStringLiteral("Fizetési határideje"), this);
    for (QRadioButton* b : {RadioButton_szamlakelte, RadioButton_teljdatum, RadioButton_fizhat}) kinds->addWidget(b);
    RadioButton_szamlakelte->setChecked(true);
    form->addRow(QString(), kinds);
    RadioGroup_Lista = addRadioGroup(this, left, QStringLiteral(" Lista fajta "), QStringLiteral("RadioGroup_Lista"),
                                     felvasarlasFajtaFeliratok({}));
    auto* right = new QVBoxLayout;
    top->addLayout(right);
    CheckListBox_raktar_kod = addCheckList(this, right, QStringLiteral(" Raktárak "), QStringLiteral("CheckListBox_raktar_kod"));
    auto* fajtaSor = new QHBoxLayout;
    CheckBox_fajta = new QCheckBox(QStringLiteral("fajta szűrő:"), this);
    CheckBox_fajta->setObjectName(QStringLiteral("CheckBox_fajta"));
    auto* fajtaGomb = new QPushButton(QStringLiteral("..."), this);
    fajtaSor->addWidget(CheckBox_fajta);
    fajtaSor->addWidget(fajtaGomb);
    right->addLayout(fajtaSor);
    for (int i = 0; i < 6; ++i) {
        Edit_Fajta[size_t(i)] = new QLineEdit(this);
        Edit_Fajta[size_t(i)]->setObjectName(QStringLiteral("Edit_Fajta%1").arg(i + 1));
        Edit_Fajta[size_t(i)]->setReadOnly(true);
        Edit_Fajta[size_t(i)]->installEventFilter(this);
        right->addWidget(Edit_Fajta[size_t(i)]);
    }
    Edit_tetel_kod->installEventFilter(this);
    m_partnerek.ListBox_partner_nev = ListBox_partner_nev;
    m_fajtak.CheckBox_fajta = CheckBox_fajta;
    m_fajtak.Edit_Fajta = Edit_Fajta;
    ListBox_partner_nev->installEventFilter(this);
    connect(fajtaGomb, &QPushButton::clicked, this, guarded([this] { FajtaValasztas(); }));

    ablakAkcio(this, Nyomtatas, "Nyomtatas", QStringLiteral("Lista előnézet"), [this] { Nyomtatas_(); });
    addWindowAction(partner_iso, "partner_iso", QStringLiteral("A partner-ISO adatlap feltöltése"));
    segitsegKilepes(this, Segitseg, Kilepes);
    addGombsor(this, outer, {Nyomtatas, partner_iso, Segitseg, Kilepes});
    connect(partner_iso, &QAction::triggered, this, guarded([this] { partner_iso_(); }));
    // The datasheets come only from the partner-and-item kind.
    partner_iso->setEnabled(false);
    connect(RadioGroup_Lista, &QButtonGroup::idToggled, this,
            [this](int, bool) { partner_iso->setEnabled(RadioGroup_Lista->checkedId() == kPartnerTetelFajta); });
    if (TDM::hasInstance()) FajtaKod = IniFunct::MainTable.UresFajtaKod;
    resize(513, 476);
    FormCreate();
}

Tfelvasarlas_osszesites_listaForm::~Tfelvasarlas_osszesites_listaForm() = default;

void Tfelvasarlas_osszesites_listaForm::fajtaNevek()
{
    m_fajtak.kod = FajtaKod;
    m_fajtak.nevek(m_conn);
}

void Tfelvasarlas_osszesites_listaForm::FormShow()
{
    if (!m_conn) return;
    const QStringList fajtak = analizisBeallitasok(*m_conn).fajtaNevek;
    for (int i = 0; i < fajtak.size(); ++i) m_fajtaNevek[size_t(i)] = fajtak[i];
    const QStringList caps = felvasarlasFajtaFeliratok(m_fajtaNevek);
    for (int i = 0; i < caps.size(); ++i)
        if (QAbstractButton* b = RadioGroup_Lista->button(i)) b->setText(caps[i]);
    fajtaNevek();
    Raktarak = raktarakFeltolt(*m_conn, CheckListBox_raktar_kod, nullptr);
    m_partnerek.torol();
}

FelvasarlasKeres Tfelvasarlas_osszesites_listaForm::keres() const
{
    FelvasarlasKeres k;
    k.fajta = RadioGroup_Lista->checkedId();
    ErtekesitesSzuro& sz = k.szuro;
    sz.datumFajta = RadioButton_teljdatum->isChecked() ? DatumFajta::TeljDatum
                    : RadioButton_fizhat->isChecked()  ? DatumFajta::FizHatarido
                                                       : DatumFajta::Kelte;
    sz.datum1 = DateTimePicker_szabad1->date();
    sz.datum2 = DateTimePicker_szabad2->date();
    sz.raktarak = jeloltSorok(Raktarak, CheckListBox_raktar_kod);
    sz.tetelKod = TetelKod;
    sz.tetelNev = Edit_tetel_kod->text();
    sz.partnerKodok = m_partnerek.kodok;
    sz.partnerNevek = m_partnerek.nevek;
    FajtaSzuroResz f = m_fajtak;
    f.kod = FajtaKod;
    f.toSzuro(sz);
    return k;
}

bool Tfelvasarlas_osszesites_listaForm::raktarVan(const FelvasarlasKeres& k)
{
    if (k.szuro.vanJeloltRaktar()) return true;
    IniFunct::ShowBox(nincsRaktarUzenet(), IniFunct::DialogCaption());
    return false;
}

void Tfelvasarlas_osszesites_listaForm::Nyomtatas_()
{
    const FelvasarlasKeres k = keres();
    if (!raktarVan(k)) return;
    m_lista->run(k, felvasarlasFajtaFeliratok(m_fajtaNevek));
    listaRiportAtad(m_lista->report(), m_lista->query(), 94);
}

void Tfelvasarlas_osszesites_listaForm::partner_iso_()
{
    const FelvasarlasKeres k = keres();
    if (!raktarVan(k)) return;
    m_lista->isoAdatlapok(k, IniFunct::MainTable.UserId, IniFunct::MainTable.UserNev);
}

void Tfelvasarlas_osszesites_listaForm::PartnerValasztas()
{
    m_partnerek.valaszt(m_conn);
}

void Tfelvasarlas_osszesites_listaForm::TetelValasztas()
{
    tetelValaszt(m_conn, TetelKod, Edit_tetel_kod);
}

void Tfelvasarlas_osszesites_listaForm::FajtaValasztas()
{
    m_fajtak.kod = FajtaKod;
    m_fajtak.valaszt(m_conn);
    FajtaKod = m_fajtak.kod;
}

bool Tfelvasarlas_osszesites_listaForm::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() != QEvent::KeyPress) return LumaroForm::eventFilter(watched, event);
    const int key = static_cast<QKeyEvent*>(event)->key();
    if (watched == ListBox_partner_nev) {
        bool handled = false;
        guarded([&] { handled = m_partnerek.billentyu(key, m_conn); })();
        if (handled) return true;
    }
    if (watched == Edit_tetel_kod) {
        if (key == Qt::Key_F2) {
            guarded([this] { TetelValasztas(); })();
            return true;
        }
        if (key == Qt::Key_Delete) {
            TetelKod = 0;
            Edit_tetel_kod->clear();
            return true;
        }
    }
    if (key == Qt::Key_F2)
        for (QLineEdit* e : Edit_Fajta)
            if (watched == e) {
                guarded([this] { FajtaValasztas(); })();
                return true;
            }
    return LumaroForm::eventFilter(watched, event);
}

} // namespace analyses
