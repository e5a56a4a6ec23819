#include "crm/projects/window/projekt_vevo_lista_form.h"

#include <QtGui/QAction>
#include <QtWidgets/QButtonGroup>
#include <QtWidgets/QCheckBox>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QDateEdit>
#include <QtWidgets/QFormLayout>
#include <QtWidgets/QGroupBox>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QRadioButton>
#include <QtWidgets/QToolBar>
#include <QtWidgets/QVBoxLayout>

#include "crm/projects/window/project_window_parts.h"
#include "data/windows/date_field.h"
#include "data/windows/rules/list_report_run.h"
#include "data/windows/rules/master_editor.h"
#include "platform/report/data_source.h"
#include "platform/report/report.h"
#include "platform/ui/action_boundary.h"

using platform::ui::guarded;

Tprojekt_vevo_listaForm::Tprojekt_vevo_listaForm(TDM& dm, platform::db::Connection& conn, QWidget* parent)
    : LumaroForm(dm, parent), m_dm(dm), m_conn(conn)
{
    setObjectName(QStringLiteral("projekt_vevo_listaForm"));
    setWindowTitle(QStringLiteral("Projekt vevői bizonylatinak listája"));
    setModal(true);
    auto* root = new QVBoxLayout(this);

    addWindowAction(Listazas, "Listazas", QStringLiteral("Listázás"));
    Listazas->setToolTip(QStringLiteral("Lista előnézet"));
    addWindowAction(Kilepes, "Kilepes", QStringLiteral("Kilépés"));
    addWindowAction(Segitseg, "Segitseg", QStringLiteral("Segítség"));
    Segitseg->setEnabled(false); // no help page of its own
    root->addLayout(crm::actionBars(this, {Listazas}, {Kilepes, Segitseg}));

    auto* head = new QFormLayout;
    PartnerEdit = crm::headerField(this, "PartnerEdit");
    HelyszinEdit = crm::headerField(this, "HelyszinEdit");
    LeirasEdit = crm::headerField(this, "LeirasEdit");
    KodEdit = crm::headerField(this, "KodEdit");
    TervezesEdit = crm::headerField(this, "TervezesEdit");
    head->addRow(QStringLiteral("Partner:"), PartnerEdit);
    head->addRow(QStringLiteral("Helyszín:"), HelyszinEdit);
    head->addRow(QStringLiteral("Leírás:"), LeirasEdit);
    head->addRow(QStringLiteral("Projekt kód:"), KodEdit);
    head->addRow(QStringLiteral("Tervezés:"), TervezesEdit);
    root->addLayout(head);

    auto* boxes = new QHBoxLayout;
    auto* kind = new QGroupBox(QStringLiteral(" Lista fajta "), this);
    auto* kl = new QVBoxLayout(kind);
    BizonylatSzintu = new QRadioButton(QStringLiteral("Bizonylat szintű lista"), kind);
    BizonylatSzintu->setObjectName(QStringLiteral("BizonylatSzintu"));
    TetelSzintu = new QRadioButton(QStringLiteral("Tétel szintű összesített lista"), kind);
    TetelSzintu->setObjectName(QStringLiteral("TetelSzintu"));
    FokonyviSzamos = new QRadioButton(QStringLiteral("Főkönyviszám összesített lista"), kind);
    FokonyviSzamos->setObjectName(QStringLiteral("FokonyviSzamos"));
    for (QRadioButton* b : {BizonylatSzintu, TetelSzintu, FokonyviSzamos}) kl->addWidget(b);
    boxes->addWidget(kind);
    auto* kinds = new QGroupBox(QStringLiteral(" Bizonylat fajta "), this);
    auto* dl = new QVBoxLayout(kinds);
    SzallitoCheck = new QCheckBox(QStringLiteral("Szállító bizonylat"), kinds);
    SzallitoCheck->setObjectName(QStringLiteral("SzallitoCheck"));
    SzamlaCheck = new QCheckBox(QStringLiteral("Számla bizonylat"), kinds);
    SzamlaCheck->setObjectName(QStringLiteral("SzamlaCheck"));
    ProjektCheck = new QCheckBox(QStringLiteral("Projekt felhasználás"), kinds);
    ProjektCheck->setObjectName(QStringLiteral("ProjektCheck"));
    for (QCheckBox* b : {SzallitoCheck, SzamlaCheck, ProjektCheck}) dl->addWidget(b);
    boxes->addWidget(kinds);
    auto* other = new QGroupBox(QStringLiteral(" Egyéb "), this);
    auto* ol = new QVBoxLayout(other);
    TetelesAlabontas = new QCheckBox(QStringLiteral("Tételes alábontás"), other);
    TetelesAlabontas->setObjectName(QStringLiteral("TetelesAlabontas"));
    ol->addWidget(TetelesAlabontas);
    ol->addStretch();
    boxes->addWidget(other);
    root->addLayout(boxes);

    auto* dates = new QHBoxLayout;
    dates->addWidget(new QLabel(QStringLiteral("Dátum szűrő:"), this));
    DatumFajta = new QComboBox(this);
    DatumFajta->setObjectName(QStringLiteral("DatumFajta"));
    DatumFajta->addItems({QStringLiteral("Bizonylat kelte"), QStringLiteral("Teljesítés dátuma"),
                          QStringLiteral("Fizetési határideje")});
    dates->addWidget(DatumFajta);
    // Set once: later showings keep the user's last choice.
    Datum1 = dmwindows::dateField(this, "Datum1", QDate::currentDate());
    Datum2 = dmwindows::dateField(this, "Datum2", QDate::currentDate());
    dates->addWidget(Datum1);
    dates->addWidget(new QLabel(QStringLiteral("-"), this));
    dates->addWidget(Datum2);
    dates->addStretch();
    root->addLayout(dates);
    root->addStretch();

    // The breakdown belongs to the document list only.
    for (QRadioButton* b : {BizonylatSzintu, TetelSzintu, FokonyviSzamos})
        connect(b, &QRadioButton::toggled, this, [this] {
            const bool documents = BizonylatSzintu->isChecked();
            TetelesAlabontas->setEnabled(documents);
            if (!documents) TetelesAlabontas->setChecked(false);
        });
    connect(Listazas, &QAction::triggered, this, guarded([this] { Listazas_(); }));
    connect(Kilepes, &QAction::triggered, this, [this] { reject(); });
    FormCreate();
}

void Tprojekt_vevo_listaForm::FormShow()
{
    crm::ProjectBook book(m_dm);
    m_project = book.header(ProjektKod);
    PartnerEdit->setText(m_project.partner_nev);
    HelyszinEdit->setText(m_project.helyszin);
    LeirasEdit->setText(m_project.leiras);
    KodEdit->setText(QString::number(ProjektKod).rightJustified(8, QLatin1Char('0')));
    TervezesEdit->setText(m_project.tervezes());
    for (QCheckBox* b : {SzallitoCheck, SzamlaCheck, ProjektCheck}) b->setChecked(true);
    BizonylatSzintu->setChecked(true);
    TetelesAlabontas->setEnabled(true);
    TetelesAlabontas->setChecked(false);
}

crm::CustomerListOptions Tprojekt_vevo_listaForm::options() const
{
    crm::CustomerListOptions o;
    o.projekt = ProjektKod;
    o.lista = TetelSzintu->isChecked()      ? crm::CustomerListKind::Tetel
              : FokonyviSzamos->isChecked() ? crm::CustomerListKind::Fokonyv
                                            : crm::CustomerListKind::Bizonylat;
    o.filter.szallito = SzallitoCheck->isChecked();
    o.filter.szamla = SzamlaCheck->isChecked();
    o.filter.projektFelhasznalas = ProjektCheck->isChecked();
    o.filter.datum = DatumFajta->currentIndex() == 1   ? crm::CustomerDocumentFilter::Datum::TeljDatum
                     : DatumFajta->currentIndex() == 2 ? crm::CustomerDocumentFilter::Datum::FizHatarido
                                                       : crm::CustomerDocumentFilter::Datum::Kelte;
    o.filter.tol = Datum1->date();
    o.filter.ig = Datum2->date();
    o.tetelesAlabontas = o.lista == crm::CustomerListKind::Bizonylat && TetelesAlabontas->isChecked();
    return o;
}

void Tprojekt_vevo_listaForm::Listazas_()
{
    const crm::CustomerListOptions o = options();
    auto rows = crm::customerListRows(m_conn, o);
    std::unique_ptr<platform::report::MemoryDataSource> lines;
    if (o.tetelesAlabontas) lines = crm::customerListLines(m_conn, *rows);
    auto report = crm::customerListReport(o, crm::customerListFilterLine(o, m_project), lines.get());
    // Without a wired engine nothing is shown.
    if (master::listReportRunner()) master::runListReport(*report, *rows, crm::customerListReportNumber(o.lista));
}
