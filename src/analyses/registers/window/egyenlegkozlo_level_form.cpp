/*
 * Lists the partners who owe on their invoices and gives each of them a balance letter, mailed as
 * a PDF or printed where there is no address. The invoice register `m_reg` runs the queries and
 * produces the letters; this window hands it a filter, a partner code and a file name before each
 * one. ErintettekMegjelenitese_ must run first: it fills `m_partnerek` and stores its filter in
 * `m_listaSzuro`, from which Inditas_ and Elonezet_ derive the letter filter. Changing a date or
 * the date kind therefore blocks sending until the list is rebuilt.
 */
#include "analyses/registers/window/egyenlegkozlo_level_form.h"

#include "analyses/kod_nevek.h"

#include <QtCore/QCoreApplication>
#include <QtCore/QFile>
#include <QtGui/QAction>
#include <QtGui/QKeyEvent>
#include <QtWidgets/QButtonGroup>
#include <QtWidgets/QCheckBox>
#include <QtWidgets/QDateEdit>
#include <QtWidgets/QFormLayout>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QHeaderView>
#include <QtWidgets/QMenu>
#include <QtWidgets/QProgressBar>
#include <QtWidgets/QRadioButton>
#include <QtWidgets/QTableView>
#include <QtWidgets/QVBoxLayout>

#include "analyses/registers/egyenlegkozlo.h"
#include "analyses/registers/window/vevoi_szla_nyilv_listazasa_form.h"
#include "analyses/window/ablak_reszek.h"
#include "data/dm_connection.h"
#include "data/ini_funct_dates.h"
#include "data/ini_funct_env.h"
#include "data/ini_funct_process.h"
#include "data/mail_service.h"
#include "data/message_box.h"
#include "data/windows/ini_funct_forms.h"
#include "platform/db/connection.h"
#include "platform/db/db_error.h"
#include "platform/db/result.h"
#include "platform/ui/action_boundary.h"
#include "platform/widgets/dataset_model.h"

namespace analyses {

using platform::ui::guarded;

namespace {

QDateEdit* datum(QWidget* parent, const char* name)
{
    auto* e = new QDateEdit(parent);
    e->setObjectName(QLatin1String(name));
    e->setCalendarPopup(true);
    e->setDisplayFormat(QStringLiteral("yyyy.MM.dd."));
    return e;
}

QRadioButton* gomb(QWidget* parent, QHBoxLayout* into, const char* name, const QString& caption)
{
    auto* b = new QRadioButton(caption, parent);
    b->setObjectName(QLatin1String(name));
    into->addWidget(b);
    return b;
}

} // namespace

Tegyenlegkozlo_level_Form::Tegyenlegkozlo_level_Form(TDM& dm, QWidget* parent, platform::db::Connection* conn,
                                                     TVevoi_szla_nyilv_listazasaForm* nyilvantartas)
    : DmForm(dm, parent)
    , m_conn(conn ? conn : &mainConnectionOf(m_dm))
    , m_reg(nyilvantartas)
{
    // A register passed in is borrowed and must outlive this window; its filter and PartnerKod are
    // overwritten by the work done here. Without one, the window creates its own and `m_sajat`
    // owns it.
    if (!m_reg) {
        m_sajat = std::make_unique<TVevoi_szla_nyilv_listazasaForm>(m_dm, nullptr, m_conn);
        m_reg = m_sajat.get();
    }
    setObjectName(QStringLiteral("egyenlegkozlo_level_Form"));
    setWindowTitle(QStringLiteral("Egyenlegközlő levelek létrehozása"));
    m_partnerek.setObjectName(QStringLiteral("MemoryTable"));
    egyenlegListaMezok(m_partnerek);

    auto* outer = new QVBoxLayout(this);
    auto* form = new QFormLayout;
    outer->addLayout(form);
    auto* fajta = new QHBoxLayout;
    RadioButton_szamlakelte = gomb(this, fajta, "RadioButton_szamlakelte", QStringLiteral("Bizonylat kelte"));
    RadioButton_teljdatum = gomb(this, fajta, "RadioButton_teljdatum", QStringLiteral("Teljesítés dátuma"));
    RadioButton_szamlakelte->setChecked(true);
    form->addRow(fajta);
    DateTimePicker3 = datum(this, "DateTimePicker3");
    DateTimePicker4 = datum(this, "DateTimePicker4");
    auto* biz = new QHBoxLayout;
    biz->addWidget(DateTimePicker3);
    biz->addWidget(DateTimePicker4);
    form->addRow(QStringLiteral("Bizonylat dátum:"), biz);
    DateTimePicker1 = datum(this, "DateTimePicker1");
    DateTimePicker2 = datum(this, "DateTimePicker2");
    auto* kiegy = new QHBoxLayout;
    kiegy->addWidget(DateTimePicker1);
    kiegy->addWidget(DateTimePicker2);
    form->addRow(QStringLiteral("Kiegyenlítések időszaka:"), kiegy);
    // Two pairs of exclusive buttons.
    auto* kuldes = new QHBoxLayout;
    // All the radio buttons have this window as parent, and Qt treats ungrouped siblings as one
    // exclusive set. The two groups keep these pairs apart from each other and from the date kind
    // pair, which has no group and relies on that default.
    auto* kuldesCsoport = new QButtonGroup(this);
    SpeedButton_csakkijelolt = gomb(this, kuldes, "SpeedButton_csakkijelolt", QStringLiteral("Csak kijelölt küldése"));
    SpeedButton_mindkuldese = gomb(this, kuldes, "SpeedButton_mindkuldese", QStringLiteral("Mind küldése"));
    kuldesCsoport->addButton(SpeedButton_csakkijelolt);
    kuldesCsoport->addButton(SpeedButton_mindkuldese);
    outer->addLayout(kuldes);
    auto* hiany = new QHBoxLayout;
    auto* hianyCsoport = new QButtonGroup(this);
    SpeedButton_nyomtat = gomb(this, hiany, "SpeedButton_nyomtat", QStringLiteral("Emailcím hiányában nyomtatás"));
    SpeedButton_atlep = gomb(this, hiany, "SpeedButton_atlep", QStringLiteral("Emailcím hiányában átlépés"));
    hianyCsoport->addButton(SpeedButton_nyomtat);
    hianyCsoport->addButton(SpeedButton_atlep);
    outer->addLayout(hiany);
    CheckBox_megjegyzes = new QCheckBox(QStringLiteral("Bizonylatonkénti megjegyzés megjelenítése a listában."), this);
    CheckBox_megjegyzes->setObjectName(QStringLiteral("CheckBox_megjegyzes"));
    CheckBox_megjegyzes->setChecked(true);
    outer->addWidget(CheckBox_megjegyzes);
    CheckBox_alap_email_is = new QCheckBox(
        QStringLiteral("Alapértelmezett email cím használata (nem csak  a bizonylat fogadásra jelölt email használata)"), this);
    CheckBox_alap_email_is->setObjectName(QStringLiteral("CheckBox_alap_email_is"));
    CheckBox_alap_email_is->setChecked(true);
    outer->addWidget(CheckBox_alap_email_is);

    DBGridMAIN = new QTableView(this);
    DBGridMAIN->setObjectName(QStringLiteral("DBGridMAIN"));
    DBGridMAIN->setSelectionBehavior(QAbstractItemView::SelectRows);
    DBGridMAIN->setSelectionMode(QAbstractItemView::SingleSelection);
    DBGridMAIN->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_model = new platform::ui::DatasetModel(&m_partnerek, this);
    // The two code columns are hidden; partner_kod is still needed, because the run and the
    // preview read it from the table to address the register.
    m_model->setColumns({{QStringLiteral("kod"), QString(), 0, false, 0, QString(), QString()},
                         {QStringLiteral("partner_kod"), QString(), 0, false, 1, QString(), QString()},
                         {QStringLiteral("partner_nev"), QStringLiteral("Partner"), 220, true, 2, QString(), QString()},
                         {QStringLiteral("tartozas"), QStringLiteral("Tartozás"), 90, true, 3, QString(), QString()},
                         {QStringLiteral("szamlak"), QStringLiteral("Számlák"), 220, true, 4, QString(), QString()},
                         {QStringLiteral("email"), QStringLiteral("Email"), 180, true, 5, QString(), QString()}});
    DBGridMAIN->setModel(m_model);
    // The preview and the selected-only run work on the table's current record, so the row chosen
    // in the grid has to move it.
    m_model->followCurrent(DBGridMAIN->selectionModel());
    DBGridMAIN->installEventFilter(this);
    outer->addWidget(DBGridMAIN, 1);
    ProgressBar_folyamat = new QProgressBar(this);
    ProgressBar_folyamat->setObjectName(QStringLiteral("ProgressBar_folyamat"));
    outer->addWidget(ProgressBar_folyamat);

    addWindowAction(ErintettekMegjelenitese, "ErintettekMegjelenitese", QStringLiteral("Érintettek aktualizálása"));
    ErintettekMegjelenitese->setToolTip(QStringLiteral("Érintettek listájának aktualizálása"));
    addWindowAction(Inditas, "Inditas", QStringLiteral("Küldés / nyomtatás"));
    Inditas->setToolTip(QStringLiteral("Email cím megléte esetén küldés,\r\nhiányában nyomtatás.\r\n(ha ez a funkció be van kapcsolva)"));
    addWindowAction(stop, "stop", QStringLiteral("Leállítás"));
    addWindowAction(Elonezet, "Elonezet", QStringLiteral("Nyomtatvány képernyős előnézet"));
    segitsegKilepes(this, Segitseg, Kilepes, 308);
    addGombsor(this, outer, {ErintettekMegjelenitese, Inditas, stop, Elonezet, Segitseg, Kilepes});
    connect(ErintettekMegjelenitese, &QAction::triggered, this, guarded([this] { ErintettekMegjelenitese_(); }));
    connect(Inditas, &QAction::triggered, this, guarded([this] { Inditas_(); }));
    // This action is triggered while Inditas_ is still running, when its loop lets Qt process
    // events.
    connect(stop, &QAction::triggered, this, [this] { stop_(); });
    connect(Elonezet, &QAction::triggered, this, guarded([this] { Elonezet_(); }));
    connect(DBGridMAIN, &QTableView::doubleClicked, this, guarded([this] { Elonezet_(); }));
    DBGridMAIN->setContextMenuPolicy(Qt::ActionsContextMenu);
    DBGridMAIN->addAction(Inditas);
    DBGridMAIN->addAction(Kilepes);
    for (QDateEdit* e : {DateTimePicker1, DateTimePicker2, DateTimePicker3, DateTimePicker4})
        connect(e, &QDateEdit::dateChanged, this, [this] { valtozas(); });
    // One connection covers both buttons: they are exclusive, so choosing either one toggles this
    // one as well.
    connect(RadioButton_szamlakelte, &QRadioButton::toggled, this, [this] { valtozas(); });
    resize(760, 520);
    FormCreate();
}

Tegyenlegkozlo_level_Form::~Tegyenlegkozlo_level_Form() = default;

void Tegyenlegkozlo_level_Form::valtozas()
{
    // A changed date or date kind makes the list stale: it must be built again.
    Inditas->setEnabled(false);
    ErintettekMegjelenitese->setEnabled(true);
}

void Tegyenlegkozlo_level_Form::FormShow()
{
    // Going back 28 days gives the previous month up to the 28th of a month and the current month
    // from the 29th on. On 10 April the base day is 13 March, so the period closes with March; on
    // 30 April it is 2 April, so it closes with April.
    const QDate veg = IniFunct::MonthEnd(QDate::currentDate().addDays(-28));
    const QDate kezdet(2000, 1, 1);
    DateTimePicker1->setDate(kezdet);
    DateTimePicker3->setDate(kezdet);
    DateTimePicker2->setDate(veg);
    DateTimePicker4->setDate(veg);
    SpeedButton_mindkuldese->setChecked(true);
    SpeedButton_atlep->setChecked(true);
    // The setDate calls above can fire valtozas, so the button states are set after them.
    Inditas->setEnabled(false);
    stop->setEnabled(false);
    ErintettekMegjelenitese->setEnabled(true);
    ProgressBar_folyamat->setVisible(false);
    egyenlegListaMezok(m_partnerek);
}

void Tegyenlegkozlo_level_Form::ErintettekMegjelenitese_()
{
    // Sending is switched off first and back on only after the list is filled. If a query throws
    // in between, it stays off and the rebuild button stays usable.
    Inditas->setEnabled(false);
    // The payment period goes in first (pickers 1 and 2), the document dates second (3 and 4), the
    // reverse of their order in the window.
    m_listaSzuro = egyenlegSzuro(DateTimePicker1->date(), DateTimePicker2->date(), DateTimePicker3->date(),
                                 DateTimePicker4->date(), RadioButton_teljdatum->isChecked());
    // The order matters: the list is filled from the register's invoice query, which must already
    // have been prepared with this filter.
    m_reg->setSzuro(m_listaSzuro);
    m_reg->Nyomtatas_elotti_szurobeallitasok();
    egyenlegListaToltes(m_partnerek, m_reg->SzamlaZReadOnlyQuery(), *m_conn);
    Inditas->setEnabled(true);
    ErintettekMegjelenitese->setEnabled(false);
}

void Tegyenlegkozlo_level_Form::levelBeallitas(bool megjegyzes)
{
    // Built from the filter stored with the list and not from the date controls, so the letters
    // cover the same period as the list. It replaces the register's filter, so it has to run
    // before letters are made from a freshly built list.
    m_reg->setSzuro(egyenlegLevelSzuro(m_listaSzuro, megjegyzes));
}

QString Tegyenlegkozlo_level_Form::tulajdonosNev() const
{
    return kodNev(m_conn, KodNev::Tulajdonos, {});
}

// Goes through the partners one by one. With an address, a PDF is made and mailed; without one,
// the letter is printed or the partner is passed over, depending on the chosen button. Partners
// for whom no letter could be produced are collected and named in one message at the end.
void Tegyenlegkozlo_level_Form::Inditas_()
{
    const int sorok = m_partnerek.recordCount();
    if (sorok == 0) return;
    // The bar is set to recNo - 1, so with 5 rows the maximum is 4 and the fifth row fills it. A
    // single row gives a maximum of 0, which Qt draws as a busy indicator.
    ProgressBar_folyamat->setMaximum(qMax(0, sorok - 1));
    ProgressBar_folyamat->setValue(0);
    ProgressBar_folyamat->setVisible(true);
    Inditas->setEnabled(false);
    stop->setEnabled(true);
    m_stopKeres = false;
    levelBeallitas(CheckBox_megjegyzes->isChecked());
    const bool csakKijelolt = SpeedButton_csakkijelolt->isChecked();
    const QString csatolmany = egyenlegCsatolmanyNev(tulajdonosNev(), m_listaSzuro.datum3, m_listaSzuro.datum4);
    // A selected-only run starts from the current record and leaves the loop after one pass.
    if (!csakKijelolt) m_partnerek.first();
    QStringList kimaradt;
    m_reg->CsendesUres = true;
    // Restores the register and the buttons on every way out: the normal end, the early return
    // after an aborted mail, and an exception. Sending stays off afterwards until
    // ErintettekMegjelenitese_ has run again.
    struct Vege {
        Tegyenlegkozlo_level_Form* f;
        ~Vege()
        {
            f->m_reg->CsendesUres = false;
            f->ProgressBar_folyamat->setVisible(false);
            f->Inditas->setEnabled(false);
            f->stop->setEnabled(false);
            f->m_stopKeres = false;
        }
    } vege{this};
    while (!m_partnerek.eof()) {
        const int partner = int(m_partnerek.fieldByName(QStringLiteral("partner_kod")).asInteger());
        const QString nev = m_partnerek.fieldByName(QStringLiteral("partner_nev")).asString();
        const QString email = m_partnerek.fieldByName(QStringLiteral("email")).asString().trimmed();
        // A row with partner code 0 gets no letter but still counts in the progress.
        if (partner != 0) {
            m_reg->PartnerKod = partner;
            if (!email.isEmpty()) {
                const QString fajl = IniFunct::GetTempFileNameExt(QStringLiteral("pdf"));
                m_reg->PdfFajlNev = fajl;
                // Deletes the temporary PDF when this branch ends, also if mailing throws. The
                // mail call must therefore be finished with the file by the time it returns.
                struct Torol {
                    QString f;
                    ~Torol() { QFile::remove(f); }
                } torol{fajl};
                if (!m_reg->Pdf_export()) {
                    // Paid since the list was built: no letter, no mail.
                    kimaradt << nev;
                } else {
                    // Only SilentAbort is handled here; another exception leaves the function and
                    // ends the run as well.
                    try {
                        mailOf(m_dm).SendEmail_Levelfajta(partner, QStringLiteral("egyenlegkozlolevel"), email, fajl,
                                                          csatolmany);
                    } catch (const platform::db::SilentAbort&) {
                        // The template has no sender: nothing more can go out.
                        QStringList hatra{nev};
                        // The unserved partners are the current one and, in a full run, all those
                        // after it: an abort on row 3 of 5 names rows 3, 4 and 5. Collecting them
                        // moves the table to its end, which does no harm as the run returns here.
                        if (!csakKijelolt)
                            for (m_partnerek.next(); !m_partnerek.eof(); m_partnerek.next())
                                hatra << m_partnerek.fieldByName(QStringLiteral("partner_nev")).asString();
                        IniFunct::ShowBox(QStringLiteral("A küldés leállt, ezek a partnerek nem kaptak levelet:\r")
                                              + hatra.join(QStringLiteral(", ")),
                                          IniFunct::DialogCaption());
                        return;
                    }
                }
            } else if (SpeedButton_nyomtat->isChecked()) {
                if (!m_reg->direkt_nyomtatas()) kimaradt << nev;
            }
        }
        ProgressBar_folyamat->setValue(m_partnerek.recNo() - 1);
        // Lets a click on the stop action get through. The request is looked at only between
        // partners, so a letter already begun is completed.
        QCoreApplication::processEvents();
        if (partnerUtan) partnerUtan(m_partnerek.recNo());
        // Leaving before next() keeps the table on the partner just handled, so a selected-only
        // run does not move the selection.
        if (m_stopKeres || csakKijelolt) break;
        m_partnerek.next();
    }
    if (!kimaradt.isEmpty())
        IniFunct::ShowBox(QStringLiteral("Nem készült levél, mert a listázás óta nincs lejárt tartozásuk:\r")
                              + kimaradt.join(QStringLiteral(", ")),
                          IniFunct::DialogCaption());
}

// Shows the letter of the current partner with the invoice notes always on, whatever the check box
// says. Nothing happens while the list is empty.
void Tegyenlegkozlo_level_Form::Elonezet_()
{
    if (m_partnerek.isEmpty()) return;
    levelBeallitas(true);
    m_reg->PartnerKod = int(m_partnerek.fieldByName(QStringLiteral("partner_kod")).asInteger());
    m_reg->direkt_preview();
}

bool Tegyenlegkozlo_level_Form::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == DBGridMAIN && event->type() == QEvent::KeyPress) {
        const QString t = static_cast<QKeyEvent*>(event)->text();
        // Arrow and function keys carry no text and Enter or Escape a control character, so these
        // go on to the base class. A printable character opens the partner name search with it and
        // is consumed, so the grid's own key search does not react too.
        if (t.size() == 1 && t.at(0).isPrint()) {
            // The wrapper is called at once, because an exception must not escape from a Qt event
            // handler.
            guarded([this, t] { IniFunct::ShowKeresesPopup(t.at(0), this, &m_partnerek, QStringLiteral("partner_nev")); })();
            return true;
        }
    }
    return LumaroForm::eventFilter(watched, event);
}

} // namespace analyses
