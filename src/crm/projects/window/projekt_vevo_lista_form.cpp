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
#include "platform/widgets/button_frame.h"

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
    boxes->addWidget(platform::ui::radioFrame(
        this, QStringLiteral(" Lista fajta "),
        {{BizonylatSzintu, "BizonylatSzintu", QStringLiteral("Bizonylat szintű lista")},
         {TetelSzintu, "TetelSzintu", QStringLiteral("Tétel szintű összesített lista")},
         {FokonyviSzamos, "FokonyviSzamos", QStringLiteral("Főkönyviszám összesített lista")}}));
    boxes->addWidget(platform::ui::checkFrame(this, QStringLiteral(" Bizonylat fajta "),
                                              {{SzallitoCheck, "SzallitoCheck", QStringLiteral("Szállító bizonylat")},
                                               {SzamlaCheck, "SzamlaCheck", QStringLiteral("Számla bizonylat")},
                                               {ProjektCheck, "ProjektCheck", QStringLiteral("Projekt felhasználás")}}));
    boxes->addWidget(platform::ui::checkFrame(
        this, QStringLiteral(" Egyéb "), {{TetelesAlabontas, "TetelesAlabontas", QStringLiteral("Tételes alábontás")}},
        true));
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
