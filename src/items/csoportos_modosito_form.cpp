/*
 * Rewrites one property of many items at once: the on-sale flag, the classification code or the
 * typical supplier. The base window holds the filters, the preview and the run, while a derived
 * window puts its new-value controls into ujErtekPanel() and hands their content over in
 * ujErtekbol(). Preview and run both start with vezerlokbol(), which copies the controls into
 * m_svc, so the same settings give the same filters in both. The free functions build, reset and
 * read the filter controls through a TetelSzuroVezerlok, with the chosen codes kept in the
 * caller's variables.
 */
#include "items/csoportos_modosito_form.h"

#include <QtCore/QCoreApplication>
#include <QtGui/QAction>
#include <QtGui/QKeyEvent>
#include <QtWidgets/QButtonGroup>
#include <QtWidgets/QCheckBox>
#include <QtWidgets/QFormLayout>
#include <QtWidgets/QGridLayout>
#include <QtWidgets/QGroupBox>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QRadioButton>
#include <QtWidgets/QScrollArea>
#include <QtWidgets/QToolButton>
#include <QtWidgets/QVBoxLayout>

#include "data/dm_connection.h"
#include "data/dm_lookups.h"
#include "data/info_lookups.h"
#include "data/ini_funct_env.h"
#include "data/ini_funct_settings.h"
#include "data/pick_contract.h"
#include "data/windows/action_button.h"
#include "data/windows/progress_form.h"
#include "data/windows/wait_cursor.h"
#include "items/fajta_szuro_panel.h"
#include "items/rules/item_reads.h"
#include "items/rules/tetel_torzs.h"
#include "items/szurt_lista.h"
#include "items/tetel_lista_nyomtatas.h"
#include "platform/report/report.h"
#include "platform/ui/action_boundary.h"
#include "platform/ui/dialog_service.h"
#include "platform/widgets/radio_group.h"

namespace items {

using platform::ui::guarded;

namespace {

const QString kUresFajta = QStringLiteral("< üres >");

// A run's question before it starts and the progress window's heading.
struct FolyamatSzovegek {
    QString kerdes;
    QString fejlec;
};

FolyamatSzovegek folyamatSzovegek(CsoportosValtozat v)
{
    // There is no default label, so a compiler can warn about a variant without a case. The
    // supplier texts stand after the switch, which also gives a value outside the enum something
    // to return.
    switch (v) {
    case CsoportosValtozat::Akcios:
        return {QStringLiteral("Megkezdődhet az akciós jelölés átírási folyamat?"),
                QStringLiteral("Kis türelmet...\rAz akciós jelölés átírás folyamatban.")};
    case CsoportosValtozat::Besorolas:
        return {QStringLiteral("Megkezdődhet a tétel besorolás átírási folyamat?"),
                QStringLiteral("Kis türelmet...\rA tétel besorolás átírás folyamatban.")};
    case CsoportosValtozat::Beszallito:
        break;
    }
    return {QStringLiteral("Megkezdődhet a jellemző beszállító átírási folyamat?"),
            QStringLiteral("Kis türelmet...\rA jellemző beszállító átírás folyamatban.")};
}

} // namespace

// A titled group of exclusive choices, the first one chosen.
QButtonGroup* valasztok(QWidget* host, QLayout* into, const QString& cim, const QString& nev,
                        const QStringList& elemek, int oszlopok)
{
    // Users of the group count on ids that follow elemek from 0: tetelSzurokAlap() selects
    // button(0), and Elonezet_() uses the checked id of the sort group as a list index.
    return platform::ui::titledRadioGroup(host, into, cim, nev, elemek, oszlopok);
}

// The partner window in pick mode: every kind, the active ones; 0 when
// nothing was chosen.
int partnerValasztas(int kod)
{
    pick::PickRequest req;
    req.KeresettKod = kod;
    req.presets.insert(QStringLiteral("partner_tipus"), -1);
    req.presets.insert(QStringLiteral("hasznalatban"), 0);
    const pick::PickResult r = pick::PartnerPicker::pick(req);
    // A closed window and a code that isn't a number both give 0, which the callers take as a sign
    // to keep the partner they had.
    return r.picked() ? r.KivalasztottKod.toInt() : 0;
}

// Adds a row with a text field and a "..." button and returns the field. The button goes out
// through gombKi, which must not be null; the caller connects it.
QLineEdit* valasztoSor(QWidget* host, QFormLayout* form, const QString& cim, const char* nev, QObject* figyelo,
                       QToolButton** gombKi)
{
    auto* w = new QWidget(host);
    auto* l = new QHBoxLayout(w);
    l->setContentsMargins(0, 0, 0, 0);
    auto* e = new QLineEdit(w);
    e->setObjectName(QLatin1String(nev));
    // The text is only the name belonging to a code kept elsewhere, so typing is barred and the
    // two change together.
    e->setReadOnly(true);
    // F2 and Delete in the field are handled by the window's eventFilter(), which sees them only
    // through this filter.
    e->installEventFilter(figyelo);
    auto* gomb = new QToolButton(w);
    // The button's name is derived from the field's: "Edit_beszallito" gets
    // "Edit_beszallito_gomb".
    gomb->setObjectName(QLatin1String(nev) + QStringLiteral("_gomb"));
    gomb->setText(QStringLiteral("..."));
    l->addWidget(e, 1);
    l->addWidget(gomb);
    form->addRow(cim, w);
    *gombKi = gomb;
    return e;
}

// Builds the filter controls and returns pointers to them. The supplier and category buttons come
// back unconnected, because the reaction to them belongs to the window.
TetelSzuroVezerlok tetelSzuroVezerlok(QWidget* host, QVBoxLayout* col, QObject* figyelo, const TetelSzuroNevek& n)
{
    TetelSzuroVezerlok v;
    // Only the first 11 type names are offered, with ids 0 to 10. As they are the front of the
    // list, such an id also fits the full list that the preview and the run give to the service.
    v.teteltipus = valasztok(host, col, QStringLiteral(" Tétel típus "), QStringLiteral("RadioGroup_teteltipus"),
                             TetelListaTipusNevek().mid(0, 11), 2);
    v.akcios = valasztok(host, col, QStringLiteral(" Akciós tétel "), QStringLiteral("RadioGroup_akcios"),
                         TetelListaAkciosNevek(), 1);
    v.engkot = valasztok(host, col, QStringLiteral(" Engedély köteles "), QStringLiteral("RadioGroup_engkot"),
                         TetelListaEngKotNevek(), 1);
    v.sorrend = valasztok(host, col, QStringLiteral(" Lista sorrend "), QStringLiteral("RadioGroup_sorrend"),
                          tetelSorrendNevek({n.sor2Cim, n.sor3Cim, n.sor4Cim}), 2);

    auto* form = new QFormLayout;
    col->addLayout(form);
    v.beszallito = valasztoSor(host, form, QStringLiteral(" Jellemző beszállító "), n.beszallito, figyelo, &v.beszallitoGomb);
    v.beszallitoAktiv = new QCheckBox(QStringLiteral("aktív"), host);
    v.beszallitoAktiv->setObjectName(QLatin1String(n.beszallitoAktiv));
    form->addRow(QString(), v.beszallitoAktiv);
    // The four text filters are created together or not at all, which lets tetelSzurokOlvas()
    // decide by v.nev alone whether to read them.
    if (n.nevSzurok) {
        const auto szoveg = [&](QLineEdit*& e, const char* nev, const QString& cim) {
            e = new QLineEdit(host);
            e->setObjectName(QLatin1String(nev));
            form->addRow(cim, e);
        };
        szoveg(v.nev, "Edit_nev", QStringLiteral("Név:"));
        szoveg(v.sor2, "Edit_sor2", n.sor2Cim + n.cimVeg);
        szoveg(v.sor3, "Edit_sor3", n.sor3Cim + n.cimVeg);
        szoveg(v.sor4, "Edit_sor4", n.sor4Cim + n.cimVeg);
    }
    v.fajta = addFajtaSzuroPanel(host, col, figyelo);
    return v;
}

void tetelFajtaNevek(const TetelSzuroVezerlok& v, const std::array<int, 6>& kodok, const FajtaNevOlvaso& nev)
{
    // The names come through the function passed in, so the panel needs no access to the data
    // module; codes and fields are matched by position.
    for (int i = 0; i < 6; ++i) v.fajta.Edit_Fajta[size_t(i)]->setText(nev(kodok[size_t(i)]));
}

void tetelFajtaValasztas(const TetelSzuroVezerlok& v, std::array<int, 6>& kodok, const FajtaNevOlvaso& nev)
{
    // The picker changes kodok in place, so the names have to be read after it; in the other order
    // the fields would still show the former categories.
    fajtaKodValasztas(kodok);
    tetelFajtaNevek(v, kodok, nev);
    v.fajta.CheckBox_fajta->setChecked(true);
}

// Puts the supplier, category and choice filters back to their starting state. The codes live in
// the caller's variables, so they are reset along with the controls that show them; otherwise a
// cleared field would still carry the old code.
void tetelSzurokAlap(const TetelSzuroVezerlok& v, int& beszallitoKod, std::array<int, 6>& fajtaKod, const FajtaNevOlvaso& nev)
{
    beszallitoKod = 0;
    fajtaKod = IniFunct::MainTable.UresFajtaKod;
    tetelFajtaNevek(v, fajtaKod, nev);
    v.beszallitoAktiv->setChecked(false);
    v.beszallito->clear();
    v.fajta.CheckBox_fajta->setChecked(false);
    // Every group needs a button with id 0, since the result of button(0) is used without a test.
    for (QButtonGroup* g : {v.teteltipus, v.akcios, v.engkot, v.sorrend}) g->button(0)->setChecked(true);
}

QStringList tetelSorrendNevek(const QStringList& sorCimek)
{
    // value() gives an empty string for a missing caption, so the list has four entries in any
    // case: {"A", "B"} becomes {"Megnevezés", "A", "B", ""}.
    return {QStringLiteral("Megnevezés"), sorCimek.value(0), sorCimek.value(1), sorCimek.value(2)};
}

// Takes a copy of the filters, so what the user changes afterwards has no effect on a list or run
// already started. Codes come from the caller and names from the fields, as the controls
// themselves hold no codes.
CsoportosSzurok tetelSzurokOlvas(const TetelSzuroVezerlok& v, const std::array<int, 6>& fajtaKod, int beszallitoKod,
                                 const QStringList& sorCimek)
{
    CsoportosSzurok sz;
    sz.tipus = v.teteltipus->checkedId();
    sz.akcios = v.akcios->checkedId();
    sz.engkot = v.engkot->checkedId();
    sz.sorrend = v.sorrend->checkedId();
    sz.fajtaSzuro = v.fajta.CheckBox_fajta->isChecked();
    for (int i = 0; i < 6; ++i) sz.fajtaNev[size_t(i)] = v.fajta.Edit_Fajta[size_t(i)]->text();
    sz.beszallitoAktiv = v.beszallitoAktiv->isChecked();
    sz.beszallitoNev = v.beszallito->text();
    // Null when the window was built without the text filters; the four texts then keep their
    // initial values.
    if (v.nev) {
        sz.nev = v.nev->text();
        sz.sor2 = v.sor2->text();
        sz.sor3 = v.sor3->text();
        sz.sor4 = v.sor4->text();
    }
    sz.fajtaKod = fajtaKod;
    sz.beszallitoKod = beszallitoKod;
    sz.sor2Cim = sorCimek.value(0);
    sz.sor3Cim = sorCimek.value(1);
    sz.sor4Cim = sorCimek.value(2);
    return sz;
}

// Opens the matching picker for F2 in the supplier field or in one of the category fields. True
// tells the caller's eventFilter() that the key is used up; false leaves the event to it.
bool tetelSzuroF2(const TetelSzuroVezerlok& v, QObject* watched, QEvent* event, const std::function<void()>& beszallito,
                  const std::function<void()>& fajta)
{
    // The type is tested first because the cast to QKeyEvent is valid only for key events, and ||
    // skips it for all others.
    if (event->type() != QEvent::KeyPress || static_cast<QKeyEvent*>(event)->key() != Qt::Key_F2) return false;
    if (watched == v.beszallito) {
        guarded(beszallito)();
        return true;
    }
    if (std::find(v.fajta.Edit_Fajta.begin(), v.fajta.Edit_Fajta.end(), watched) != v.fajta.Edit_Fajta.end()) {
        guarded(fajta)();
        return true;
    }
    return false;
}

std::unique_ptr<SzurtLista> tetelSzurtLista(platform::db::Connection& conn, const QString& name, const QString& cim,
                                            std::vector<SzurtListaOszlop> oszlopok, const QStringList& sorCimek)
{
    SzurtListaProfil p;
    p.formName = name;
    p.queryName = QStringLiteral("TetelZQuery");
    p.title = cim;
    // The query has a single variable line, number 0, which tetelListaElonezet() fills with the
    // whole statement.
    p.sorokSzama = 1;
    p.fej = {QString()};
    p.oszlopok = std::move(oszlopok);
    // The three name lines follow the caller's own columns under the numbers 6, 7 and 8, so a
    // caller has to number its columns differently; the window below uses 1 to 3.
    p.oszlopok.push_back({6, sorCimek.value(0), QStringLiteral("sor2"), {}});
    p.oszlopok.push_back({7, sorCimek.value(1), QStringLiteral("sor3"), {}});
    p.oszlopok.push_back({8, sorCimek.value(2), QStringLiteral("sor4"), {}});
    return std::make_unique<SzurtLista>(p, &conn);
}

// Splits a window into a panel of its own at the top and a scrolling area below. sajatPanel lies
// outside the scroll area, so what a window puts there stays visible while the filters are
// scrolled.
TetelAblakVaz tetelAblakVaz(QWidget* w)
{
    TetelAblakVaz v;
    v.outer = new QVBoxLayout(w);
    v.sajatPanel = new QVBoxLayout;
    v.outer->addLayout(v.sajatPanel);
    auto* scroll = new QScrollArea(w);
    scroll->setWidgetResizable(true);
    v.host = new QWidget(scroll);
    scroll->setWidget(v.host);
    v.outer->addWidget(scroll, 1);
    v.col = new QVBoxLayout(v.host);
    return v;
}

void tetelBeszallitoValasztas(TDM& dm, const TetelSzuroVezerlok& v, int& kod)
{
    const int uj = partnerValasztas(kod);
    // Without a choice the code, the name and the tick all stay as they were. After a choice the
    // filter is ticked as well, so that it takes effect at once.
    if (uj == 0) return;
    kod = uj;
    v.beszallito->setText(partnerNev(dm, uj));
    v.beszallitoAktiv->setChecked(true);
}

// Fills the list with the statement, parameters and filter texts, opens it and prints the chosen
// report. The same list object serves repeated previews, so it is restarted first.
void tetelListaElonezet(SzurtLista& lista, const TetelElonezet& e, bool& dbCimke)
{
    dmwindows::WaitCursor wait;
    lista.ujraKezd();
    lista.setLine(0, e.sql);
    // Parameters are numbered from 1 and the list from 0: params[0] goes in as parameter 1. They
    // are bound after the statement is set and before the query is opened.
    for (int i = 0; i < e.params.size(); ++i) lista.query().setParam(i + 1, e.params[i]);
    lista.setAlcim(e.alcim);
    for (const QString& r : e.szurok) lista.addSzuro(r);
    lista.open();
    platform::report::Report& rep = lista.report();
    // dbCimke belongs to the caller and lives as long as its list. It lets the label be added at
    // the first preview only; without it each further preview would put another QRLabel_db on the
    // band.
    if (!dbCimke) {
        if (platform::report::Band* summary = rep.band(QStringLiteral("SummaryBand")))
            summary->addLabel(QStringLiteral("QRLabel_db"), QString(), QRectF(0, 0, 80, 4));
        dbCimke = true;
    }
    // The count is known only after open(), so the label is created empty and gets its text here
    // at every preview.
    rep.relabel(QStringLiteral("QRLabel_db"),
                QStringLiteral("Tételek száma: ") + QString::number(lista.query().recordCount()));
    lista.print(e.riport);
}

// Creates the five actions of a run window with their buttons and connects them to the functions
// in s. The action pointers are filled through a, so the window can enable and disable the actions
// later.
QHBoxLayout* tetelFutasSor(QWidget* host, const std::function<void(QAction*&, const char*, const QString&)>& ujAkcio,
                           const TetelFutasAkciok& a, const TetelFutasSor& s)
{
    auto* gombok = new QHBoxLayout;
    // The five calls come first, because all that follows dereferences the pointers they set.
    ujAkcio(a.nyomtatas, "Nyomtatas", QStringLiteral("Lista előnézet"));
    ujAkcio(a.inditas, "Inditas", s.inditasCim);
    ujAkcio(a.megszakitas, "Megszakitas", QStringLiteral("Megszakítás"));
    ujAkcio(a.segitseg, "Segitseg", QStringLiteral("Segítség"));
    ujAkcio(a.kilepes, "Kilepes", QStringLiteral("Kilépés"));
    a.segitseg->setShortcut(Qt::Key_F1);
    for (QAction* akcio : {a.nyomtatas, a.inditas, a.megszakitas, a.segitseg, a.kilepes}) {
        QPushButton* gomb = dmwindows::actionButton(host, akcio, akcio->objectName() + QStringLiteral("Button"));
        gomb->setEnabled(akcio->isEnabled());
        // The button follows its action, so a window has to enable or disable the action; a state
        // set on the button itself lasts only until the action next changes.
        QObject::connect(akcio, &QAction::changed, gomb, [akcio, gomb] { gomb->setEnabled(akcio->isEnabled()); });
        gombok->addWidget(gomb);
    }
    QObject::connect(a.nyomtatas, &QAction::triggered, host, guarded(s.elonezet));
    QObject::connect(a.inditas, &QAction::triggered, host, guarded(s.inditas));
    QObject::connect(a.megszakitas, &QAction::triggered, host, s.megszakitas);
    // The page number is copied because the connection outlives s, which the caller may have built
    // as a temporary.
    const int oldal = s.sugoOldal;
    QObject::connect(a.segitseg, &QAction::triggered, host, guarded([oldal] { IniFunct::ShowHelpPage(oldal); }));
    QObject::connect(a.kilepes, &QAction::triggered, host, s.kilepes);
    // Nothing is running yet. Done after the buttons are connected, so the cancel button is greyed
    // together with its action.
    a.megszakitas->setEnabled(false);
    return gombok;
}

TCsoportosModositoForm::TCsoportosModositoForm(TDM& dm, CsoportosValtozat valtozat, const QString& name,
                                               const QString& inditasCim, int sugoOldal, QWidget* parent)
    : LumaroForm(dm, parent)
    , m_dm(dm)
    , m_svc(dm, valtozat)
{
    setObjectName(name);
    setWindowTitle(m_svc.cim());
    // The captions of the three extra name lines come from the settings. They are read before
    // anything else is built, because the list columns, the sort choices and the filter labels all
    // use them.
    TetelBeallitasok b = loadTetelBeallitasok(m_dm);
    m_sor2Cim = b.tetelNevsor2;
    m_sor3Cim = b.tetelNevsor3;
    m_sor4Cim = b.tetelNevsor4;

    m_lista = tetelSzurtLista(mainConnectionOf(m_dm), name, m_svc.cim(),
                              {{1, QStringLiteral("Név"), QStringLiteral("lang_0000040e"), {}},
                               {2, m_svc.ertekFejlec(), m_svc.ertekOszlop(), {}},
                               {3, m_svc.ujErtekFejlec(), m_svc.ujErtekOszlop(), {}}},
                              {m_sor2Cim, m_sor3Cim, m_sor4Cim});

    const TetelAblakVaz vaz = tetelAblakVaz(this);
    auto* outer = vaz.outer;
    m_ujPanel = vaz.sajatPanel;
    QWidget* host = vaz.host;
    QVBoxLayout* col = vaz.col;

    Szurok = tetelSzuroVezerlok(host, col, this,
                                {"Edit_beszallito", "CheckBox_beszallito", m_sor2Cim, m_sor3Cim, m_sor4Cim, QString(), true});
    CheckBox_beszallito = Szurok.beszallitoAktiv;
    connect(Szurok.beszallitoGomb, &QToolButton::clicked, this, guarded([this] { BeszallitoSzuroValasztas(); }));
    connect(Szurok.fajta.Button_fajta, &QToolButton::clicked, this, guarded([this] { FajtaValasztas(); }));

    // The window's own members go in by reference, so Nyomtatas, Inditas and the others are set by
    // this call.
    outer->addLayout(tetelFutasSor(
        this, [this](QAction*& a, const char* n, const QString& c) { addWindowAction(a, n, c); },
        {Nyomtatas, Inditas, Megszakitas, Segitseg, Kilepes},
        {inditasCim, sugoOldal, [this] { Elonezet_(); }, [this] { Inditas_(); }, [this] { Megszakitas_(); },
         [this] { reject(); }}));

    // Widgets that are locked during a run. A button group is no widget, so the parent of its
    // first button stands in for it; disabling a parent disables its children too.
    m_zarolt = {Szurok.teteltipus->buttons().first()->parentWidget(), Szurok.akcios->buttons().first()->parentWidget(),
                Szurok.sorrend->buttons().first()->parentWidget(), Szurok.beszallitoGomb, Szurok.beszallitoAktiv};
    setFixedSize(513, 496);
}

TCsoportosModositoForm::~TCsoportosModositoForm() = default;

void TCsoportosModositoForm::FormShow()
{
    Megszakitas->setEnabled(false);
    // The category names may have changed since the last showing.
    CloseLookup(m_dm, QStringLiteral("tetel_fajtak"));
    // The codes and the fields showing them are reset at every showing, and the names are looked
    // up after the lookup table was closed above.
    tetelSzurokAlap(Szurok, BeszallitoSzuroKod, FajtaSzuroKod, [this](int k) { return lookupsOf(m_dm).GetFajtaNev(k); });
}

// Copies the controls into the service and has to run before anything that builds a statement from
// m_svc. The filters are read first because ujErtekbol() may add to them, as the classification
// window does with csakUres.
void TCsoportosModositoForm::vezerlokbol()
{
    CsoportosSzurok sz = tetelSzurokOlvas(Szurok, FajtaSzuroKod, BeszallitoSzuroKod, {m_sor2Cim, m_sor3Cim, m_sor4Cim});
    CsoportosUjErtek uj;
    ujErtekbol(uj, sz);
    m_svc.szurok = sz;
    m_svc.uj = uj;
}

void TCsoportosModositoForm::Elonezet_()
{
    vezerlokbol();
    TetelElonezet e;
    // listaSql() returns the statement and fills e.params in the same call, so the two belong
    // together.
    e.sql = m_svc.listaSql(e.params);
    // The checked id selects the caption of the sort order: 0 gives "Megnevezés" and 2 gives
    // m_sor3Cim. If nothing is checked the id is -1, and value() gives an empty text.
    e.alcim = m_svc.alcim(tetelSorrendNevek({m_sor2Cim, m_sor3Cim, m_sor4Cim}).value(m_svc.szurok.sorrend));
    e.szurok = m_svc.szuroReszek(TetelListaTipusNevek(), TetelListaAkciosNevek(), TetelListaEngKotNevek());
    e.riport = 51;
    tetelListaElonezet(*m_lista, e, m_dbCimke);
}

void TCsoportosModositoForm::Megszakitas_() { Leallitas = true; }

// Undoes the locking of Inditas_(). It runs on each way out of it, also when the question was
// declined and the progress window had never been shown; hiding it then has no effect.
void TCsoportosModositoForm::befejez()
{
    for (QWidget* w : m_zarolt) w->setEnabled(true);
    for (QWidget* w : zarolandok()) w->setEnabled(true);
    Progress_Form().hide();
    Megszakitas->setEnabled(false);
}

// Locks the filters, asks, checks the right and runs the change with a progress window. The values
// are taken over before the question, so the run uses the settings the user saw when starting it.
void TCsoportosModositoForm::Inditas_()
{
    vezerlokbol();
    for (QWidget* w : m_zarolt) w->setEnabled(false);
    for (QWidget* w : zarolandok()) w->setEnabled(false);
    Megszakitas->setEnabled(true);
    // From here on befejez() runs at every return and on an exception, so no early exit leaves the
    // window locked.
    struct Vege {
        TCsoportosModositoForm* f;
        ~Vege() { f->befejez(); }
    } vege{this};
    const FolyamatSzovegek szovegek = folyamatSzovegek(m_svc.valtozat());
    if (!platform::ui::confirm(szovegek.kerdes, QStringLiteral("Script Error"))) return;
    if (!m_svc.vanJog()) {
        platform::ui::showMessage(QStringLiteral("Nincs jogosultsága ehhez a művelethez!"));
        return;
    }
    // Cleared just before the run, or a cancel from an earlier one would stop it at the first
    // step.
    Leallitas = false;
    TProgress_Form& pf = Progress_Form();
    pf.SetHeading(szovegek.fejlec);
    pf.DuckInit(0);
    pf.show();
    const auto eredmeny = m_svc.futtat(
        [this, &pf](int pos, int db) {
            // The total is known only inside the run, so the first call replaces the 0 given
            // above: with 250 items, position 1 sets the range to 250 and then draws step 1.
            if (pos == 1) pf.DuckInit(db);
            pf.DuckRepaint(pos);
            // Lets the window repaint and a click on Megszakitas arrive. The callback then returns
            // false, which asks the service to stop.
            QCoreApplication::processEvents();
            return !Leallitas;
        },
        m_svc.szuroSor(TetelListaTipusNevek(), TetelListaAkciosNevek(), TetelListaEngKotNevek()));
    // Hidden before the messages so that the progress window can't stand in front of them.
    pf.hide();
    if (eredmeny.eredmeny == TetelCsoportosModositas::Eredmeny::Hiba) platform::ui::showError(eredmeny.hiba);
    // The right was asked for before the run, but the run can report its absence as well, so the
    // answer is given here too.
    if (eredmeny.eredmeny == TetelCsoportosModositas::Eredmeny::NincsJog)
        platform::ui::showMessage(QStringLiteral("Nincs jogosultsága ehhez a művelethez!"));
}

void TCsoportosModositoForm::BeszallitoSzuroValasztas()
{
    tetelBeszallitoValasztas(m_dm, Szurok, BeszallitoSzuroKod);
}

void TCsoportosModositoForm::FajtaValasztas()
{
    // Checked also when the category window was closed without a pick.
    tetelFajtaValasztas(Szurok, FajtaSzuroKod, [this](int k) { return lookupsOf(m_dm).GetFajtaNev(k); });
}

bool TCsoportosModositoForm::eventFilter(QObject* watched, QEvent* event)
{
    // A handled F2 stops here; the rest, Delete included, goes on to the base class.
    if (tetelSzuroF2(Szurok, watched, event, [this] { BeszallitoSzuroValasztas(); }, [this] { FajtaValasztas(); }))
        return true;
    return LumaroForm::eventFilter(watched, event);
}

// ---- On-sale flag ------------------------------------------------------------------

Takcio_jel_feltoltoForm::Takcio_jel_feltoltoForm(TDM& dm, QWidget* parent)
    : TCsoportosModositoForm(dm, CsoportosValtozat::Akcios, QStringLiteral("akcio_jel_feltoltoForm"),
                             QStringLiteral("Akciós jelölés átírás indítása"), 387, parent)
{
    auto* sor = new QHBoxLayout;
    sor->addWidget(new QLabel(QStringLiteral("Akciós mező új értéke:"), this));
    CheckBox_akcios = new QCheckBox(QStringLiteral("Akciós árú tétel"), this);
    CheckBox_akcios->setObjectName(QStringLiteral("CheckBox_akcios"));
    CheckBox_akcios->setChecked(true);
    sor->addWidget(CheckBox_akcios);
    ujErtekPanel()->addLayout(sor);
    // Called by the derived constructor and not by the base one, which runs before this window's
    // own check box exists.
    FormCreate();
}

void Takcio_jel_feltoltoForm::ujErtekbol(CsoportosUjErtek& uj, CsoportosSzurok&) const
{
    // An unticked box is a value too: the run then writes the flag as false.
    uj.akcios = CheckBox_akcios->isChecked();
}

// ---- Classification code -------------------------------------------------------------

Tvtsz_feltoltoForm::Tvtsz_feltoltoForm(TDM& dm, QWidget* parent)
    : TCsoportosModositoForm(dm, CsoportosValtozat::Besorolas, QStringLiteral("vtsz_feltoltoForm"),
                             QStringLiteral("Tétel besorolás átírás indítása"), 387, parent)
{
    auto* sor = new QHBoxLayout;
    sor->addWidget(new QLabel(QStringLiteral("Beállításra kerülő besorolási kód:"), this));
    Edit_kod = new QLineEdit(this);
    Edit_kod->setObjectName(QStringLiteral("Edit_kod"));
    Edit_kod->setMaxLength(20);
    sor->addWidget(Edit_kod);
    CheckBox_csak_ures = new QCheckBox(QStringLiteral("Csak üreset"), this);
    CheckBox_csak_ures->setObjectName(QStringLiteral("CheckBox_csak_ures"));
    sor->addWidget(CheckBox_csak_ures);
    ujErtekPanel()->addLayout(sor);
    // The most frequent code is the likeliest one to set.
    Edit_kod->setText(items::leggyakoribbTetelAzonositoKod(m_dm));
    FormCreate();
}

void Tvtsz_feltoltoForm::ujErtekbol(CsoportosUjErtek& uj, CsoportosSzurok& sz) const
{
    uj.kod = Edit_kod->text();
    // The box stands beside the new value but narrows the items to be changed, so it goes into the
    // filters. This is why ujErtekbol() receives them for writing.
    sz.csakUres = CheckBox_csak_ures->isChecked();
}

// ---- Typical supplier ------------------------------------------------------------------

Tbeszallito_csoportos_modositasaForm::Tbeszallito_csoportos_modositasaForm(TDM& dm, QWidget* parent)
    : TCsoportosModositoForm(dm, CsoportosValtozat::Beszallito, QStringLiteral("beszallito_csoportos_modositasaForm"),
                             QStringLiteral("Jellemző beszállító átírás indítása"), 385, parent)
{
    auto* form = new QFormLayout;
    QToolButton* gomb = nullptr;
    Edit_cel_beszallito = valasztoSor(this, form, QStringLiteral("Jellemző beszállító átírása a következőre:"),
                                      "Edit_cel_beszallito", this, &gomb);
    connect(gomb, &QToolButton::clicked, this, guarded([this] { CelBeszallitoValasztas(); }));
    // Kept so that zarolandok() can return it; the base class knows nothing of this button.
    m_celGomb = gomb;
    ujErtekPanel()->addLayout(form);
    FormCreate();
}

// The base resets the filters, and the target is cleared on top of that, so a supplier chosen at
// an earlier showing can't be written by mistake.
void Tbeszallito_csoportos_modositasaForm::FormShow()
{
    TCsoportosModositoForm::FormShow();
    CelBeszallitoKod = 0;
    Edit_cel_beszallito->clear();
}

void Tbeszallito_csoportos_modositasaForm::CelBeszallitoValasztas()
{
    const int kod = partnerValasztas(CelBeszallitoKod);
    // Closing the picker without a choice keeps the former target, both code and name.
    if (kod == 0) return;
    CelBeszallitoKod = kod;
    Edit_cel_beszallito->setText(items::partnerNev(m_dm, kod));
}

// Code and name are handed over as a pair; until a supplier is chosen they are 0 and an empty
// text.
void Tbeszallito_csoportos_modositasaForm::ujErtekbol(CsoportosUjErtek& uj, CsoportosSzurok&) const
{
    uj.beszallitoKod = CelBeszallitoKod;
    uj.beszallitoNev = Edit_cel_beszallito->text();
}

// Inditas_() disables these widgets and befejez() enables them in a separate call, so the list has
// to be the same both times.
QList<QWidget*> Tbeszallito_csoportos_modositasaForm::zarolandok() const { return {m_celGomb}; }

// Handles the target field here and leaves the filter fields to the base class, whose F2 handling
// doesn't know this field.
bool Tbeszallito_csoportos_modositasaForm::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == Edit_cel_beszallito && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        if (key == Qt::Key_F2) {
            guarded([this] { CelBeszallitoValasztas(); })();
            return true;
        }
        // Code and text are cleared together, so an empty field can't hide a supplier that would
        // still be written.
        if (key == Qt::Key_Delete) {
            CelBeszallitoKod = 0;
            Edit_cel_beszallito->clear();
            return true;
        }
    }
    return TCsoportosModositoForm::eventFilter(watched, event);
}

} // namespace items
