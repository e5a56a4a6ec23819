#include "documents/registers/szallitoi_szamlak_form.h"

#include <QtCore/QEvent>
#include <QtGui/QKeyEvent>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QDateEdit>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QPlainTextEdit>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QTableView>

#include "data/audit_service.h"
#include "data/dm_connection.h"
#include "data/info_lookups.h"
#include "data/info_queries.h"
#include "data/dm_info_records.h"
#include "data/message_box.h"
#include "data/pick_contract.h"
#include "data/pick_reference.h"
#include "documents/entry/session/db_names.h"
#include "masters/memo_editor_form.h"
#include "platform/core/user_error.h"
#include "platform/db/db_error.h"
#include "platform/db/mem_table.h"
#include "platform/report/report.h"
#include "platform/ui/action_boundary.h"
#include "platform/ui/dialog_service.h"
#include "platform/widgets/dataset_model.h"
#include "platform/widgets/field_binder.h"

namespace documents::registers {

using master::MasterProfile;

MasterProfile TSzallitoi_szamlakForm::Profile()
{
    MasterProfile p;
    p.formName = QStringLiteral("Szallitoi_szamlakForm");
    p.caption = QStringLiteral("Szállítói számlák");
    p.queryName = QStringLiteral("Szallitoi_szamlakZQuery");
    p.sql = SzsListaSql();
    p.orderLine = 20;
    p.table = QStringLiteral("szallitoi_szamlak");
    p.rightsKey = QStringLiteral("szallitoi_szamlak");
    p.logCategory = QStringLiteral("SZÁLLÍTÓI SZÁMLÁK");
    p.logFields = {QStringLiteral("bizonylatszam"), QStringLiteral("kod")};
    p.reportNumber = 54;
    p.reportTitle = QStringLiteral("Szállítói számlák");
    p.reportColumns = {
        {QStringLiteral("Bizonylatszám"), QStringLiteral("bizonylatszam")},
        {QStringLiteral("Név"), QStringLiteral("partner_nev")},
        {QStringLiteral("Kelte"), QStringLiteral("kelte")},
        {QStringLiteral("Fiz. határidő"), QStringLiteral("fiz_hatarido")},
        {QStringLiteral("Nettó"), QStringLiteral("netto_vegosszeg")},
        {QStringLiteral("Bruttó"), QStringLiteral("brutto_vegosszeg")},
        {QStringLiteral("Fizetendő"), QStringLiteral("fizetendo")},
        {QStringLiteral("Fizetendő HUF"), QStringLiteral("fizetendo_huf")},
        {QStringLiteral("Deviza"), QStringLiteral("deviza_nev")},
    };
    p.rowLimit = true;
    p.laterForm = true;
    p.keepEditOnPostError = true;
    p.firstField = QStringLiteral("bizonylatszam");
    p.calcFields = {{QStringLiteral("fizetesmod_str")}, {QStringLiteral("AFA_kulcs_str")}, {QStringLiteral("projekt_str")}};
    p.columns = master::withAuditColumns({
        {QStringLiteral("kod"), QStringLiteral("Iktató")},
        {QStringLiteral("bizonylatszam"), QStringLiteral("Bizonylatszám")},
        {QStringLiteral("kelte"), QStringLiteral("Kelte")},
        {QStringLiteral("telj_datum"), QStringLiteral("Teljesítés dátum")},
        {QStringLiteral("fiz_hatarido"), QStringLiteral("Fizetési határidő")},
        {QStringLiteral("fizetendo"), QStringLiteral("Fizetendő végösszeg")},
        {QStringLiteral("fizetendo_huf"), QStringLiteral("Fizetendő végösszeg HUF")},
        {QStringLiteral("deviza_nev"), QStringLiteral("Deviza")},
        {QStringLiteral("partner_nev"), QStringLiteral("Szállító neve")},
        {QStringLiteral("partner_iszam"), QStringLiteral("Szállító iszám")},
        {QStringLiteral("partner_telepules"), QStringLiteral("Szállító település")},
        {QStringLiteral("partner_cim"), QStringLiteral("Szállító cím")},
        {QStringLiteral("kapcsolt_fokonyviszam"), QStringLiteral("Főkönyviszám")},
    });
    return p;
}

master::MasterHooks TSzallitoi_szamlakForm::Hooks(std::shared_ptr<SzsAblakAllapot> a)
{
    master::MasterHooks h;
    h.beforeOpen = [a](master::MasterEditor&, platform::db::Query& q) { EpitSzallitoiSzamlakLista(a->szuro, q); };
    h.newRecord = [a](master::MasterEditor& e) {
        Dataset& ds = e.query();
        TDM& dm = (*a->dm);
        ds.fieldByName(QStringLiteral("afakulcs_kod")).setAsInteger(dminfo::GetAlapertelmezettAfa(mainConnectionOf(dm)));
        ds.fieldByName(QStringLiteral("fizetesmod_kod")).setAsInteger(dminfo::GetAlapertelmezettFizetesmod(mainConnectionOf(dm)));
        ds.fieldByName(QStringLiteral("deviza_nev")).setAsString(QStringLiteral("HUF"));
        ds.fieldByName(QStringLiteral("deviza_arfolyam")).setAsDecimal(Decimal(1));
        ds.fieldByName(QStringLiteral("bizonylat_fajta")).setAsInteger(0);
    };
    h.calcFields = [a](Dataset& ds) {
        TDM& dm = (*a->dm);
        TFizmodInfo fm;
        lookupsOf(dm).GetFizmodInfo(int(ds.fieldByName(QStringLiteral("fizetesmod_kod")).asInteger()), QString(), fm);
        ds.fieldByName(QStringLiteral("fizetesmod_str")).setAsString(fm.nev);
        const int kulcs = int(ds.fieldByName(QStringLiteral("afakulcs_kod")).asInteger());
        TAFAInfo afa;
        lookupsOf(dm).GetAFAInfo(kulcs, QString(), afa);
        ds.fieldByName(QStringLiteral("AFA_kulcs_str"))
            .setAsString(kulcs == 0 ? afa.nev : afa.nev + QStringLiteral(" (") + afa.afakulcs.toString() + QStringLiteral("%)"));
        ds.fieldByName(QStringLiteral("projekt_str"))
            .setAsString(SzsProjektSzoveg(dm, int(ds.fieldByName(QStringLiteral("projekt")).asInteger())));
    };
    h.checks = [a](master::MasterEditor& e) {
        Dataset& ds = e.query();
        a->uj = ds.state() == DatasetState::Insert;
        const SzsHiba hiba = SzsEllenorzes(SzsSorbol(ds));
        if (!hiba.szoveg.isEmpty()) {
            platform::ui::showMessage(hiba.szoveg, QStringLiteral("Tétel felviteli hiba"));
            throw platform::db::SilentAbort();
        }
        // With several VAT lines the totals are theirs.
        if (!a->uj) {
            const QString elteres = SzsOsszegEgyezes(*ds.connection(), int(ds.fieldByName(QStringLiteral("kod")).asInteger()),
                                                     SzsSorbol(ds).osszeg);
            if (!elteres.isEmpty()) {
                platform::ui::showMessage(elteres, QStringLiteral("Tétel felviteli hiba"));
                throw platform::db::SilentAbort();
            }
        }
        // The forint columns: the currency's times the rate, unrounded.
        const Decimal arf = ds.fieldByName(QStringLiteral("deviza_arfolyam")).asDecimal();
        for (const char* n : {"netto_vegosszeg", "afa_vegosszeg", "brutto_vegosszeg", "kerekites", "fizetendo"})
            ds.fieldByName(QLatin1String(n) + QStringLiteral("_huf"))
                .setAsDecimal(ds.fieldByName(QLatin1String(n)).asDecimal() * arf);
    };
    h.afterWrite = [a](master::MasterEditor& e, platform::db::Connection&) {
        // A new row's key is the one the server gave it while it was written.
        SzallitoiSzamla sz = SzsSorbol(e.query());
        sz.kod = e.rowValue(QStringLiteral("kod")).toInt();
        // Again under the header row's lock: lines another workstation
        // wrote since the check count.
        if (!a->uj) {
            const QString elteres = SzsOsszegEgyezes(*e.query().connection(), sz.kod, sz.osszeg);
            if (!elteres.isEmpty()) throw platform::UserError(elteres, QStringLiteral("Tétel felviteli hiba"));
        }
        SzallitoiSzamlak((*a->dm)).SorokIrasa(sz, a->uj);
    };
    h.afterPostCommitted = [a](master::MasterEditor& e) {
        if (!a->uj) return;
        a->uj = false;
        const SzallitoiSzamla sz = SzsSorbol(e.query());
        SzallitoiSzamlak((*a->dm)).AzonnaliFizetes(sz);
        // The new invoice alone in the list.
        a->szuro = SzsSzuro{};
        a->szuro.iktato = QString::number(sz.kod);
        a->szuro.datum2 = auditOf((*a->dm)).GetDate();
        a->szuro.datum1 = a->szuro.datum2.addDays(-5475);
        e.Frissit();
    };
    // Asked before the delete's transaction; its answer is used inside it.
    h.undeletableRow = [a](master::MasterEditor& e) {
        a->mozgasokkal = false;
        const int kod = int(e.query().fieldByName(QStringLiteral("kod")).asInteger());
        const int db = SzsPenzmozgasok(*a->dm, kod);
        if (db > 0)
            a->mozgasokkal = platform::ui::askQuestion(QStringLiteral("Törölhető a ") + QString::number(db)
                                                           + QStringLiteral(" db kapcsolódó pénzmozgás is?"))
                             == platform::ui::DialogButton::Yes;
        return QString();
    };
    // A list mixing currencies is grouped by currency with sub-totals; a
    // forint-only list prints without groups.
    h.reportLayout = [](master::MasterEditor&, platform::report::Report& r) {
        using namespace platform::report;
        Band& g = r.addGroup(QStringLiteral("deviza_nev"), QStringLiteral("QRGroup_Deviza"), 0.1,
                             QStringLiteral("QRBand_DevizaFooter"), 5);
        Band* f = g.groupFooter;
        f->addLabel(QStringLiteral("QRLabel_Reszosszeg"), QStringLiteral("Részösszeg:"), QRectF(0, 0.5, 25, 4))
            .font.setBold(true);
        Band* detail = r.band(QStringLiteral("QRBand_Detail"));
        for (const char* mezo : {"netto_vegosszeg", "brutto_vegosszeg", "fizetendo", "fizetendo_huf"}) {
            Control& s = f->addControl(ControlKind::Sum, QStringLiteral("QRExpr_GF_") + QLatin1String(mezo),
                                       QRectF(0, 0.5, 20, 4));
            s.field = QLatin1String(mezo);
            s.mask = QStringLiteral("###,###,##0.00");
            s.alignment = int(Qt::AlignRight | Qt::AlignVCenter);
            // Under its column wherever the engine has put it.
            if (detail)
                for (const auto& d : detail->controls())
                    if (d->field == s.field) s.geometry = QRectF(d->geometry.left(), 0.5, d->geometry.width(), 4);
        }
    };
    h.beforePrint = [a](master::MasterEditor& e) {
        Dataset& q = e.query();
        bool deviza = false;
        if (q.isActive()) {
            const int hely = q.fieldByName(QStringLiteral("deviza_nev")).index();
            for (int r = 0; r < q.recordCount() && !deviza; ++r) {
                const QString d = q.valueAt(r, hely).toString().trimmed();
                deviza = !d.isEmpty() && d != QLatin1String("HUF");
            }
        }
        platform::report::Report& r = e.report();
        for (const char* b : {"QRGroup_Deviza", "QRBand_DevizaFooter"})
            if (platform::report::Band* band = r.band(QLatin1String(b))) band->enabled = deviza;
        if (deviza) {
            // The statement orders by currency first; the list's own order
            // follows it, and comes back after the print.
            a->szuro.devizaElol = true;
            a->szuro.rendezoMezo = e.RendezoMezo.isEmpty() ? QStringLiteral("kod") : e.RendezoMezo;
            a->szuro.rendezesIrany = e.RendezesIrany;
            a->rendezoMezo = e.RendezoMezo;
            e.RendezoMezo.clear();
            e.Frissit();
        }
    };
    h.afterPrint = [a](master::MasterEditor& e) {
        if (!a->szuro.devizaElol) return;
        a->szuro.devizaElol = false;
        e.RendezoMezo = a->rendezoMezo;
        e.Frissit();
    };
    h.beforeDelete = [a](master::MasterEditor& e, platform::db::Connection& conn) {
        const int kod = int(e.query().fieldByName(QStringLiteral("kod")).asInteger());
        SzsTorlesElott(conn, kod, a->mozgasokkal);
    };
    return h;
}

namespace {

std::shared_ptr<SzsAblakAllapot> ujAllapot(TDM& dm)
{
    auto a = std::make_shared<SzsAblakAllapot>();
    a->dm = &dm;
    return a;
}

} // namespace

TSzallitoi_szamlakForm::TSzallitoi_szamlakForm(TDM& dm, QWidget* parent, platform::db::Connection* conn)
    : TSzallitoi_szamlakForm(dm, ujAllapot(dm), parent, conn)
{
}

TSzallitoi_szamlakForm::TSzallitoi_szamlakForm(TDM& dm, std::shared_ptr<SzsAblakAllapot> allapot, QWidget* parent,
                                               platform::db::Connection* conn)
    : master::MasterForm(dm, Profile(), Hooks(allapot), parent, conn)
    , m_allapot(std::move(allapot))
{
    TZQuery& q = editor().query();
    const auto sor = [this, &q](QLineEdit*& e, const char* name, const QString& cim, const char* mezo, bool csakOlvas) {
        e = new QLineEdit(this);
        e->setObjectName(QLatin1String(name));
        e->setReadOnly(csakOlvas);
        e->installEventFilter(this);
        if (mezo) platform::ui::bindLineEdit(e, &q, QLatin1String(mezo));
        addEditRow(cim, e, mezo ? QLatin1String(mezo) : QString());
    };
    sor(DBEdit_bizonylatszam, "DBEdit_bizonylatszam", QStringLiteral("Bizonylatszám"), "bizonylatszam", false);
    sor(Edit_partner, "Edit_partner", QStringLiteral("Szállító"), "partner_nev", true);
    const auto datum = [this, &q](QDateEdit*& d, const char* name, const QString& cim, const char* mezo) {
        d = new QDateEdit(this);
        d->setObjectName(QLatin1String(name));
        d->setCalendarPopup(true);
        platform::ui::bindDateEdit(d, &q, QLatin1String(mezo));
        addEditRow(cim, d, QLatin1String(mezo));
    };
    datum(DBDate_telj_datum, "DBDate_telj_datum", QStringLiteral("Teljesítés dátum"), "telj_datum");
    datum(DBDate_kelte, "DBDate_kelte", QStringLiteral("Kelte"), "kelte");
    datum(DBDate_fiz_hatarido, "DBDate_fiz_hatarido", QStringLiteral("Fizetési határidő"), "fiz_hatarido");
    sor(Edit_fizetesmod, "Edit_fizetesmod", QStringLiteral("Fizetésmód"), "fizetesmod_str", true);
    sor(DBEdit_deviza, "DBEdit_deviza", QStringLiteral("Deviza"), "deviza_nev", true);
    sor(DBEdit_netto, "DBEdit_netto", QStringLiteral("Nettó összeg"), "netto_vegosszeg", false);
    sor(DBEdit_afa, "DBEdit_afa", QStringLiteral("Áfa összeg"), "afa_vegosszeg", false);
    sor(DBEdit_brutto, "DBEdit_brutto", QStringLiteral("Bruttó összeg"), "brutto_vegosszeg", false);
    sor(DBEdit_fizetendo, "DBEdit_fizetendo", QStringLiteral("Fizetendő"), "fizetendo", false);
    m_afaKulcsok = new TZReadOnlyQuery(q.connection(), this);
    m_afaKulcsok->setTag(-1);
    m_afaKulcsok->sql().setText(SzsAfaKulcsokSql());
    DBLookup_afakulcs = new QComboBox(this);
    DBLookup_afakulcs->setObjectName(QStringLiteral("DBLookup_afakulcs"));
    platform::ui::bindLookupCombo(DBLookup_afakulcs, &q, QStringLiteral("afakulcs_kod"), m_afaKulcsok,
                                  QStringLiteral("kod"), QStringLiteral("lang_0000040e"));
    addEditRow(QStringLiteral("ÁFA"), DBLookup_afakulcs, QStringLiteral("afakulcs_kod"));
    sor(DBEdit_fokonyviszam, "DBEdit_fokonyviszam", QStringLiteral("Főkönyvi szám"), "kapcsolt_fokonyviszam", true);
    m_penzeszkozok = new TZReadOnlyQuery(q.connection(), this);
    m_penzeszkozok->setTag(-1);
    EpitSzsPenzeszkozLista(*m_penzeszkozok, 0, QStringLiteral("HUF"));
    DBLookup_penzeszkoz = new QComboBox(this);
    DBLookup_penzeszkoz->setObjectName(QStringLiteral("DBLookup_penzeszkoz"));
    platform::ui::bindLookupCombo(DBLookup_penzeszkoz, &q, QStringLiteral("penzeszkoz_kod"), m_penzeszkozok,
                                  QStringLiteral("kod"), QStringLiteral("szoveg"));
    addEditRow(QStringLiteral("Terhelendő pe."), DBLookup_penzeszkoz, QStringLiteral("penzeszkoz_kod"));
    m_partnerBankok = new TZReadOnlyQuery(q.connection(), this);
    m_partnerBankok->setTag(-1);
    EpitSzsPartnerBankLista(*m_partnerBankok, 0);
    DBLookup_partner_bank = new QComboBox(this);
    DBLookup_partner_bank->setObjectName(QStringLiteral("DBLookup_partner_bank"));
    platform::ui::bindLookupCombo(DBLookup_partner_bank, &q, QStringLiteral("partner_bank"), m_partnerBankok,
                                  QStringLiteral("kod"), QStringLiteral("info_sor"));
    addEditRow(QStringLiteral("Kedvezményezett bankszámla"), DBLookup_partner_bank, QStringLiteral("partner_bank"));
    DBComboBox_tipus = new QComboBox(this);
    DBComboBox_tipus->setObjectName(QStringLiteral("DBComboBox_tipus"));
    platform::ui::bindValueCombo(DBComboBox_tipus, &q, QStringLiteral("bizonylat_fajta"),
                                 {QStringLiteral("számla"), QStringLiteral("előleg számla"), QStringLiteral("proforma számla")},
                                 {0, 1, 2});
    addEditRow(QStringLiteral("Tipus"), DBComboBox_tipus, QStringLiteral("bizonylat_fajta"));
    sor(Edit_projekt, "Edit_projekt", QStringLiteral("Projekt"), "projekt_str", true);
    sor(DBEdit_iktato, "DBEdit_iktato", QStringLiteral("Iktató"), "kod", true);
    DBMemo_megjegyzes = new QPlainTextEdit(this);
    DBMemo_megjegyzes->setObjectName(QStringLiteral("DBMemo_megjegyzes"));
    platform::ui::bindMemo(DBMemo_megjegyzes, &q, QStringLiteral("megjegyzes"));
    DBMemo_megjegyzes->viewport()->installEventFilter(this);
    addEditRow(QStringLiteral("Megjegyzés"), DBMemo_megjegyzes, QStringLiteral("megjegyzes"));
    m_tetelek = new TZReadOnlyQuery(q.connection(), this);
    // Opened for the current invoice by the window, not by the show.
    m_tetelek->setTag(-1);
    m_tetelek->sql().setLines(SzsTetelekSql());
    DBGrid_tetel = new QTableView(this);
    DBGrid_tetel->setObjectName(QStringLiteral("DBGrid_tetel"));
    DBGrid_tetel->setEditTriggers(QAbstractItemView::NoEditTriggers);
    auto* tetelModel = new platform::ui::DatasetModel(m_tetelek, this);
    tetelModel->setColumns(master::gridColumns({
        {QStringLiteral("afakulcs_kod"), QStringLiteral("ÁFA")},
        {QStringLiteral("netto_vegosszeg"), QStringLiteral("Nettó összeg")},
        {QStringLiteral("afa_vegosszeg"), QStringLiteral("Áfa összeg")},
        {QStringLiteral("brutto_vegosszeg"), QStringLiteral("Bruttó összeg")},
    }));
    DBGrid_tetel->setModel(tetelModel);
    tetelModel->followCurrent(DBGrid_tetel->selectionModel());
    addEditRow(QStringLiteral("Áfa bontás"), DBGrid_tetel, QString());
    tetelBuildUi();

    // The list's filters, in the heading.
    if (auto* fej = qobject_cast<QHBoxLayout*>(PanelFej->layout())) {
        DateTimePicker1 = new QDateEdit(QDate::currentDate(), PanelFej);
        DateTimePicker1->setObjectName(QStringLiteral("DateTimePicker1"));
        DateTimePicker2 = new QDateEdit(QDate::currentDate(), PanelFej);
        DateTimePicker2->setObjectName(QStringLiteral("DateTimePicker2"));
        for (QDateEdit* d : {DateTimePicker1, DateTimePicker2}) d->setCalendarPopup(true);
        ComboBox_datum = new QComboBox(PanelFej);
        ComboBox_datum->setObjectName(QStringLiteral("ComboBox_datum"));
        ComboBox_datum->addItems({QStringLiteral("Bizonylat kelte"), QStringLiteral("Teljesítés dátuma"),
                                  QStringLiteral("Fizetési határideje")});
        Edit_szuro_bizonylatszam = new QLineEdit(PanelFej);
        Edit_szuro_bizonylatszam->setObjectName(QStringLiteral("Edit_szuro_bizonylatszam"));
        Edit_szuro_bizonylatszam->setPlaceholderText(QStringLiteral("Bizonylatszám"));
        Edit_szuro_iktato = new QLineEdit(PanelFej);
        Edit_szuro_iktato->setObjectName(QStringLiteral("Edit_szuro_iktato"));
        Edit_szuro_iktato->setPlaceholderText(QStringLiteral("Iktató"));
        ComboBox_kor = new QComboBox(PanelFej);
        ComboBox_kor->setObjectName(QStringLiteral("ComboBox_kor"));
        ComboBox_kor->addItems({QStringLiteral("Minden bizonylat"),
                                QStringLiteral("Csak azon bizonylatok, amelyek fordított adós tétel(ek)et is tartalmaznak")});
        for (QWidget* w : std::initializer_list<QWidget*>{DateTimePicker1, DateTimePicker2, ComboBox_datum,
                                                          Edit_szuro_bizonylatszam, Edit_szuro_iktato, ComboBox_kor}) {
            w->installEventFilter(this);
            fej->addWidget(w);
        }
    }
    // The filter controls show what the list was opened with (a saved new
    // invoice puts its own register number and date range there).
    connect(&editor(), &master::MasterEditor::listOpened, this, [this] {
        if (!DateTimePicker1) return;
        const SzsSzuro& s = m_allapot->szuro;
        DateTimePicker1->setDate(s.datum1);
        DateTimePicker2->setDate(s.datum2);
        Edit_szuro_bizonylatszam->setText(s.bizonylatszam);
        Edit_szuro_iktato->setText(s.iktato);
    });
    connect(&q, &Dataset::structureChanged, this, [this, &q] {
        if (q.isActive()) SzsMezoSzabalyok((*m_allapot->dm), q);
    });
    connect(&q, &Dataset::currentChanged, this, [this] { sorValtozott(); });
    connect(&q, &Dataset::rowsReset, this, [this] { sorValtozott(); });
    connect(&q, &Dataset::stateChanged, this, [this] { tetelGombok(); });
    // A supplier, payment method or currency chosen: the accounts follow.
    connect(&q, &Dataset::fieldChanged, this, [this, &q](int mezo) {
        const QString n = q.field(mezo).name().toLower();
        if (n == QLatin1String("partner_kod")) platform::ui::runAction([this] { partnerBankFrissit(); });
        if (n == QLatin1String("fizetesmod_kod") || n == QLatin1String("deviza_nev"))
            platform::ui::runAction([this] { penzeszkozFrissit(); });
    });
}

void TSzallitoi_szamlakForm::SzuresFrissit()
{
    SzsSzuro& s = m_allapot->szuro;
    if (DateTimePicker1) {
        s.datum1 = DateTimePicker1->date();
        s.datum2 = DateTimePicker2->date();
        s.datumMezo = ComboBox_datum->currentIndex() == 1   ? SzsDatumMezo::TeljDatum
                      : ComboBox_datum->currentIndex() == 2 ? SzsDatumMezo::FizHatarido
                                                            : SzsDatumMezo::Kelte;
        s.bizonylatszam = Edit_szuro_bizonylatszam->text();
        s.iktato = Edit_szuro_iktato->text();
        s.forditottAdozas = ComboBox_kor->currentIndex() == 1;
    }
    platform::ui::runAction([this] {
        editor().firstPage();
    });
}

pick::PickResult TSzallitoi_szamlakForm::pickRow(const pick::PickRequest& request)
{
    // The number alone over the whole date range finds the invoice; no
    // other filter of an earlier opening may hide it.
    SzsSzuro& s = m_allapot->szuro;
    s = SzsSzuro{};
    s.datum1 = request.presets.value(QStringLiteral("datum1")).toDate();
    s.datum2 = request.presets.value(QStringLiteral("datum2")).toDate();
    s.bizonylatszam = request.presets.value(QStringLiteral("bizonylatszam")).toString();
    if (DateTimePicker1) {
        DateTimePicker1->setDate(s.datum1);
        DateTimePicker2->setDate(s.datum2);
        ComboBox_datum->setCurrentIndex(0);
        ComboBox_kor->setCurrentIndex(0);
        Edit_szuro_bizonylatszam->setText(s.bizonylatszam);
        Edit_szuro_iktato->clear();
    }
    pick::PickRequest r;
    r.KeresettKod = request.KeresettKod;
    const pick::PickResult eredmeny = master::MasterForm::pickRow(r);
    // The dates stay as opened, as they do between openings; the number
    // filter was the pick's alone.
    s.bizonylatszam.clear();
    if (Edit_szuro_bizonylatszam) Edit_szuro_bizonylatszam->clear();
    return eredmeny;
}

void TSzallitoi_szamlakForm::FormShow()
{
    if (DateTimePicker1) {
        SzsSzuro& s = m_allapot->szuro;
        s.datum1 = DateTimePicker1->date();
        s.datum2 = DateTimePicker2->date();
    } else if (!m_allapot->szuro.datum1.isValid()) {
        m_allapot->szuro.datum1 = m_allapot->szuro.datum2 = QDate::currentDate();
    }
    master::MasterForm::FormShow();
    platform::ui::runAction([this] { m_afaKulcsok->close(), m_afaKulcsok->open(); });
}

void TSzallitoi_szamlakForm::sorValtozott()
{
    TZQuery& q = editor().query();
    const int kod = q.isActive() && !q.isEmpty() ? int(q.fieldByName(QStringLiteral("kod")).asInteger()) : 0;
    platform::ui::runAction([&] {
        m_tetelek->close();
        m_tetelek->setParam(QStringLiteral("fej_kod"), kod);
        m_tetelek->open();
    });
    // Two lines or more make the header: its amounts follow them.
    const bool tobbSor = m_tetelek->isActive() && m_tetelek->recordCount() >= 2;
    for (QLineEdit* e : {DBEdit_netto, DBEdit_afa, DBEdit_brutto}) e->setEnabled(!tobbSor);
    DBLookup_afakulcs->setVisible(!tobbSor);
    platform::ui::runAction([this] {
        penzeszkozFrissit();
        partnerBankFrissit();
    });
    tetelBetolt();
}

void TSzallitoi_szamlakForm::penzeszkozFrissit()
{
    TZQuery& q = editor().query();
    const bool sor = q.isActive() && (!q.isEmpty() || q.state() == DatasetState::Insert);
    const int fizetesmod = sor ? int(q.fieldByName(QStringLiteral("fizetesmod_kod")).asInteger()) : 0;
    const QString deviza = sor ? q.fieldByName(QStringLiteral("deviza_nev")).asString() : QStringLiteral("HUF");
    m_penzeszkozok->close();
    EpitSzsPenzeszkozLista(*m_penzeszkozok, fizetesmod, deviza);
    m_penzeszkozok->open();
    // An invoice being entered without an account gets the default one.
    const bool szerkesztes = q.state() == DatasetState::Edit || q.state() == DatasetState::Insert;
    if (szerkesztes && q.fieldByName(QStringLiteral("penzeszkoz_kod")).asInteger() == 0) {
        const int alap = SzsAlapPenzeszkoz(*m_penzeszkozok, deviza);
        if (alap != 0) q.fieldByName(QStringLiteral("penzeszkoz_kod")).setAsInteger(alap);
    }
}

void TSzallitoi_szamlakForm::partnerBankFrissit()
{
    TZQuery& q = editor().query();
    const bool sor = q.isActive() && (!q.isEmpty() || q.state() == DatasetState::Insert);
    m_partnerBankok->close();
    EpitSzsPartnerBankLista(*m_partnerBankok, sor ? int(q.fieldByName(QStringLiteral("partner_kod")).asInteger()) : 0);
    m_partnerBankok->open();
}

// ---- the VAT lines -------------------------------------------------------------------------

void TSzallitoi_szamlakForm::tetelBuildUi()
{
    using platform::db::FieldType;
    m_sor = new platform::db::MemTable(this);
    m_sor->setObjectName(QStringLiteral("Szallitoi_szamlak_tetelMemoryTable"));
    m_sor->addField(QStringLiteral("kod"), FieldType::Integer);
    m_sor->addField(QStringLiteral("afakulcs_kod"), FieldType::Integer);
    for (const char* f : {"netto_vegosszeg", "afa_vegosszeg", "brutto_vegosszeg"})
        m_sor->addField(QLatin1String(f), FieldType::Decimal);
    m_sor->createFields();
    m_sor->open();
    SzsSorSzabalyok((*m_allapot->dm), *m_sor, [this] {
        const TZQuery& q = editor().query();
        return q.isActive() && !q.isEmpty() ? q.fieldByName(QStringLiteral("deviza_nev")).asString() : QString();
    });
    auto* sor = new QWidget(this);
    sor->setObjectName(QStringLiteral("Panel_tetel"));
    auto* l = new QHBoxLayout(sor);
    l->setContentsMargins(0, 0, 0, 0);
    DBLookup_tetel_afakulcs = new QComboBox(sor);
    DBLookup_tetel_afakulcs->setObjectName(QStringLiteral("DBLookup_tetel_afakulcs"));
    platform::ui::bindLookupCombo(DBLookup_tetel_afakulcs, m_sor, QStringLiteral("afakulcs_kod"), m_afaKulcsok,
                                  QStringLiteral("kod"), QStringLiteral("lang_0000040e"));
    l->addWidget(DBLookup_tetel_afakulcs);
    const auto osszeg = [this, sor, l](QLineEdit*& e, const char* name, const QString& cim, const char* mezo) {
        e = new QLineEdit(sor);
        e->setObjectName(QLatin1String(name));
        e->setPlaceholderText(cim);
        e->setToolTip(cim);
        platform::ui::bindLineEdit(e, m_sor, QLatin1String(mezo));
        l->addWidget(e);
    };
    osszeg(DBEdit_tetel_netto, "DBEdit_tetel_netto", QStringLiteral("Nettó összeg"), "netto_vegosszeg");
    osszeg(DBEdit_tetel_afa, "DBEdit_tetel_afa", QStringLiteral("Áfa összeg"), "afa_vegosszeg");
    osszeg(DBEdit_tetel_brutto, "DBEdit_tetel_brutto", QStringLiteral("Bruttó összeg"), "brutto_vegosszeg");
    const auto gomb = [this, sor, l](QPushButton*& b, const char* name, const QString& cim, void (TSzallitoi_szamlakForm::*f)()) {
        b = new QPushButton(cim, sor);
        b->setObjectName(QLatin1String(name));
        b->setAutoDefault(false);
        connect(b, &QPushButton::clicked, this, [this, f] { platform::ui::runAction([this, f] { (this->*f)(); }); });
        l->addWidget(b);
    };
    gomb(Button_tetel_uj, "Button_tetel_uj", QStringLiteral("Új sor"), &TSzallitoi_szamlakForm::tetelUj);
    gomb(Button_tetel_torles, "Button_tetel_torles", QStringLiteral("Sor törlés"), &TSzallitoi_szamlakForm::tetelTorol);
    gomb(Button_tetel_rogzites, "Button_tetel_rogzites", QStringLiteral("Sor rögzítés"),
         &TSzallitoi_szamlakForm::tetelRogzit);
    gomb(Button_tetel_visszavonas, "Button_tetel_visszavonas", QStringLiteral("Sor visszavonás"),
         &TSzallitoi_szamlakForm::tetelBetolt);
    addEditRow(QString(), sor, QString());
    connect(m_tetelek, &Dataset::currentChanged, this, [this] { tetelBetolt(); });
    connect(m_sor, &Dataset::stateChanged, this, [this] { tetelGombok(); });
    tetelGombok();
}

int TSzallitoi_szamlakForm::tetelFejKod() const
{
    // Lines belong to a stored invoice whose header is not being edited.
    const TZQuery& q = editor().query();
    if (!q.isActive() || q.isEmpty() || q.state() != DatasetState::Browse) return 0;
    return int(q.fieldByName(QStringLiteral("kod")).asInteger());
}

void TSzallitoi_szamlakForm::tetelBetolt()
{
    if (!m_sor) return;
    if (m_sor->state() != DatasetState::Browse) m_sor->cancel();
    m_sor->emptyTable();
    const bool van = m_tetelek->isActive() && !m_tetelek->isEmpty();
    const auto v = [this, van](const char* f) {
        return van ? m_tetelek->fieldByName(QLatin1String(f)).value() : QVariant();
    };
    m_sor->appendRecord({v("kod"), v("afakulcs_kod"), v("netto_vegosszeg"), v("afa_vegosszeg"), v("brutto_vegosszeg")});
    tetelGombok();
}

void TSzallitoi_szamlakForm::tetelGombok()
{
    if (!m_sor) return;
    const bool fej = tetelFejKod() > 0;
    const bool van = fej && m_sor->fieldByName(QStringLiteral("kod")).asInteger() > 0;
    const bool szerkesztes = fej && m_sor->state() != DatasetState::Browse;
    for (QWidget* w : std::initializer_list<QWidget*>{DBLookup_tetel_afakulcs, DBEdit_tetel_netto, DBEdit_tetel_afa,
                                                      DBEdit_tetel_brutto})
        w->setEnabled(fej);
    Button_tetel_uj->setEnabled(fej);
    Button_tetel_torles->setEnabled(van && !szerkesztes);
    Button_tetel_rogzites->setEnabled(szerkesztes);
    Button_tetel_visszavonas->setEnabled(szerkesztes);
}

void TSzallitoi_szamlakForm::tetelUj()
{
    if (tetelFejKod() == 0) return;
    if (m_sor->state() != DatasetState::Browse) m_sor->cancel();
    m_sor->emptyTable();
    m_sor->appendRecord({0, QVariant(), QVariant(), QVariant(), QVariant()});
    m_sor->edit();
    m_sor->fieldByName(QStringLiteral("afakulcs_kod")).setAsInteger(dminfo::GetAlapertelmezettAfa(mainConnectionOf(*m_allapot->dm)));
    tetelGombok();
    DBEdit_tetel_netto->setFocus();
}

void TSzallitoi_szamlakForm::tetelRogzit()
{
    const int fej = tetelFejKod();
    if (fej == 0 || m_sor->state() == DatasetState::Browse) return;
    SzallitoiSzamlak r((*m_allapot->dm));
    // What is still being typed goes into the line first.
    m_sor->post();
    const auto d = [this](const char* f) -> OptDecimal {
        const platform::db::Field& m = m_sor->fieldByName(QLatin1String(f));
        if (m.isNull()) return std::nullopt;
        return m.asDecimal();
    };
    const SzsOsszegek o{d("netto_vegosszeg"), d("afa_vegosszeg"), d("brutto_vegosszeg"), {}};
    int kod = 0;
    try {
        kod = r.TetelRogzites(fej, int(m_sor->fieldByName(QStringLiteral("kod")).asInteger()),
                              int(m_sor->fieldByName(QStringLiteral("afakulcs_kod")).asInteger()), o);
    } catch (...) {
        // A refused line stays as typed.
        m_sor->edit();
        throw;
    }
    // The header's totals came from the lines: the list shows them again.
    editor().Frissit();
    m_tetelek->locate(QStringLiteral("kod"), kod);
    tetelBetolt();
}

void TSzallitoi_szamlakForm::tetelTorol()
{
    const int fej = tetelFejKod();
    const int kod = m_sor ? int(m_sor->fieldByName(QStringLiteral("kod")).asInteger()) : 0;
    if (fej == 0 || kod == 0) return;
    SzallitoiSzamlak r((*m_allapot->dm));
    r.jogKell('e');
    if (platform::ui::askQuestion(QStringLiteral("Törölhető a kijelölt áfa bontás sor?"), IniFunct::DialogCaption(),
                                  platform::ui::DialogButton::Yes | platform::ui::DialogButton::No,
                                  platform::ui::DialogButton::No)
        != platform::ui::DialogButton::Yes)
        return;
    r.TetelTorles(kod);
    editor().Frissit();
}

void TSzallitoi_szamlakForm::szerkeszt()
{
    TZQuery& q = editor().query();
    if (q.state() == DatasetState::Browse) {
        if (q.isEmpty()) q.append();
        else q.edit();
    }
}

int TSzallitoi_szamlakForm::sorKod(const char* mezo) const
{
    const TZQuery& q = editor().query();
    return q.isActive() && !q.isEmpty() ? int(q.fieldByName(QLatin1String(mezo)).asInteger()) : 0;
}

void TSzallitoi_szamlakForm::beir(const char* mezo, int kod)
{
    szerkeszt();
    editor().query().fieldByName(QLatin1String(mezo)).setAsInteger(kod);
}

void TSzallitoi_szamlakForm::beir(const char* mezo, const QString& szoveg)
{
    szerkeszt();
    editor().query().fieldByName(QLatin1String(mezo)).setAsString(szoveg);
}

void TSzallitoi_szamlakForm::partnerValasztas()
{
    pick::PartnerPickRequest r;
    r.KezdoKod = sorKod("partner_kod");
    r.partnerTipusIndex = 1;
    r.hasznalatbanIndex = 0;
    const pick::PartnerPickResult e = pick::PartnerPick::pick(r);
    if (e.picked()) beir("partner_kod", e.KivalasztottKod.toInt());
}

void TSzallitoi_szamlakForm::fizetesmodValasztas()
{
    pick::PickRequest r;
    r.KeresettKod = sorKod("fizetesmod_kod");
    const pick::PickResult e = pick::FizetesmodPicker::pick(r);
    if (e.picked()) beir("fizetesmod_kod", e.KivalasztottKod.toInt());
}

void TSzallitoi_szamlakForm::devizaValasztas()
{
    const pick::PickResult e = pick::DevizaPicker::pick({});
    if (e.picked()) beir("deviza_nev", e.KivalasztottKod);
}

void TSzallitoi_szamlakForm::fokonyviszamValasztas()
{
    pick::PickRequest r;
    r.presets.insert(QStringLiteral("KeresettSzam"), DBEdit_fokonyviszam->text());
    const pick::PickResult e = pick::FokonyviszamPicker::pick(r);
    if (e.picked()) beir("kapcsolt_fokonyviszam", e.KivalasztottKod);
}

void TSzallitoi_szamlakForm::projektValasztas()
{
    pick::PickRequest r;
    r.KeresettKod = sorKod("projekt");
    const pick::PickResult e = pick::ProjektPicker::pick(r);
    if (e.picked()) beir("projekt", e.KivalasztottKod.toInt());
}

void TSzallitoi_szamlakForm::megjegyzesSzerkesztes()
{
    const TZQuery& q = editor().query();
    if (!q.isActive()) return;
    QStringList lines = q.fieldByName(QStringLiteral("megjegyzes")).asString().split(QLatin1Char('\n'));
    if (!TMemo_editorForm::edit(lines, QStringLiteral("Szállítói számla megjegyzés"), this)) return;
    beir("megjegyzes", lines.join(QLatin1Char('\n')));
}

bool TSzallitoi_szamlakForm::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::MouseButtonDblClick && DBMemo_megjegyzes && watched == DBMemo_megjegyzes->viewport()) {
        platform::ui::runAction([this] { megjegyzesSzerkesztes(); });
        return true;
    }
    if (event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        if (key == Qt::Key_F2) {
            if (watched == Edit_partner) return platform::ui::runAction([this] { partnerValasztas(); }), true;
            if (watched == Edit_fizetesmod) return platform::ui::runAction([this] { fizetesmodValasztas(); }), true;
            if (watched == DBEdit_deviza) return platform::ui::runAction([this] { devizaValasztas(); }), true;
            if (watched == DBEdit_fokonyviszam) return platform::ui::runAction([this] { fokonyviszamValasztas(); }), true;
            if (watched == Edit_projekt) return platform::ui::runAction([this] { projektValasztas(); }), true;
        }
        const bool szuro = watched == DateTimePicker1 || watched == DateTimePicker2 || watched == ComboBox_datum
                           || watched == Edit_szuro_bizonylatszam || watched == Edit_szuro_iktato || watched == ComboBox_kor;
        if (szuro && (key == Qt::Key_Return || key == Qt::Key_Enter)) {
            SzuresFrissit();
            return true;
        }
        if (key == Qt::Key_Delete && watched == Edit_projekt) {
            platform::ui::runAction([this] { beir("projekt", 0); });
            return true;
        }
        if (key == Qt::Key_Delete && watched == DBEdit_fokonyviszam) {
            platform::ui::runAction([this] {
                szerkeszt();
                editor().query().fieldByName(QStringLiteral("kapcsolt_fokonyviszam")).setAsString(QString());
            });
            return true;
        }
    }
    return master::MasterForm::eventFilter(watched, event);
}

} // namespace documents::registers
