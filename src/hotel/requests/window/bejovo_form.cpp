/*
 * Shows the booking requests held by a hotel::Bejovok in a grid and the current one in a panel
 * above it. Refreshing, sorting and paging set fields of that object and meet in listaFrissites,
 * which writes pending notes, reopens the list and ends in sorValtas. A change of row in the grid
 * leads to sorValtas too, which moves the dataset, fills the panel through reszletek and starts
 * the timer behind the seen mark. m_aktualis ties these together: it is the key of the request in
 * the panel, 0 for none, and the notes, the mark, the sheet and the new partner go by it.
 */
#include "hotel/requests/window/bejovo_form.h"

#include <QtCore/QTimer>
#include <QtGui/QAction>
#include <QtGui/QKeySequence>
#include <QtWidgets/QFormLayout>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QHeaderView>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QPlainTextEdit>
#include <QtWidgets/QStyle>
#include <QtWidgets/QTableView>
#include <QtWidgets/QToolButton>
#include <QtWidgets/QToolBar>
#include <QtWidgets/QVBoxLayout>

#include "data/user_layouts.h"
#include "data/ini_funct_env.h"
#include "data/message_box.h"
#include "data/windows/ini_funct_forms.h"
#include "data/windows/rules/limit_off.h"
#include "platform/core/display_format.h"
#include "platform/core/user_error.h"
#include "platform/ui/action_boundary.h"
#include "platform/ui/dialog_service.h"
#include "platform/widgets/dataset_model.h"
#include "platform/widgets/read_only_grid.h"

namespace {

// Gives an empty text when the list is closed or has no row, so the panel can be filled without
// asking first.
QString mezo(platform::db::Dataset& d, const char* f)
{
    if (!d.isActive() || d.isEmpty()) return {};
    return d.fieldByName(QLatin1String(f)).asString();
}

} // namespace

// The handler is a function-local static, so one preview serves each window of this class. It is
// returned by reference for the wiring to assign to, and an unassigned one tests false in
// NyomtatasExecute.
std::function<void(const platform::report::Document&)>& T_57_bejovoForm::elonezet()
{
    static std::function<void(const platform::report::Document&)> f;
    return f;
}

// Builds the widgets and connections only. The list is first opened in FormShow, and until then
// the grid has no model and m_model is null, which RendezesOszlop checks.
T_57_bejovoForm::T_57_bejovoForm(TDM& dm, QWidget* parent)
    : LumaroForm(dm, parent)
    , m_dm(dm)
    , m_b(std::make_unique<hotel::Bejovok>(dm))
{
    setObjectName(QStringLiteral("_57_bejovoForm"));
    setWindowTitle(QStringLiteral("Beérkezett foglalások"));
    setWindowFlag(Qt::WindowStaysOnTopHint, true);
    auto* fo = new QVBoxLayout(this);
    IniFunct::AddPanelFej(this, fo, windowTitle());

    auto* eszkoz = new QToolBar(this);
    eszkoz->setObjectName(QStringLiteral("ToolBar1"));
    // `a` refers to the member itself, which is null until addWindowAction has set it, so that
    // call has to come before the shortcut and the connection. Buttons stand on the toolbar in the
    // order of the calls below.
    const auto akcio = [&](QAction*& a, const char* nev, const QString& szoveg, const QKeySequence& bill, std::function<void()> fn) {
        addWindowAction(a, nev, szoveg);
        if (!bill.isEmpty()) a->setShortcut(bill);
        connect(a, &QAction::triggered, this, platform::ui::guarded(std::move(fn)));
        eszkoz->addAction(a);
    };
    // The program makes no booking sheet from a request: the action is
    // there and answers with the shared notice.
    akcio(FoglalasKeszites, "FoglalasKeszites", QStringLiteral("Foglalásilap készítése a beérkezett megkeresésből"), {},
          [] { master::showNotYetAvailable(); });
    akcio(Nyomtatas, "Nyomtatas", QStringLiteral("Foglalás nyomtatása"), {}, [this] { NyomtatasExecute(); });
    akcio(Frissit, "Frissit", QStringLiteral("Frissit"), QKeySequence(Qt::Key_F12), [this] { FrissitExecute(); });
    // Panel_reszletek is created further down. The lambda captures `this` and reads the member at
    // the click, not here.
    akcio(Kinyit, "Kinyit", QStringLiteral("Kinyit"), {}, [this] { Panel_reszletek->setVisible(true); });
    akcio(Becsuk, "Becsuk", QStringLiteral("Becsuk"), {}, [this] { Panel_reszletek->setVisible(false); });
    akcio(Segitseg, "Segitseg", QStringLiteral("Segítség"), QKeySequence(Qt::Key_F1), [] { IniFunct::ShowHelpPage(254); });
    akcio(Kilepes, "Kilepes", QStringLiteral("Kilépés"), {}, [this] { reject(); });
    fo->addWidget(eszkoz);

    // The current request.
    Panel_reszletek = new QWidget(this);
    Panel_reszletek->setObjectName(QStringLiteral("Panel_reszletek"));
    auto* rl = new QVBoxLayout(Panel_reszletek);
    rl->setContentsMargins(0, 0, 0, 0);
    auto* adatok = new QFormLayout;
    // Returns the label it has just stored in the member, so that it can be created inside the
    // addRow call that places it.
    const auto cimke = [&](QLabel*& l, const char* nev) {
        l = new QLabel(Panel_reszletek);
        l->setObjectName(QLatin1String(nev));
        l->setTextInteractionFlags(Qt::TextSelectableByMouse);
        return l;
    };
    auto* nevSor = new QHBoxLayout;
    nevSor->addWidget(cimke(Label_nev, "Label_nev"), 1);
    // This action belongs to the request shown, so it sits in a small toolbar beside the name and
    // not on the main one.
    addWindowAction(PartnerFelvetel, "PartnerFelvetel", QStringLiteral("Partner felvétele a törzsbe"));
    connect(PartnerFelvetel, &QAction::triggered, this, platform::ui::guarded([this] { PartnerFelvetelExecute(); }));
    auto* pGomb = new QToolBar(Panel_reszletek);
    pGomb->addAction(PartnerFelvetel);
    nevSor->addWidget(pGomb);
    adatok->addRow(QStringLiteral("Név:"), nevSor);
    adatok->addRow(QStringLiteral("Cím:"), cimke(Label_cim, "Label_cim"));
    adatok->addRow(QStringLiteral("Telefon:"), cimke(Label_telefon, "Label_telefon"));
    adatok->addRow(QStringLiteral("E-mail:"), cimke(Label_email, "Label_email"));
    adatok->addRow(QStringLiteral("Kapcsolattartó:"), cimke(Label_kapcsolattarto, "Label_kapcsolattarto"));
    // The stay and the request beside the requester, so that the panel
    // stays low.
    auto* keres = new QFormLayout;
    keres->addRow(QStringLiteral("Érk.napja:"), cimke(Label_erk_napja, "Label_erk_napja"));
    keres->addRow(QStringLiteral("Éjszakák száma:"), cimke(Label_ejszakak_szama, "Label_ejszakak_szama"));
    keres->addRow(QStringLiteral("Létszám:"), cimke(Label_letszam, "Label_letszam"));
    keres->addRow(QStringLiteral("Megkeresés:"), cimke(Label_megkereses, "Label_megkereses"));
    keres->addRow(QStringLiteral("Adószám:"), cimke(Label_adoszam, "Label_adoszam"));
    keres->addRow(QStringLiteral("Tervezett fizetésmód:"), cimke(Label_tfizetesmod, "Label_tfizetesmod"));
    auto* adatSor = new QHBoxLayout;
    adatSor->addLayout(adatok, 3);
    adatSor->addLayout(keres, 2);
    rl->addLayout(adatSor);
    auto* megj = new QHBoxLayout;
    const auto memo = [&](QPlainTextEdit*& m, const char* nev, const QString& felirat) {
        auto* o = new QVBoxLayout;
        o->addWidget(new QLabel(felirat, Panel_reszletek));
        m = new QPlainTextEdit(Panel_reszletek);
        // The object names carry a DB prefix that the members lack (Memo_letszam is
        // "DBMemo_letszam"), so a lookup by name has to use the longer form.
        m->setObjectName(QLatin1String(nev));
        m->setMaximumHeight(70);
        // textChanged also fires when reszletek fills the memo. m_betoltes tells that apart from
        // typing; without it each change of row would count as an edit and write the notes back.
        connect(m, &QPlainTextEdit::textChanged, this, [this] {
            if (!m_betoltes) m_megjegyzesValtozott = true;
        });
        o->addWidget(m);
        megj->addLayout(o);
    };
    memo(Memo_letszam, "DBMemo_letszam", QStringLiteral("Megj. (létszám)"));
    memo(Memo_elhelyezes, "DBMemo_elhelyezes", QStringLiteral("Megj. (elhelyezés)"));
    memo(Memo_etkezes, "DBMemo_etkezes", QStringLiteral("Megj. (étkezés)"));
    rl->addLayout(megj);
    fo->addWidget(Panel_reszletek);

    auto* szures = new QHBoxLayout;
    szures->addWidget(new QLabel(QStringLiteral("Szűrő szöveg:"), this));
    Edit_szuro = new QLineEdit(this);
    Edit_szuro->setObjectName(QStringLiteral("Edit_szuro"));
    szures->addWidget(Edit_szuro, 1);
    addWindowAction(SzuresTorles, "SzuresTorles", QStringLiteral("Szűrési feltételek törlése"));
    connect(SzuresTorles, &QAction::triggered, this, platform::ui::guarded([this] { SzuresTorlesExecute(); }));
    fo->addLayout(szures);

    auto* sav = new QHBoxLayout;
    sav->addWidget(new QLabel(QStringLiteral("Szűrés"), this));
    auto* tGomb = new QToolBar(this);
    tGomb->addAction(SzuresTorles);
    sav->addWidget(tGomb);
    sav->addStretch(1);
    // Adds the button to `sav` at once, so the order of the calls is the order on the bar;
    // Label_Of_No is put between two of them for that reason.
    const auto gomb = [&](QToolButton*& b, const char* nev, const QString& felirat, std::function<void()> lepes) {
        b = new QToolButton(this);
        b->setObjectName(QLatin1String(nev));
        b->setText(felirat);
        b->setToolTip(felirat);
        connect(b, &QToolButton::clicked, this, platform::ui::guarded(std::move(lepes)));
        sav->addWidget(b);
    };
    // A refused question changes nothing. Once the limit is off the list is a single page, so it
    // restarts at page 1, and it stays off until FormShow sets it back.
    gomb(Label_limit, "Label_limit", QStringLiteral("Limit"), [this] {
        if (!master::askDataRecLimitOff(m_dm)) return;
        m_b->LimitKi = true;
        lapozas(1);
    });
    Label_limit->setAutoRaise(true);
    gomb(ElsoLap, "ElsoLap", QStringLiteral("Első lap"), [this] { lapozas(1); });
    // lapozas takes the number unchecked. The range is kept by listaFrissites, which disables
    // these buttons at the ends: on page 1 this one is grey, so page 0 is not asked for.
    gomb(ElozoLap, "ElozoLap", QStringLiteral("Előző lap"), [this] { lapozas(m_b->Lap - 1); });
    Label_Of_No = new QLabel(QStringLiteral("1"), this);
    Label_Of_No->setObjectName(QStringLiteral("Label_Of_No"));
    sav->addWidget(Label_Of_No);
    gomb(KovetkezoLap, "KovetkezoLap", QStringLiteral("Következő lap"), [this] { lapozas(m_b->Lap + 1); });
    gomb(UtolsoLap, "UtolsoLap", QStringLiteral("Utolsó lap"), [this] { lapozas(m_b->lapokSzama()); });
    fo->addLayout(sav);
    // Typing does not query the database. It only flags the list as out of date and puts a reload
    // icon on Frissit; Enter or F12 then runs the filter.
    connect(Edit_szuro, &QLineEdit::textChanged, this, [this] {
        m_frissitendo = true;
        Frissit->setIcon(style()->standardIcon(QStyle::SP_BrowserReload));
    });
    connect(Edit_szuro, &QLineEdit::returnPressed, this, platform::ui::guarded([this] { FrissitExecute(); }));

    DBGrid1 = new QTableView(this);
    DBGrid1->setObjectName(QStringLiteral("DBGrid1"));
    fo->addWidget(DBGrid1, 1);
    AddLayoutGrid(DBGrid1);
    connect(DBGrid1->horizontalHeader(), &QHeaderView::sectionClicked, this,
            platform::ui::guarded([this](int c) { RendezesOszlop(c); }));

    Timer_megjelenites = new QTimer(this);
    Timer_megjelenites->setObjectName(QStringLiteral("Timer_megjelenites"));
    // One shot for each start: sorValtas starts it anew for a request not yet seen.
    Timer_megjelenites->setSingleShot(true);
    Timer_megjelenites->setInterval(5000);
    connect(Timer_megjelenites, &QTimer::timeout, this, platform::ui::guarded([this] { idozito(); }));
    resize(1000, 640);
    FormCreate();
}

T_57_bejovoForm::~T_57_bejovoForm() = default;

// The sort, the limit and the panel return to their defaults at each showing, while the filter
// text is left as it was. FrissitExecute then does the first load, so the fields have to be set
// before it.
void T_57_bejovoForm::FormShow()
{
    Panel_reszletek->setVisible(true);
    m_b->rendezes = QStringLiteral("kod");
    m_b->csokkeno = true;
    m_b->LimitKi = false;
    FrissitExecute();
    DBGrid1->setFocus();
}

// The timer stops first, so a request is not marked seen once closing has begun. The notes are
// written before the base class closes the window, while the memos and m_aktualis still belong to
// the same request.
void T_57_bejovoForm::done(int result)
{
    Timer_megjelenites->stop();
    platform::ui::runAction([this] { megjegyzesekMentese(); });
    LumaroForm::done(result);
}

// A new filter or sort order makes the old page number meaningless: page 7 of the earlier list may
// not exist in the new one. So this returns to page 1, while lapozas keeps the filter and moves.
void T_57_bejovoForm::FrissitExecute()
{
    m_b->Lap = 1;
    listaFrissites();
}

void T_57_bejovoForm::lapozas(int lap)
{
    m_b->Lap = lap;
    listaFrissites();
}

void T_57_bejovoForm::listaFrissites()
{
    // Has to come before the list is reopened and the panel refilled, which would overwrite the
    // edited memos.
    megjegyzesekMentese();
    m_b->szuro = Edit_szuro->text();
    m_b->Frissites();
    // Reached only when the query succeeded. If it throws, the flag and the reload icon stay and
    // the list still counts as out of date.
    m_frissitendo = false;
    Frissit->setIcon(QIcon());
    // The model and the columns are set up once, at the first load; later loads reopen the same
    // Lista under the same model.
    if (!m_model) {
        m_model = new platform::ui::DatasetModel(&m_b->Lista, this);
        platform::ui::setReadOnlyGrid(DBGrid1, m_model,
                                      {{QStringLiteral("kod"), QStringLiteral("Érk.sorrend")},
                                       {QStringLiteral("megkereses"), QStringLiteral("Megkeresés fajtája")},
                                       {QStringLiteral("nev"), QStringLiteral("Név")},
                                       {QStringLiteral("cime_iszam"), QStringLiteral("Iszám")},
                                       {QStringLiteral("cime_telepules"), QStringLiteral("Település")},
                                       {QStringLiteral("cime_cim"), QStringLiteral("Cím")},
                                       {QStringLiteral("telefon"), QStringLiteral("Telefon")},
                                       {QStringLiteral("email"), QStringLiteral("Email")},
                                       {QStringLiteral("kapcsolattarto"), QStringLiteral("Kapcsolattartó")}});
        // The list sorts by the database, not in the view.
        DBGrid1->setSortingEnabled(false);
        // The view gets its selection model together with its model, so this must follow
        // setReadOnlyGrid. It is connected once, as a second connection would run sorValtas twice
        // for one change of row.
        connect(DBGrid1->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
                platform::ui::guarded([this](const QModelIndex& i) { sorValtas(i.isValid() ? i.row() : -1); }));
    }
    Label_limit->setText(DataRecLimitText(m_dm, DataRecLimit(m_dm), m_b->LimitKi));
    Label_Of_No->setText(QString::number(m_b->Lap));
    // With the limit off there is nothing to page. Otherwise page 3 of 5 enables all four buttons,
    // page 1 of 5 only the forward ones, and page 1 of 1 none.
    const bool vissza = !m_b->LimitKi && m_b->Lap > 1;
    const bool elore = !m_b->LimitKi && m_b->Lap < m_b->lapokSzama();
    ElsoLap->setEnabled(vissza);
    ElozoLap->setEnabled(vissza);
    KovetkezoLap->setEnabled(elore);
    UtolsoLap->setEnabled(elore);
    // No key is current between two lists. megjegyzesekMentese ignores values up to 0, so the
    // sorValtas below cannot write the memos of the earlier list under a wrong key.
    m_aktualis = -1;
    // recNo counts from 1 and grid rows from 0: record 4 is row 3. An empty list gives -1, which
    // clears the panel.
    sorValtas(m_b->Lista.isEmpty() ? -1 : m_b->Lista.recNo() - 1);
    // Selecting the row may bring sorValtas a second time for the same record. That only fills the
    // panel again and restarts the five seconds.
    if (m_b->Lista.recNo() > 0) DBGrid1->selectRow(m_b->Lista.recNo() - 1);
}

// Reloads only when rendezesOszlop accepts the column, and from page 1, since another order puts
// other requests on each page.
void T_57_bejovoForm::RendezesOszlop(int oszlop)
{
    if (!m_model) return;
    const platform::ui::GridColumn* c = m_model->columnAt(oszlop);
    if (c && m_b->rendezesOszlop(c->fieldName)) FrissitExecute();
}

void T_57_bejovoForm::SzuresTorlesExecute()
{
    Edit_szuro->clear();
    FrissitExecute();
}

// The one place that writes the notes, called before whatever would replace the memos or needs
// them stored: a reload, a change of row, printing and closing. It does nothing without an edit or
// without a current request.
void T_57_bejovoForm::megjegyzesekMentese()
{
    if (!m_megjegyzesValtozott || m_aktualis <= 0) return;
    // Dropped before the write, so a write that throws is not tried again at each later change of
    // row, but only after a new edit.
    m_megjegyzesValtozott = false;
    m_b->megjegyzesekIrasa(m_aktualis, Memo_letszam->toPlainText(), Memo_elhelyezes->toPlainText(), Memo_etkezes->toPlainText());
}

// The order matters. The notes are saved while m_aktualis and the memos still hold the request
// being left; only then does the dataset move and the key change. After an edit on request 12 and
// a click on request 15, the text is stored under 12 and the panel then shows 15.
void T_57_bejovoForm::sorValtas(int sor)
{
    Timer_megjelenites->stop();
    megjegyzesekMentese();
    // Skipped when the dataset already stands on the record, as it does when listaFrissites calls
    // with the list's own position.
    if (sor >= 0 && sor + 1 != m_b->Lista.recNo()) m_b->Lista.setRecNo(sor + 1);
    m_aktualis = sor < 0 ? 0 : m_b->aktualisKod();
    reszletek();
    // Only a request without a seen time starts the timer. Moving on within five seconds stops it
    // above, and the request stays unseen.
    if (m_aktualis != 0 && m_b->Lista.fieldByName(QStringLiteral("megjelenitve")).isNull()) Timer_megjelenites->start();
}

void T_57_bejovoForm::reszletek()
{
    platform::db::Dataset& d = m_b->Lista;
    const bool van = m_aktualis != 0;
    // The setPlainText calls below fire textChanged, which must not count as edits until the panel
    // is filled.
    m_betoltes = true;
    Label_nev->setText(van ? mezo(d, "nev") : QString());
    // Only the ends are trimmed: with just a settlement known, the join gives " Pécs " and the
    // label "Pécs".
    Label_cim->setText(van ? QStringList{mezo(d, "cime_iszam"), mezo(d, "cime_telepules"), mezo(d, "cime_cim")}.join(u' ').trimmed()
                           : QString());
    Label_telefon->setText(van ? mezo(d, "telefon") : QString());
    Label_email->setText(van ? mezo(d, "email") : QString());
    // Dates and numbers as the program shows them ("2026.12.17.", "2,5").
    const auto ertek = [&](const char* f) {
        return van && d.isActive() && !d.isEmpty() ? platform::formatValue(d.fieldByName(QLatin1String(f)).value()) : QString();
    };
    Label_kapcsolattarto->setText(van ? mezo(d, "kapcsolattarto") : QString());
    Label_erk_napja->setText(ertek("erk_napja"));
    Label_ejszakak_szama->setText(ertek("ejszakak_szama"));
    Label_letszam->setText(ertek("letszam"));
    Label_megkereses->setText(van ? mezo(d, "megkereses") : QString());
    Label_adoszam->setText(van ? mezo(d, "adoszam") : QString());
    Label_tfizetesmod->setText(van ? mezo(d, "tfizetesmod") : QString());
    Memo_letszam->setPlainText(van ? mezo(d, "megjegyzes_letszam") : QString());
    Memo_elhelyezes->setPlainText(van ? mezo(d, "megjegyzes_elhelyezes") : QString());
    Memo_etkezes->setPlainText(van ? mezo(d, "megjegyzes_etkezes") : QString());
    m_betoltes = false;
    m_megjegyzesValtozott = false;
}

// m_aktualis is still the request the timer was started for, because sorValtas stops the timer
// before it changes the key.
void T_57_bejovoForm::idozito()
{
    if (m_aktualis != 0) m_b->megjelenitesJelolese(m_aktualis);
}

void T_57_bejovoForm::NyomtatasExecute()
{
    if (m_aktualis == 0) return;
    // bejovoLap gets only the key, so text still waiting in the memos would be absent from the
    // sheet unless it is stored first.
    megjegyzesekMentese();
    const platform::report::Document doc = hotel::bejovoLap(m_dm, m_aktualis);
    if (elonezet()) elonezet()(doc);
}

void T_57_bejovoForm::PartnerFelvetelExecute()
{
    if (m_aktualis == 0) return;
    // A refusal is shown here under its own caption, and the success message is skipped. Other
    // exceptions pass on to the guarded connection of the action.
    try {
        m_b->partnerFelvetele(m_aktualis);
    } catch (const platform::UserError& e) {
        platform::ui::showMessage(e.text(), e.caption());
        return;
    }
    platform::ui::showMessage(QStringLiteral("A partner rögzítve!"));
}
