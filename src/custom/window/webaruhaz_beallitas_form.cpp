/*
 * Edits the web shop's settings row on tabs whose boxes are bound to the fields of one query.
 * Where the row stores a code, a picker window supplies it, kodBeir writes it, and calcFields
 * looks up the name that the box shows. Each state change of the query leads to allapot, which
 * allows saving and undoing only during an edit or insert. FormShow opens the settings row, reads
 * the owner's row again and starts a short delay, after which Timer1Timer fills in the owner's
 * data; FormClose refreshes the owner's row.
 */
#include "custom/window/webaruhaz_beallitas_form.h"

#include <initializer_list>
#include <utility>

#include <QtCore/QCoreApplication>
#include <QtCore/QTimer>
#include <QtGui/QAction>
#include <QtGui/QKeyEvent>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QFormLayout>
#include <QtWidgets/QGroupBox>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QPlainTextEdit>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QTabWidget>
#include <QtWidgets/QVBoxLayout>

#include "analyses/window/ablak_reszek.h"
#include "custom/window/custom_b_reszek.h"
#include "data/dm_connection.h"
#include "data/info_lookups.h"
#include "data/dm_info_records.h"
#include "data/ini_funct_office.h"
#include "data/pick_contract.h"
#include "data/pick_reference.h"
#include "data/windows/progress_form.h"
#include "data/z_query.h"
#include "platform/ui/action_boundary.h"
#include "platform/widgets/field_binder.h"

namespace custom {

using platform::db::DatasetState;
using platform::db::FieldType;

namespace {

// Field names, paired by index with kJogiCimek and Button_jogi: entry 1 gives the button
// Button_aksz, which edits the field aksz. The constructor's loop runs to 3, so the arrays and
// that bound have to change together.
const char* const kJogiMezok[] = {"vszf", "aksz", "egj"};
const char* const kJogiCimek[] = {"VÁSÁRLÁSI ÉS SZÁLLÍTÁSI FELTÉTELEK (VSZF)", "ADATKEZELÉSI SZABÁLYZAT (AKSZ)",
                                  "ELÁLLÁS és GARANCIA, JÓTÁLLÁS"};

// Makes an edit's object name from its field: utca becomes DBEdit_utca. edit() searches by the
// same rule, so creation and search both have to go through here.
QString nevOsztaly(const char* field) { return QStringLiteral("DBEdit_") + QLatin1String(field); }

} // namespace

// The order of the steps matters: calculated fields first, then the tabs with their binders, then
// the actions, and at the end allapot() and FormCreate(), when all the controls exist.
T_59_webaruhaz_beallitasForm::T_59_webaruhaz_beallitasForm(TDM& dm, platform::db::Connection& conn, QWidget* parent)
    : LumaroForm(dm, parent)
    , m_dm(dm)
    , m_beallitas(std::make_unique<WebaruhazBeallitas>(conn))
{
    setObjectName(QStringLiteral("_59_webaruhaz_beallitasForm"));
    setWindowTitle(QStringLiteral("Webáruház beállítások"));
    SetEnterMovesFocus(true);
    TZQuery& q = query();
    // These fields hold names for display and are not stored in the row. They are added before the
    // boxes below are bound to them by name and before FormShow opens the query.
    for (const char* m : {"partner_csoport_str", "fizetesmod_str", "keszlet_forras_raktar_str", "webbolt_kiszallitas_raktar_str",
                          "be_nem_lepett_partner"})
        q.addCalculatedField(QString::fromLatin1(m), FieldType::String);
    q.events().onCalcFields = [this](platform::db::Dataset& ds) { calcFields(ds); };
    // State changes can arrive from here on, while Mentes and Visszavonas are still null, so
    // allapot() has to test both pointers.
    connect(&q, &platform::db::Dataset::stateChanged, this, [this] { allapot(); });

    auto* root = new QVBoxLayout(this);
    cbCimPanel(this, root)->setObjectName(QStringLiteral("Panel_cim"));
    PageControl1 = new QTabWidget(this);
    PageControl1->setObjectName(QStringLiteral("PageControl1"));
    root->addWidget(PageControl1, 1);

    const auto lap = [this](const QString& felirat) {
        auto* w = new QWidget(PageControl1);
        PageControl1->addTab(w, felirat);
        // The layout's parent is the new page, so the code below gets the page back through
        // parentWidget() and passes only the layout around.
        return new QFormLayout(w);
    };
    const auto mezo = [this, &q](QWidget* szulo, const char* field) {
        auto* e = new QLineEdit(szulo);
        e->setObjectName(nevOsztaly(field));
        platform::ui::bindLineEdit(e, &q, QLatin1String(field));
        return e;
    };
    // Rows of a caption and an edit bound to a field.
    const auto sorok = [&mezo](QFormLayout* fl, std::initializer_list<std::pair<QString, const char*>> l) {
        for (const auto& [felirat, field] : l) fl->addRow(felirat, mezo(fl->parentWidget(), field));
    };
    // A picker row: the name shown, "..." opens the master window.
    const auto valaszto = [this, &q](QFormLayout* fl, const QString& felirat, const char* nevMezo, const char* gombNev,
                                     QLineEdit*& e, std::function<void()> pick) {
        auto* h = new QHBoxLayout;
        // e refers to one of the form's own pointers; this assignment is what lets eventFilter
        // recognise the box by address.
        e = new QLineEdit(fl->parentWidget());
        e->setObjectName(nevOsztaly(nevMezo));
        // The box shows a calculated name, so it can't be typed into; the code behind it changes
        // through the picker or, for one box, the Delete key.
        e->setReadOnly(true);
        // All the picker boxes get the filter, though eventFilter acts only on the two warehouse
        // boxes and passes the keys of the others to the base class.
        e->installEventFilter(this);
        // Kept so that kodBeir can refresh the names after a new code. The list holds QPointers,
        // which turn null when a binder is destroyed, hence the test in that loop.
        m_nevek << platform::ui::bindLineEdit(e, &q, QLatin1String(nevMezo));
        h->addWidget(e, 1);
        auto* b = new QPushButton(QStringLiteral("..."), fl->parentWidget());
        b->setObjectName(QLatin1String(gombNev));
        connect(b, &QPushButton::clicked, this, platform::ui::guarded(std::move(pick)));
        h->addWidget(b);
        fl->addRow(felirat, h);
    };

    QFormLayout* kapcsolat = lap(QStringLiteral("Kapcsolat adatok"));
    sorok(kapcsolat, {{QStringLiteral("Cég neve:"), "cegnev"}});
    auto* cimSor = new QHBoxLayout;
    cimSor->addWidget(mezo(kapcsolat->parentWidget(), "iszam"));
    cimSor->addWidget(mezo(kapcsolat->parentWidget(), "telepules"), 1);
    kapcsolat->addRow(QStringLiteral("Cím:"), cimSor);
    sorok(kapcsolat, {{QStringLiteral("Utca:"), "utca"}, {QStringLiteral("Telefon:"), "telefon"},
                      {QStringLiteral("Mobil:"), "mobil"}, {QStringLiteral("Fax:"), "fax"},
                      {QStringLiteral("Adószám:"), "adoszam"}, {QStringLiteral("Email:"), "email"},
                      {QStringLiteral("Google maps:"), "google_maps"},
                      {QStringLiteral("Rendelés ért. email:"), "rendeles_ertesitesi_email_cim"}});

    QFormLayout* ceg = lap(QStringLiteral("Cégadatok"));
    sorok(ceg, {{QStringLiteral("Cégjegyzékszám:"), "cegjegyzekszam"}, {QStringLiteral("Cégbíróság:"), "cegbirosag"},
                {QStringLiteral("Vállalkozói ig.:"), "vallalkozoi_ig"}, {QStringLiteral("Okmányiroda:"), "okmanyiroda"},
                {QStringLiteral("Pénzintézet:"), "penzintezet"}, {QStringLiteral("Bankszámla:"), "bankszamla"}});

    QFormLayout* mukodes = lap(QStringLiteral("Működési beállítások"));
    auto* limitSor = new QHBoxLayout;
    auto* limit = new QComboBox(mukodes->parentWidget());
    limit->setObjectName(QStringLiteral("DBComboBox_tetel_megjelenesi_limit"));
    QStringList limitek;
    QVariantList limitErtekek;
    // From 9 to 42 in steps of three gives twelve choices: 9, 12, 15 and so on. Texts and values
    // are added in the same pass because the combo pairs them by position.
    for (int i = 9; i <= 42; i += 3) {
        limitek << QString::number(i);
        limitErtekek << i;
    }
    platform::ui::bindValueCombo(limit, &q, QStringLiteral("tetel_megjelenesi_limit"), limitek, limitErtekek);
    limitSor->addWidget(limit);
    limitSor->addWidget(new QLabel(QStringLiteral("db"), mukodes->parentWidget()));
    limitSor->addStretch(1);
    mukodes->addRow(QStringLiteral("Tételek egy lapon:"), limitSor);
    sorok(mukodes, {{QStringLiteral("Webbolt domain:"), "webbolt_domain"}});
    valaszto(mukodes, QStringLiteral("Be nem lépett:"), "be_nem_lepett_partner", "SpeedButton_be_nem_lepett",
             Edit_be_nem_lepett, [this] { partnerValaszt(); });
    auto* csoport = new QComboBox(mukodes->parentWidget());
    csoport->setObjectName(QStringLiteral("DBComboBox_csoportositas"));
    // The values given start at 1, so the first entry stands for 1 and not for its list position
    // 0.
    platform::ui::bindValueCombo(csoport, &q, QStringLiteral("csoportositasban_alk_fajta_sorszama"),
                                 {QStringLiteral("fajta 1"), QStringLiteral("fajta 2"), QStringLiteral("fajta 3")}, {1, 2, 3});
    mukodes->addRow(QStringLiteral("Csoportosítás alapja:"), csoport);
    valaszto(mukodes, QStringLiteral("Kiinduló p.csoport:"), "partner_csoport_str", "SpeedButton_partner_csoport",
             Edit_partner_csoport, [this] { csoportValaszt(); });
    valaszto(mukodes, QStringLiteral("Kiinduló fizetésmód:"), "fizetesmod_str", "SpeedButton_fizetesmod", Edit_fizetesmod,
             [this] { fizetesmodValaszt(); });
    sorok(mukodes, {{QStringLiteral("Fizetési határidő:"), "uj_partner_alapertelmezett_fizetesi_hat_ido"}});
    // The box is bound to the calculated name, while the picker gets the field that stores the
    // code. Both warehouse rows share raktarValaszt, and this field name decides which code is
    // written.
    valaszto(mukodes, QStringLiteral("Készlet forrás raktára:"), "keszlet_forras_raktar_str", "SpeedButton_keszlet_forras_raktar",
             Edit_keszlet_forras_raktar, [this] { raktarValaszt("webbolt_keszlet_forras_raktar"); });
    Edit_keszlet_forras_raktar->setToolTip(
        QStringLiteral("Lehet üres is, ilyenkor minden készlet felkínálásra került.\r\nTörlés a delete billentyűvel."));
    valaszto(mukodes, QStringLiteral("Kiszállítás raktára:"), "webbolt_kiszallitas_raktar_str", "SpeedButton_kiszallitas_raktar",
             Edit_kiszallitas_raktar, [this] { raktarValaszt("webbolt_kiszallitas_raktar"); });
    sorok(mukodes, {{QStringLiteral("Jell. telj. határidő:"), "webbolt_jell_teljesites_napban"},
                    {QStringLiteral("Jell. szállítási hat.idő:"), "webbolt_jell_szallitas_napban"}});
    auto* meret = new QHBoxLayout;
    meret->addWidget(mezo(mukodes->parentWidget(), "belyegkep_meret_vizszintes"));
    meret->addWidget(new QLabel(QStringLiteral("x"), mukodes->parentWidget()));
    meret->addWidget(mezo(mukodes->parentWidget(), "belyegkep_meret_fuggoleges"));
    mukodes->addRow(QStringLiteral("Bélyegkép méret:"), meret);
    analyses::ablakAkcio(this, BelyegkepUjrageneralas, "BelyegkepUjrageneralas", QStringLiteral("Bélyegképek újragenerálása"),
                         [this] {
                             // The rebuild gets its progress display as three callbacks, so the
                             // window handling stays in this form.
                             Haladas h;
                             h.start = [](const QString& felirat, int max) {
                                 TProgress_Form& p = Progress_Form();
                                 // Heading and maximum are set before show(), so the shared
                                 // progress window does not appear with the values of an earlier
                                 // run.
                                 p.SetHeading(felirat);
                                 p.DuckInit(max);
                                 p.show();
                             };
                             h.step = [](int pos) {
                                 Progress_Form().DuckRepaint(pos);
                                 // The rebuild runs inside the action's handler; without this
                                 // call, waiting paint events would stay queued until it ended and
                                 // the progress window would look frozen.
                                 QCoreApplication::processEvents();
                             };
                             h.finish = [] { Progress_Form().hide(); };
                             m_beallitas->BelyegkepUjrageneralas(h);
                         });
    auto* ujra = new QPushButton(BelyegkepUjrageneralas->text(), mukodes->parentWidget());
    ujra->setObjectName(QStringLiteral("Button_BelyegkepUjrageneralas"));
    // The button only triggers the action, so the rebuild has one handler however it is started.
    connect(ujra, &QPushButton::clicked, BelyegkepUjrageneralas, &QAction::trigger);
    mukodes->addRow(QString(), ujra);

    auto* beepulo = new QWidget(PageControl1);
    PageControl1->addTab(beepulo, QStringLiteral("Beépülő szövegek"));
    auto* beepuloSor = new QVBoxLayout(beepulo);
    auto* leiras = new QPlainTextEdit(beepulo);
    leiras->setObjectName(QStringLiteral("DBMemo_termek_leiras"));
    platform::ui::bindMemo(leiras, &q, QStringLiteral("termek_leiras"));
    beepuloSor->addWidget(leiras);

    auto* regi = new QWidget(PageControl1);
    PageControl1->addTab(regi, QStringLiteral("Régi ODT beépülő szövegek"));
    auto* regiSor = new QVBoxLayout(regi);
    auto* jogi = new QGroupBox(QStringLiteral("Jogi szövegek"), regi);
    auto* jogiSor = new QVBoxLayout(jogi);
    for (int i = 0; i < 3; ++i) {
        Button_jogi[size_t(i)] = new QPushButton(QString::fromUtf8(kJogiCimek[i]), jogi);
        Button_jogi[size_t(i)]->setObjectName(QStringLiteral("Button_") + QLatin1String(kJogiMezok[i]));
        jogiSor->addWidget(Button_jogi[size_t(i)]);
        // i is captured by value: the loop variable is gone by the time a click arrives.
        connect(Button_jogi[size_t(i)], &QPushButton::clicked, this, platform::ui::guarded([this, i] {
                    lapSzerkesztes(Button_jogi[size_t(i)], QLatin1String(kJogiMezok[i]));
                }));
    }
    regiSor->addWidget(jogi);
    auto* egyeb = new QGroupBox(QStringLiteral("Egyéb szövegek"), regi);
    auto* egyebSor = new QVBoxLayout(egyeb);
    for (int i = 0; i < 9; ++i) {
        // Created without a caption. FormShow sets it from the row, and while it is empty
        // lapSzerkesztes does nothing.
        Button_html[size_t(i)] = new QPushButton(egyeb);
        Button_html[size_t(i)]->setObjectName(QStringLiteral("Button_html_lap%1").arg(i + 1));
        egyebSor->addWidget(Button_html[size_t(i)]);
        connect(Button_html[size_t(i)], &QPushButton::clicked, this, platform::ui::guarded([this, i] {
                    // The fields count from 1 and the array from 0: button 0 edits html_lap1,
                    // button 8 edits html_lap9.
                    lapSzerkesztes(Button_html[size_t(i)], QStringLiteral("html_lap%1").arg(i + 1));
                }));
    }
    regiSor->addWidget(egyeb);
    regiSor->addStretch(1);

    analyses::ablakAkcio(this, Mentes, "Mentes", QStringLiteral("Változások mentése"), [this] { m_beallitas->rogzit(); });
    analyses::ablakAkcio(this, Visszavonas, "Visszavonas", QStringLiteral("Visszavonás"), [this] {
        // cancel() is called only while there is an edit or insert to drop; in any other state the
        // action has no effect.
        if (query().state() == DatasetState::Edit || query().state() == DatasetState::Insert) query().cancel();
    });
    analyses::segitsegKilepes(this, Segitseg, Kilepes, 139);
    analyses::addGombsor(this, root, {Mentes, Visszavonas, Segitseg, Kilepes}, Visszavonas);
    // Both actions exist by now, so this call gives them their first enabled state.
    allapot();
    resize(640, 560);
    FormCreate();
}

T_59_webaruhaz_beallitasForm::~T_59_webaruhaz_beallitasForm() = default;

// The search covers children at every depth, so an edit on any tab is found. A field without an
// edit gives nullptr, which the caller has to expect.
QLineEdit* T_59_webaruhaz_beallitasForm::edit(const char* field) const { return findChild<QLineEdit*>(nevOsztaly(field)); }

// Turns the codes of the row into the names shown in the picker boxes. It runs as the query's
// onCalcFields handler and writes only the calculated fields, leaving the stored ones alone.
void T_59_webaruhaz_beallitasForm::calcFields(platform::db::Dataset& ds)
{
    const auto kod = [&ds](const char* m) { return int(ds.fieldByName(QLatin1String(m)).asInteger()); };
    const auto set = [&ds](const char* m, const QString& v) { ds.fieldByName(QLatin1String(m)).setAsString(v); };
    auto lookups = lookupsOf(m_dm);
    TPartnerCsoportInfo cs;
    // The group and the payment method are looked up even when their code is 0; only the
    // warehouses and the partner test for 0 first.
    lookups.GetPartnerCsoportInfo(kod("uj_partner_alapertemezett_partner_csoport_kod"), cs);
    set("partner_csoport_str", cs.nev);
    TFizmodInfo fm;
    lookups.GetFizmodInfo(kod("uj_partner_alapertelmezett_fizetesmod"), QString(), fm);
    set("fizetesmod_str", fm.nev);
    const auto raktar = [&lookups](int k) {
        // Code 0 means that no warehouse is set and gives an empty name without a lookup.
        if (k == 0) return QString();
        TRaktarInfo r;
        lookups.GetRaktarInfo(k, r);
        return r.nev;
    };
    set("keszlet_forras_raktar_str", raktar(kod("webbolt_keszlet_forras_raktar")));
    set("webbolt_kiszallitas_raktar_str", raktar(kod("webbolt_kiszallitas_raktar")));
    // Stays empty when the code is 0. The field is set in either case, so a name from before the
    // code was cleared does not remain.
    QString partner;
    if (const int p = kod("be_nem_lepett_partner_kodja"); p != 0) {
        TPartnerInfo pi;
        lookups.GetPartnerInfo(p, 0, 0, pi);
        partner = pi.nev;
    }
    set("be_nem_lepett_partner", partner);
}

// Both actions are switched off first, so nothing can be saved or undone while the rows are being
// opened; allapot() then sets them by the real state.
void T_59_webaruhaz_beallitasForm::FormShow()
{
    Mentes->setEnabled(false);
    Visszavonas->setEnabled(false);
    m_beallitas->open();
    // Closing and reopening reads the owner's row anew. Without an owner query the step is left
    // out.
    if (TZQuery* t = ownerRowOf(m_dm)) {
        t->close();
        t->open();
    }
    TZQuery& q = query();
    for (int i = 0; i < 9; ++i) {
        // findField gives null for a field the query lacks; the caption is then empty, which also
        // makes the button inactive in lapSzerkesztes.
        platform::db::Field* f = q.findField(QStringLiteral("html_lap_neve%1").arg(i + 1));
        Button_html[size_t(i)]->setText(f ? f->asString() : QString());
    }
    allapot();
    // A window closed before the half second leaves the row alone.
    QTimer::singleShot(500, this, platform::ui::guarded([this] {
        if (isVisible()) Timer1Timer();
    }));
}

void T_59_webaruhaz_beallitasForm::Timer1Timer()
{
    m_beallitas->tulajdonosKitoltes();
    // Filling in the owner's data may have started an edit, so the actions are set again
    // afterwards.
    allapot();
}

void T_59_webaruhaz_beallitasForm::FormClose()
{
    // Only an open owner query is refreshed; a missing or closed one is left as it is.
    if (TZQuery* t = ownerRowOf(m_dm); t && t->isActive()) t->refresh();
}

// Edit and Insert both count as unsaved work. Called by the query's signal and also directly after
// steps that may have changed the row.
void T_59_webaruhaz_beallitasForm::allapot()
{
    const DatasetState s = query().state();
    const bool szerkeszt = s == DatasetState::Edit || s == DatasetState::Insert;
    if (Mentes) Mentes->setEnabled(szerkeszt);
    if (Visszavonas) Visszavonas->setEnabled(szerkeszt);
}

// Every picker of this form, and the Delete key, writes its code through here, so starting the
// edit, refreshing the names and setting the actions happen in one place.
void T_59_webaruhaz_beallitasForm::kodBeir(const char* field, int kod)
{
    TZQuery& q = query();
    // A row already in edit or insert is not put into edit again and keeps the changes made so
    // far; otherwise the edit has to begin before the field is written.
    if (q.state() != DatasetState::Edit && q.state() != DatasetState::Insert) q.edit();
    q.fieldByName(QLatin1String(field)).setAsInteger(kod);
    // The names are calculated: their boxes are told of the new code.
    for (platform::ui::FieldBinder* b : m_nevek)
        if (b) b->refresh();
    allapot();
}

// field names the stored code, not the calculated name. The present code goes into the request,
// and closing the picker without a choice leaves the row and its state unchanged.
void T_59_webaruhaz_beallitasForm::raktarValaszt(const char* field)
{
    pick::PickRequest r;
    r.KeresettKod = int(query().fieldByName(QLatin1String(field)).asInteger());
    const pick::PickResult e = pick::RaktarPicker::pick(r);
    if (e.picked()) kodBeir(field, e.KivalasztottKod.toInt());
}

void T_59_webaruhaz_beallitasForm::fizetesmodValaszt()
{
    pick::PickRequest r;
    r.KeresettKod = int(query().fieldByName(QStringLiteral("uj_partner_alapertelmezett_fizetesmod")).asInteger());
    const pick::PickResult e = pick::FizetesmodPicker::pick(r);
    if (e.picked()) kodBeir("uj_partner_alapertelmezett_fizetesmod", e.KivalasztottKod.toInt());
}

void T_59_webaruhaz_beallitasForm::csoportValaszt()
{
    pick::PickRequest r;
    // This name is spelt alapertemezett, unlike the payment field's alapertelmezett. calcFields
    // reads it in the same spelling, and all uses have to match to the letter.
    r.KeresettKod = int(query().fieldByName(QStringLiteral("uj_partner_alapertemezett_partner_csoport_kod")).asInteger());
    const pick::PickResult e = pick::PartnerCsoportPicker::pick(r);
    if (e.picked()) kodBeir("uj_partner_alapertemezett_partner_csoport_kod", e.KivalasztottKod.toInt());
}

// Works like the other pickers but through a request type of its own: the present code goes in as
// KezdoKod, and the two list filters are preset by index.
void T_59_webaruhaz_beallitasForm::partnerValaszt()
{
    pick::PartnerPickRequest r;
    r.KezdoKod = int(query().fieldByName(QStringLiteral("be_nem_lepett_partner_kodja")).asInteger());
    r.partnerTipusIndex = 0; // "Vevő"
    r.hasznalatbanIndex = 0; // "Aktív"
    const pick::PartnerPickResult e = pick::PartnerPick::pick(r);
    if (e.picked()) kodBeir("be_nem_lepett_partner_kodja", e.KivalasztottKod.toInt());
}

void T_59_webaruhaz_beallitasForm::lapSzerkesztes(QPushButton* gomb, const QString& field)
{
    // The caption is also used for the document's title, so a page without a name is not opened.
    if (gomb->text().isEmpty()) return;
    platform::db::Field& f = query().fieldByName(field);
    IniFunct::EditBlobInOpenOffice(gomb->text() + QStringLiteral(" nyomtatvány"), f, true, true);
    // The row's state may have changed while the text was edited, so the actions are checked
    // again.
    allapot();
}

// F2 opens the picker in both warehouse boxes. A handled key returns true and goes no further;
// everything else reaches the base class.
bool T_59_webaruhaz_beallitasForm::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        if (watched == Edit_keszlet_forras_raktar || watched == Edit_kiszallitas_raktar) {
            // Both names are string literals, which live as long as the program, so the lambda can
            // keep the bare pointer.
            const char* field = watched == Edit_keszlet_forras_raktar ? "webbolt_keszlet_forras_raktar" : "webbolt_kiszallitas_raktar";
            if (key == Qt::Key_F2) {
                platform::ui::runAction([this, field] { raktarValaszt(field); });
                return true;
            }
            // Only the source warehouse may be emptied, as its tooltip tells the user: code 0 is
            // written and calcFields then gives an empty name. In the delivery box Delete falls
            // through to the base class.
            if (key == Qt::Key_Delete && watched == Edit_keszlet_forras_raktar) {
                platform::ui::runAction([this] { kodBeir("webbolt_keszlet_forras_raktar", 0); });
                return true;
            }
        }
    }
    return LumaroForm::eventFilter(watched, event);
}

} // namespace custom
