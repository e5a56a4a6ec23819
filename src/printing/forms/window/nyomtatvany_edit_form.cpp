#include "printing/forms/window/nyomtatvany_edit_form.h"

#include <QtCore/QEvent>
#include <QtGui/QAction>
#include <QtGui/QKeyEvent>
#include <QtWidgets/QCheckBox>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QHeaderView>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QListWidget>
#include <QtWidgets/QMenu>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QTableView>
#include <QtWidgets/QTableWidget>
#include <QtWidgets/QTabWidget>
#include <QtWidgets/QToolBar>
#include <QtWidgets/QToolButton>
#include <QtWidgets/QVBoxLayout>

#include "data/dm.h"
#include "data/ini_funct_nyomtatvany.h"
#include "platform/db/connection.h"
#include "platform/ui/action_boundary.h"
#include "platform/ui/dialog_service.h"
#include "platform/widgets/field_binder.h"
#include "printing/forms/nyomtatvany_torzs.h"

using master::Right;
using platform::db::Dataset;
using platform::db::DatasetState;
using platform::ui::guarded;

namespace printing::forms {

namespace {

const QString kNaplo = QStringLiteral("NYOMTATVANY");
const QString kBelsoKod = QStringLiteral("Belső nyomtatványok kódjai nem módosíthatók!");

QString mezo(const Dataset& q, const char* nev) { return q.fieldByName(QLatin1String(nev)).asString(); }

} // namespace

master::MasterProfile TNyomtatvanyEditForm::Profile()
{
    master::MasterProfile p;
    p.formName = QStringLiteral("NyomtatvanyEditForm");
    p.caption = QStringLiteral("Nyomtatványok");
    p.queryName = QStringLiteral("Doc_fejZQuery");
    p.sql = {QStringLiteral("select *"), QStringLiteral("  from doc_fej"),
             QStringLiteral("  where Upper(nev) like Upper(:besorolas)"),
             QStringLiteral("   and Upper(leiras) like Upper(:leiras)"),
             QStringLiteral("   and Upper(azonosito) like Upper(:azonosito)")};
    while (p.sql.size() < 12) p.sql << QString();
    p.orderLine = 10;
    p.table = QStringLiteral("doc_fej");
    p.rightsKey = QStringLiteral("nyomtatvanyedit");
    p.logCategory = kNaplo;
    p.logFields = {QStringLiteral("azonosito"), QStringLiteral("nev")};
    p.mandatory = {{QStringLiteral("nev"), QStringLiteral("A név mező nem maradhat üresen!")}};
    // One default among the letterheads and one among the other forms: the
    // previous one loses the flag in the write's own transaction (the
    // database allows one of each kind).
    p.defaultRow = master::DefaultRowKind::PerGroup;
    p.defaultGroupField = QStringLiteral("fejlec");
    p.reportNumber = 25;
    p.reportTitle = QStringLiteral("Nyomtatványok");
    p.reportSubtitle = QStringLiteral("/ részletezés /");
    p.reportColumns = {{QStringLiteral("Kód"), QStringLiteral("azonosito")},
                       {QStringLiteral("Név"), QStringLiteral("nev")},
                       {QStringLiteral("Leírás"), QStringLiteral("leiras")}};
    p.helpPage = 213;
    p.rowLimit = true;
    p.filters = {{QStringLiteral("besorolas"), QStringLiteral("Név:")},
                 {QStringLiteral("leiras"), QStringLiteral("Leírás:"), true, true},
                 {QStringLiteral("azonosito"), QStringLiteral("Kód:")}};
    p.firstField = QStringLiteral("nev");
    p.columns = master::gridColumns({{QStringLiteral("azonosito"), QStringLiteral("Kód")},
                                     {QStringLiteral("nev"), QStringLiteral("Név")},
                                     {QStringLiteral("leiras"), QStringLiteral("Leírás")}});
    return p;
}

TNyomtatvanyEditForm::TNyomtatvanyEditForm(QWidget* parent, platform::db::Connection* conn)
    : master::MasterForm(Profile(), {}, parent, conn)
{
    master::MasterEditor& ed = editor();
    Dataset& q = ed.query();
    auto& h = ed.hooks();
    h.beforeOpen = [this](master::MasterEditor& e, platform::db::Query& query) {
        // Pick mode lists the forms in use of the asked kind only.
        const bool pick = e.KivalasztoMod;
        query.sql().setLine(7, pick ? QStringLiteral(" and fejlec = :fejlecszuro") : QString());
        query.sql().setLine(8, pick ? QStringLiteral(" and hasznalatban = 1") : QString());
        if (pick) query.setParam(QStringLiteral("fejlecszuro"), FejlecSzuro);
    };
    h.newRecord = [](master::MasterEditor& e) {
        Dataset& row = e.query();
        row.fieldByName(QStringLiteral("nev")).setValue(QStringLiteral("névtelen"));
        row.fieldByName(QStringLiteral("alapertelmezett")).setValue(0);
        row.fieldByName(QStringLiteral("hasznalatban")).setValue(1);
        row.fieldByName(QStringLiteral("fejlec_kapcsolodik")).setValue(1);
        row.fieldByName(QStringLiteral("fejlec")).setValue(0);
        row.fieldByName(QStringLiteral("a5_meretu")).setValue(0);
        row.fieldByName(QStringLiteral("leiras")).setValue(QString());
    };
    // A code that counts as internal is never given to a form, and an
    // internal form keeps its code.
    h.checks = [](master::MasterEditor& e) {
        const platform::db::Field& kod = e.query().fieldByName(QStringLiteral("azonosito"));
        const bool uj = e.query().state() == DatasetState::Insert;
        const QString regi = uj ? QString() : kod.oldValue().toString();
        if (kod.asString() == regi) return;
        if (!NyomtatvanyTorzs::KodModosithato(kod.asString()) || BelsoNyomtatvany(regi)) {
            platform::ui::showMessage(kBelsoKod);
            throw platform::db::SilentAbort();
        }
    };
    h.pickExtras = [](master::MasterEditor& e) {
        const Dataset& r = e.query();
        return QVariantMap{{QStringLiteral("nev"), mezo(r, "nev")},
                           {QStringLiteral("azonosito"), mezo(r, "azonosito")},
                           {QStringLiteral("fejlec_kapcsolodik"), mezo(r, "fejlec_kapcsolodik").toInt()},
                           {QStringLiteral("fejlec"), mezo(r, "fejlec").toInt()},
                           {QStringLiteral("alapertelmezett"), mezo(r, "alapertelmezett").toInt()},
                           {QStringLiteral("hasznalatban"), mezo(r, "hasznalatban").toInt()}};
    };

    // A new form may start from the default forms: the question follows the
    // insert, whichever road started it.
    disconnect(Ujtetel, &QAction::triggered, this, nullptr);
    connect(Ujtetel, &QAction::triggered, this, guarded([this] { UjNyomtatvany(); }));
    DBGridMAIN->installEventFilter(this);

    addWindowAction(Teszt, "Teszt", QStringLiteral("Teszt"));
    if (auto* bar = findChild<QToolBar*>(QStringLiteral("ActionToolBar1"))) bar->addAction(Teszt);
    PopupMenu->addAction(Teszt);
    connect(Teszt, &QAction::triggered, this, guarded([this] { TesztNyomtatas(); }));
    connect(DBGridMAIN, &QTableView::doubleClicked, this, guarded([this](const QModelIndex&) {
                if (!editor().KivalasztoMod) TesztNyomtatas();
            }));

    // -- "Alap adatok" -----------------------------------------------------------------
    Check_Hasznalatban = new QCheckBox(QStringLiteral("Használatban"), this);
    Check_Hasznalatban->setObjectName(QStringLiteral("Check_Hasznalatban"));
    platform::ui::bindCheckBox(Check_Hasznalatban, &q, QStringLiteral("hasznalatban"));
    addEditRow(QString(), Check_Hasznalatban, QStringLiteral("hasznalatban"));

    Lapok = new QTabWidget(this);
    Lapok->setObjectName(QStringLiteral("Lapok"));
    auto* alap = new QWidget(Lapok);
    auto* al = new QVBoxLayout(alap);
    const auto sor = [&](QLineEdit*& e, const char* nev, const char* field) {
        e = new QLineEdit(alap);
        e->setObjectName(QLatin1String(nev));
        platform::ui::bindLineEdit(e, &q, QLatin1String(field));
        al->addWidget(e);
    };
    const auto jelolo = [&](QCheckBox*& c, const char* nev, const QString& felirat, const char* field) {
        c = new QCheckBox(felirat, alap);
        c->setObjectName(QLatin1String(nev));
        platform::ui::bindCheckBox(c, &q, QLatin1String(field));
        al->addWidget(c);
    };
    sor(Edit_Nev, "FirstField", "nev");
    Edit_Nev->setPlaceholderText(QStringLiteral("Név:"));
    sor(Edit_Kod, "Edit_Kod", "azonosito");
    Edit_Kod->setPlaceholderText(QStringLiteral("Kód:"));
    sor(Edit_Leiras, "Edit_Leiras", "leiras");
    Edit_Leiras->setPlaceholderText(QStringLiteral("Leírás:"));
    jelolo(Check_Fejlec, "Check_Fejlec", QStringLiteral("EZ fejléc nyomtatvány"), "fejlec");
    jelolo(Check_FejlecKapcsolodik, "Check_FejlecKapcsolodik", QStringLiteral("Első lapon fejléc legyen"),
           "fejlec_kapcsolodik");
    jelolo(Check_Alapertelmezett, "Check_Alapertelmezett", QStringLiteral("Alapértelmezett"), "alapertelmezett");
    jelolo(Check_A5, "Check_A5", QStringLiteral("A5 méretű (felezett)"), "a5_meretu");
    if (RogzitesButton) al->addWidget(RogzitesButton);
    al->addStretch(1);
    Lapok->addTab(alap, QStringLiteral("Alap adatok"));

    // -- "Oldalak" ----------------------------------------------------------------------
    auto* oldalLap = new QWidget(Lapok);
    auto* ol = new QVBoxLayout(oldalLap);
    Oldalak = new QListWidget(oldalLap);
    Oldalak->setObjectName(QStringLiteral("Oldalak"));
    Oldalak->setViewMode(QListView::IconMode);
    Oldalak->setFlow(QListView::LeftToRight);
    Oldalak->setWrapping(true);
    Oldalak->setResizeMode(QListView::Adjust);
    Oldalak->setGridSize(QSize(120, 60));
    ol->addWidget(Oldalak, 1);
    auto* ob = new QHBoxLayout;
    const auto gomb = [this](QToolButton*& b, QWidget* host, const char* nev, const QString& felirat) {
        b = new QToolButton(host);
        b->setObjectName(QLatin1String(nev));
        b->setText(felirat);
        b->setToolTip(felirat);
    };
    gomb(UjOldal, oldalLap, "UjOldal", QStringLiteral("Új oldal"));
    gomb(OldalTorles, oldalLap, "OldalTorles", QStringLiteral("Oldal törlése"));
    ob->addWidget(UjOldal);
    ob->addWidget(OldalTorles);
    ob->addStretch(1);
    ol->addLayout(ob);
    Lapok->addTab(oldalLap, QStringLiteral("Oldalak"));
    connect(UjOldal, &QToolButton::clicked, this, guarded([this] { OldalHozzaadas(); }));
    connect(OldalTorles, &QToolButton::clicked, this, guarded([this] { OldalTorlese(); }));

    // -- "Definált mezők" -----------------------------------------------------------------
    auto* mezoLap = new QWidget(Lapok);
    auto* ml = new QVBoxLayout(mezoLap);
    Mezok = new QTableWidget(0, 5, mezoLap);
    Mezok->setObjectName(QStringLiteral("Mezok"));
    Mezok->setHorizontalHeaderLabels({QStringLiteral("Név"), QStringLiteral("Változónév"), QStringLiteral("Típus"),
                                      QStringLiteral("Alapértelmezett"), QStringLiteral("Választhatók")});
    Mezok->setEditTriggers(QAbstractItemView::NoEditTriggers);
    Mezok->setSelectionBehavior(QAbstractItemView::SelectRows);
    Mezok->setSelectionMode(QAbstractItemView::SingleSelection);
    Mezok->verticalHeader()->hide();
    ml->addWidget(Mezok, 1);
    auto* mb = new QHBoxLayout;
    gomb(UjMezo, mezoLap, "UjMezo", QStringLiteral("Új mező"));
    gomb(MezoTorles, mezoLap, "MezoTorles", QStringLiteral("Mező törlése"));
    gomb(MezoFel, mezoLap, "MezoFel", QStringLiteral("Fel"));
    gomb(MezoLe, mezoLap, "MezoLe", QStringLiteral("Le"));
    for (QToolButton* b : {UjMezo, MezoTorles, MezoFel, MezoLe}) mb->addWidget(b);
    mb->addStretch(1);
    ml->addLayout(mb);
    Lapok->addTab(mezoLap, QStringLiteral("Definált mezők"));
    connect(UjMezo, &QToolButton::clicked, this, guarded([this] { MezoHozzaadas(); }));
    connect(MezoTorles, &QToolButton::clicked, this, guarded([this] { MezoTorlese(); }));
    connect(MezoFel, &QToolButton::clicked, this, guarded([this] { MezoMozgatas(true); }));
    connect(MezoLe, &QToolButton::clicked, this, guarded([this] { MezoMozgatas(false); }));
    connect(Mezok, &QTableWidget::currentCellChanged, this, [this] { gombokAllapota(); });

    if (auto* also = qobject_cast<QVBoxLayout*>(Panel_Also->layout())) also->insertWidget(1, Lapok, 1);

    // The pages and variables follow the current form.
    connect(&q, &Dataset::currentChanged, this, guarded([this](int) { kovet(); }));
    connect(&q, &Dataset::rowsReset, this, guarded([this] { kovet(); }));
    connect(&q, &Dataset::stateChanged, this, guarded([this](DatasetState st) {
                if (st == DatasetState::Browse) m_kovetett = -1;
                kovet();
            }));
}

int TNyomtatvanyEditForm::AktualisKod() const
{
    const Dataset& q = editor().query();
    if (!q.isActive() || q.isEmpty() || q.state() == DatasetState::Insert) return 0;
    return int(q.fieldByName(QStringLiteral("kod")).asInteger());
}

QString TNyomtatvanyEditForm::formaNeve() const
{
    const Dataset& q = editor().query();
    return mezo(q, "azonosito") + QStringLiteral("; ") + mezo(q, "nev");
}

bool TNyomtatvanyEditForm::jog(Right right)
{
    if (editor().hasRight(right)) return true;
    QString szoveg;
    TDM::instance().GetLangText(QStringLiteral("All"), QStringLiteral("Nincsjog!"), szoveg,
                                QStringLiteral("Nincs jogosultsága ehhez a művelethez!"));
    platform::ui::showMessage(szoveg);
    return false;
}

void TNyomtatvanyEditForm::kovet()
{
    const int kod = AktualisKod();
    const bool belso = kod && BelsoNyomtatvany(mezo(editor().query(), "azonosito"));
    // An internal form keeps its code, description, kind and flags; its
    // name and pages may change.
    for (QWidget* w : std::initializer_list<QWidget*>{Edit_Kod, Edit_Leiras, Check_Hasznalatban, Check_Fejlec,
                                                       Check_Alapertelmezett})
        w->setEnabled(!belso);
    Lapok->widget(2)->setEnabled(!belso);
    if (belso && Lapok->currentIndex() == 2) Lapok->setCurrentIndex(0);
    if (kod == m_kovetett) return;
    m_kovetett = kod;
    oldalakOlvasasa(kod);
    mezokOlvasasa(kod);
}

void TNyomtatvanyEditForm::oldalakOlvasasa(int fejKod)
{
    Oldalak->clear();
    if (!fejKod) return gombokAllapota();
    const auto r = editor().connection().exec(
        QStringLiteral("SELECT kod, lap, COALESCE(megjegyzes, '') FROM doc WHERE fej_kod = $1::integer ORDER BY lap, kod"),
        {fejKod});
    for (int i = 0; i < r.rowCount(); ++i) {
        auto* it = new QListWidgetItem(QStringLiteral("%1. oldal\n%2").arg(r.asInteger(i, 1)).arg(r.asString(i, 2)), Oldalak);
        it->setData(Qt::UserRole, int(r.asInteger(i, 0)));
        it->setData(Qt::UserRole + 1, int(r.asInteger(i, 1)));
    }
    gombokAllapota();
}

void TNyomtatvanyEditForm::mezokOlvasasa(int fejKod, int kivalasztott)
{
    Mezok->setRowCount(0);
    if (fejKod) {
        const auto r = editor().connection().exec(
            QStringLiteral("SELECT kod, var_id, var_nev, var_variablename, var_type, var_default, var_combo FROM doc_var "
                           "WHERE fej_kod = $1::integer ORDER BY var_id"),
            {fejKod});
        Mezok->setRowCount(r.rowCount());
        for (int i = 0; i < r.rowCount(); ++i) {
            for (int c = 0; c < 5; ++c) Mezok->setItem(i, c, new QTableWidgetItem(r.asString(i, c + 2)));
            Mezok->item(i, 0)->setData(Qt::UserRole, int(r.asInteger(i, 0)));
            if (r.asInteger(i, 0) == kivalasztott) Mezok->setCurrentCell(i, 0);
        }
        if (Mezok->rowCount() && Mezok->currentRow() < 0) Mezok->setCurrentCell(0, 0);
    }
    gombokAllapota();
}

void TNyomtatvanyEditForm::gombokAllapota()
{
    const bool van = AktualisKod() != 0;
    UjOldal->setEnabled(van);
    OldalTorles->setEnabled(van && Oldalak->count() > 0);
    UjMezo->setEnabled(van);
    const int sor = Mezok->currentRow();
    MezoTorles->setEnabled(van && sor >= 0);
    // Rows are listed by position: the first has none above, the last none below.
    MezoFel->setEnabled(van && sor > 0);
    MezoLe->setEnabled(van && sor >= 0 && sor < Mezok->rowCount() - 1);
}

void TNyomtatvanyEditForm::UjNyomtatvany()
{
    master::MasterEditor& ed = editor();
    ed.Ujtetel();
    if (!ed.isInserting() || !ed.interactive()) return;
    if (platform::ui::askQuestion(
            QStringLiteral("Az alapértelmezett nyomtatványból szeretne kiindulni a nyomtatvány létrehozásakor?"))
        != platform::ui::DialogButton::Yes)
        return;
    // The form, its pages and its variables are written together by the
    // register: the row begun here gives way to it.
    ed.query().cancel();
    if (!jog(Right::Insert)) return;
    const int kod = NyomtatvanyTorzs(TDM::instance()).UjAlapertelmezettbol();
    TDM::instance().AddLogItem(kNaplo, QStringLiteral("Új tétel rögzítve: ; névtelen"));
    ed.Frissit();
    ed.query().locate(QStringLiteral("kod"), kod);
    m_kovetett = -1;
    kovet();
    platform::ui::showMessage(QStringLiteral("Nyomtatvány importálása megtörtént."));
}

void TNyomtatvanyEditForm::OldalHozzaadas()
{
    const int kod = AktualisKod();
    if (!kod || !jog(Right::Insert)) return;
    const int lapKod = NyomtatvanyTorzs(TDM::instance()).UjLap(kod);
    QString lap;
    TDM::instance().GetSQLResult(QStringLiteral("SELECT lap FROM doc WHERE kod = $1::integer"), lap, {lapKod});
    TDM::instance().AddLogItem(kNaplo, QStringLiteral("Új tétel rögzítve: ") + formaNeve() + QStringLiteral("; ") + lap);
    oldalakOlvasasa(kod);
}

void TNyomtatvanyEditForm::OldalTorlese()
{
    const int kod = AktualisKod();
    QListWidgetItem* it = Oldalak->currentItem();
    if (!kod || !it || !jog(Right::Delete)) return;
    if (platform::ui::askQuestion(QStringLiteral("Törölhető a kijelölt tétel?")) != platform::ui::DialogButton::Yes) return;
    editor().connection().exec(QStringLiteral("DELETE FROM doc WHERE kod = $1::integer AND fej_kod = $2::integer"),
                               {it->data(Qt::UserRole).toInt(), kod});
    TDM::instance().AddLogItem(kNaplo, QStringLiteral("Törölve: ") + formaNeve() + QStringLiteral("; ")
                                           + QString::number(it->data(Qt::UserRole + 1).toInt()));
    oldalakOlvasasa(kod);
}

void TNyomtatvanyEditForm::MezoHozzaadas()
{
    const int kod = AktualisKod();
    if (!kod || !jog(Right::Insert)) return;
    NyomtatvanyTorzs torzs(TDM::instance());
    const auto r = editor().connection().exec(
        QStringLiteral("INSERT INTO doc_var (fej_kod, var_id, var_type) VALUES ($1::integer, $2::smallint, 'SZÖVEG') "
                       "RETURNING kod"),
        {kod, torzs.KovetkezoValtozo(kod)});
    mezokOlvasasa(kod, int(r.asInteger(0, 0)));
}

void TNyomtatvanyEditForm::MezoTorlese()
{
    const int kod = AktualisKod();
    const int sor = Mezok->currentRow();
    if (!kod || sor < 0 || !jog(Right::Delete)) return;
    if (platform::ui::askQuestion(QStringLiteral("Törölhető a kijelölt tétel?")) != platform::ui::DialogButton::Yes) return;
    const int mezoKod = Mezok->item(sor, 0)->data(Qt::UserRole).toInt();
    editor().connection().exec(QStringLiteral("DELETE FROM doc_var WHERE kod = $1::integer AND fej_kod = $2::integer"),
                               {mezoKod, kod});
    TDM::instance().AddLogItem(QStringLiteral("NYOMTATVANY_MEZO"), QStringLiteral("Törölve: ") + Mezok->item(sor, 0)->text()
                                                                        + QStringLiteral("; ") + QString::number(mezoKod));
    mezokOlvasasa(kod);
}

void TNyomtatvanyEditForm::MezoMozgatas(bool fel)
{
    const int kod = AktualisKod();
    const int sor = Mezok->currentRow();
    if (!kod || sor < 0 || !jog(Right::Edit)) return;
    const int mezoKod = Mezok->item(sor, 0)->data(Qt::UserRole).toInt();
    NyomtatvanyTorzs(TDM::instance()).ValtozoMozgat(mezoKod, fel);
    mezokOlvasasa(kod, mezoKod);
}

void TNyomtatvanyEditForm::TesztNyomtatas()
{
    const int kod = AktualisKod();
    if (!kod) return;
    QString partner;
    TDM::instance().GetSQLResult(QStringLiteral("SELECT kod FROM partner ORDER BY nev DESC LIMIT 1"), partner);
    if (partner.isEmpty()) return;
    IniFunct::PrintNyomtatvany(partner.toInt(), kod);
}

int TNyomtatvanyEditForm::Valasztas()
{
    ValasztottKod.clear();
    ValasztottAdatok.clear();
    Valaszt = true;
    pick::PickRequest req;
    req.KeresettKod = m_utolsoValasztott;
    const pick::PickResult r = pickRow(req);
    Valaszt = false;
    ValasztottKod = r.KivalasztottKod;
    ValasztottAdatok = r.extras;
    if (!ValasztottKod.isEmpty()) m_utolsoValasztott = ValasztottKod.toInt();
    return ValasztottKod.toInt();
}

void TNyomtatvanyEditForm::FormShow()
{
    m_kovetett = -1;
    master::MasterForm::FormShow();
    const bool pick = editor().KivalasztoMod;
    Teszt->setVisible(!pick);
    // Picking starts from the filters; editing from the form's data.
    setFilterPanelOpen(pick);
    Lapok->setCurrentIndex(0);
    kovet();
}

void TNyomtatvanyEditForm::FormClose()
{
    master::MasterForm::FormClose();
    Valaszt = false;
    FejlecSzuro = 0;
    m_kovetett = -1;
}

bool TNyomtatvanyEditForm::eventFilter(QObject* watched, QEvent* event)
{
    // Insert on the list starts a form as the action does (with its question).
    if (watched == DBGridMAIN && event->type() == QEvent::KeyPress
        && static_cast<QKeyEvent*>(event)->key() == Qt::Key_Insert && static_cast<QKeyEvent*>(event)->modifiers() == 0) {
        if (Ujtetel->isEnabled()) Ujtetel->trigger();
        return true;
    }
    return master::MasterForm::eventFilter(watched, event);
}

} // namespace printing::forms
