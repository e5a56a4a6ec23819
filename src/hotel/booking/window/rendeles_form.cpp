/*
 * Edits one booking over a FoglalasiLap object, which holds the header and line tables, the stay,
 * and the save. The constructor builds the controls with unbound field binders; FormShow loads the
 * booking named by FoglalasKod and binds them. Edits of the stay, rooms and meals go into
 * m_lap->tartozkodas, and the grids are redrawn from it, with m_frissit marking changes that come
 * from a redraw and not from the user. A successful save leaves its document code in EredmenyKod,
 * unbinds the tables and closes the sheet.
 */
#include "hotel/booking/window/rendeles_form.h"

#include <QtCore/QCoreApplication>
#include <QtCore/QTimer>
#include <QtGui/QAction>
#include <QtGui/QKeyEvent>
#include <QtGui/QKeySequence>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QDateEdit>
#include <QtWidgets/QFormLayout>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QHeaderView>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QPlainTextEdit>
#include <QtWidgets/QSpinBox>
#include <QtWidgets/QTabWidget>
#include <QtWidgets/QTableView>
#include <QtWidgets/QTableWidget>
#include <QtWidgets/QToolBar>
#include <QtWidgets/QVBoxLayout>

#include "data/lang_service.h"
#include "data/message_box.h"
#include "data/windows/ini_funct_forms.h"
#include "documents/entry/window/raktar_egysegar_szerkeszto_form.h"
#include "documents/entry/window/raktarmozgas_form_line_tools.h"
#include "masters/memo_editor_form.h"
#include "data/document_builder.h"
#include "data/ini_funct_print.h"
#include "data/pick_contract.h"
#include "items/vonalkod_bekeres.h"
#include "platform/db/mem_table.h"
#include "platform/ui/action_boundary.h"
#include "platform/ui/dialog_service.h"
#include "platform/widgets/dataset_model.h"
#include "data/windows/date_field.h"
#include "platform/widgets/field_binder.h"
#include "platform/widgets/read_only_grid.h"

namespace {

QTableWidget* tabla(QWidget* parent, const char* nev, const QStringList& cimek)
{
    auto* t = new QTableWidget(parent);
    t->setObjectName(QLatin1String(nev));
    t->setColumnCount(int(cimek.size()));
    t->setHorizontalHeaderLabels(cimek);
    t->verticalHeader()->setVisible(false);
    t->horizontalHeader()->setStretchLastSection(true);
    return t;
}

// Makes a cell the user cannot edit. The meal grid's count cells are made without it, and so stay
// editable.
QTableWidgetItem* cella(const QString& s)
{
    auto* i = new QTableWidgetItem(s);
    i->setFlags(i->flags() & ~Qt::ItemIsEditable);
    return i;
}

QString datum(const QDate& d) { return d.isValid() ? d.toString(QStringLiteral("yyyy.MM.dd.")) : QString(); }

// A date edit that may stay empty (shown blank at its lowest date).
QDateEdit* uresDatumMezo(QWidget* parent, const char* nev)
{
    QDateEdit* e = dmwindows::dateField(parent, nev);
    e->setMinimumDate(QDate(2000, 1, 1));
    // Qt shows this text in place of the date at the minimum, so the lowest date stands for no
    // date, and whoever reads the field must turn it back into an invalid one. An empty text would
    // switch the feature off, hence the space.
    e->setSpecialValueText(QStringLiteral(" "));
    return e;
}

} // namespace

// Some steps depend on earlier ones: the tool bar actions come first because Vonalkod is added
// again beside the item name, and the status combo is filled before its handler is connected, so
// that filling it writes no status.
TEGYEDI_57_rendelesForm::TEGYEDI_57_rendelesForm(TDM& dm, QWidget* parent)
    : LumaroForm(dm, parent)
    , m_dm(dm)
    , m_lap(std::make_unique<hotel::FoglalasiLap>(dm))
{
    setObjectName(QStringLiteral("EGYEDI_57_rendelesForm"));
    setWindowTitle(QStringLiteral("Foglalási lap"));
    auto* fo = new QVBoxLayout(this);
    IniFunct::AddPanelFej(this, fo, QStringLiteral("Foglalási lap"));

    auto* eszkoz = new QToolBar(this);
    eszkoz->setObjectName(QStringLiteral("ToolBar1"));
    // Creates the action, stores it in the member passed by reference and runs fn through guarded.
    // The second addAction attaches it to the form too, so its shortcut does not depend on the
    // tool bar alone.
    const auto akcio = [&](QAction*& a, const char* nev, const QString& szoveg, const QKeySequence& bill,
                           std::function<void()> fn) {
        a = new QAction(szoveg, this);
        a->setObjectName(QLatin1String(nev));
        if (!bill.isEmpty()) a->setShortcut(bill);
        connect(a, &QAction::triggered, this, platform::ui::guarded(std::move(fn)));
        eszkoz->addAction(a);
        addAction(a);
    };
    akcio(Ujtetel, "Ujtetel", QStringLiteral("Újtétel felvitele"), QKeySequence(Qt::Key_Insert), [this] { UjtetelExecute(); });
    akcio(Vonalkod, "Vonalkod", QStringLiteral("Vonalkód"), {}, [this] { VonalkodExecute(); });
    akcio(Torles, "Torles", QStringLiteral("Tétel törlés"), {}, [this] { TorlesExecute(); });
    akcio(Visszavonas, "Visszavonas", QStringLiteral("Visszavonás"), {}, [this] { VisszavonasExecute(); });
    akcio(Nyomtatas, "Nyomtatas", QStringLiteral("Bizonylat rögzítés + Nyomtatás"), QKeySequence(Qt::Key_F10),
          [this] { RogzitesExecute(true); });
    akcio(Rogzites, "Rogzites", QStringLiteral("Bizonylat rögzítés"), QKeySequence(Qt::Key_F11),
          [this] { RogzitesExecute(false); });
    // reject() ends in done(), which asks about unsaved lines.
    akcio(Kilepes, "Kilepes", QStringLiteral("Kilépés"), {}, [this] { reject(); });

    // A button of its own in a row of a page; the tool bar it stands in.
    const auto sorGomb = [this](QAction*& a, const char* nev, const QString& szoveg, QBoxLayout* sor, std::function<void()> fn) {
        a = new QAction(szoveg, this);
        a->setObjectName(QLatin1String(nev));
        connect(a, &QAction::triggered, this, platform::ui::guarded(std::move(fn)));
        // Made without a parent: it gets one when its row's layout is installed on a page. It is
        // returned so that a caller can add further actions, as the item name row does with
        // Vonalkod.
        auto* b = new QToolBar;
        b->addAction(a);
        sor->addWidget(b);
        return b;
    };

    // The partner row.
    auto* partner = new QHBoxLayout;
    partner->addWidget(new QLabel(QStringLiteral("Partner név:"), this));
    Edit_partner_nev = new QLineEdit(this);
    Edit_partner_nev->setObjectName(QStringLiteral("DBEdit_partner_nev"));
    Edit_partner_nev->setReadOnly(true);
    partner->addWidget(Edit_partner_nev, 1);
    SpeedButton_Partner = new QAction(QStringLiteral("Partner törzs"), this);
    SpeedButton_Partner->setObjectName(QStringLiteral("SpeedButton_Partner"));
    connect(SpeedButton_Partner, &QAction::triggered, this, platform::ui::guarded([this] { PartnerValasztas(); }));
    eszkoz->addAction(SpeedButton_Partner);
    Label_partner_cim = new QLabel(this);
    Label_partner_cim->setObjectName(QStringLiteral("Label_partner_cim"));
    partner->addWidget(Label_partner_cim, 1);
    fo->addWidget(eszkoz);
    fo->addLayout(partner);

    // The stay row.
    auto* tart = new QHBoxLayout;
    tart->addWidget(new QLabel(QStringLiteral("Érkezés:"), this));
    DateEdit_erkezes = uresDatumMezo(this, "DBDateEdit_erkezes");
    tart->addWidget(DateEdit_erkezes);
    tart->addWidget(new QLabel(QStringLiteral("Éjszakák:"), this));
    SpinEdit_ejszakak = new QSpinBox(this);
    SpinEdit_ejszakak->setObjectName(QStringLiteral("DBEdit_ejszakak"));
    SpinEdit_ejszakak->setRange(0, 366);
    tart->addWidget(SpinEdit_ejszakak);
    ComboBox_statusz = new QComboBox(this);
    ComboBox_statusz->setObjectName(QStringLiteral("DBComboBox_statusz"));
    for (const auto& [kod, nev] : hotel::statuszLista()) ComboBox_statusz->addItem(nev, kod);
    tart->addWidget(ComboBox_statusz);
    tart->addStretch(1);
    fo->addLayout(tart);
    connect(DateEdit_erkezes, &QDateEdit::dateChanged, this, platform::ui::guarded([this](const QDate& d) {
                // frissit() sets this field too. Without the flag, showing a booking would write
                // its own values back into it.
                if (m_frissit) return;
                // The lowest date is the blank one, so it is passed on as an invalid date.
                m_lap->setErkezes(d == DateEdit_erkezes->minimumDate() ? QDate() : d);
                etkezesFrissitese();
            }));
    connect(SpinEdit_ejszakak, &QSpinBox::valueChanged, this, platform::ui::guarded([this](int n) {
                if (m_frissit) return;
                m_lap->setEjszakak(n);
                etkezesFrissitese();
            }));
    // The status is stored by the code kept as item data, not by its position. With no item
    // selected the data is empty and toInt() gives 0.
    connect(ComboBox_statusz, &QComboBox::currentIndexChanged, this, [this](int) {
        if (!m_frissit) m_lap->tartozkodas.LetszamMemoryTable.statusz_kod = ComboBox_statusz->currentData().toInt();
    });

    PageControl = new QTabWidget(this);
    PageControl->setObjectName(QStringLiteral("PageControl1"));
    // "Tételes visszaigazolás": the lines and totals.
    auto* tetelek = new QWidget(PageControl);
    auto* tl = new QVBoxLayout(tetelek);
    auto* fejMezok = new QFormLayout;
    DBEdit_hivszam = new QLineEdit(tetelek);
    DBEdit_hivszam->setObjectName(QStringLiteral("DBEdit_hivszam"));
    DBDateEdit_kelte = uresDatumMezo(tetelek, "DBDateEdit_kelte");
    DBDateEdit_fizhat = uresDatumMezo(tetelek, "DBDateEdit_fizhat");
    DBEdit_fizetesmod_str = new QLineEdit(tetelek);
    DBEdit_fizetesmod_str->setObjectName(QStringLiteral("DBEdit_fizetesmod_str"));
    DBEdit_fizetesmod_str->setReadOnly(true);
    DBMemo_megjegyzes = new QPlainTextEdit(tetelek);
    DBMemo_megjegyzes->setObjectName(QStringLiteral("DBMemo_megjegyzes"));
    DBMemo_megjegyzes->setFixedHeight(48);
    auto* sor1 = new QHBoxLayout;
    sor1->addWidget(new QLabel(QStringLiteral("Megrendelés száma:"), tetelek));
    sor1->addWidget(DBEdit_hivszam);
    sor1->addWidget(new QLabel(QStringLiteral("Kelte:"), tetelek));
    sor1->addWidget(DBDateEdit_kelte);
    sor1->addWidget(new QLabel(QStringLiteral("Fizetési határidő:"), tetelek));
    sor1->addWidget(DBDateEdit_fizhat);
    sor1->addWidget(new QLabel(QStringLiteral("Fizetésmód:"), tetelek));
    sor1->addWidget(DBEdit_fizetesmod_str);
    fejMezok->addRow(sor1);
    fejMezok->addRow(QStringLiteral("Megjegyzés:"), DBMemo_megjegyzes);
    tl->addLayout(fejMezok);
    // The binders start without a dataset. The field name kept beside each lets FormShow bind them
    // in one loop, and the two totals labels are appended to the same list below.
    m_fejMezok = {{platform::ui::bindLineEdit(DBEdit_hivszam, nullptr, QStringLiteral("hivszam")), QStringLiteral("hivszam")},
                  {platform::ui::bindDateEdit(DBDateEdit_kelte, nullptr, QStringLiteral("kelte")), QStringLiteral("kelte")},
                  {platform::ui::bindDateEdit(DBDateEdit_fizhat, nullptr, QStringLiteral("fiz_hatarido")), QStringLiteral("fiz_hatarido")},
                  {platform::ui::bindLineEdit(DBEdit_fizetesmod_str, nullptr, QStringLiteral("fizetesmod_str")),
                   QStringLiteral("fizetesmod_str")},
                  {platform::ui::bindMemo(DBMemo_megjegyzes, nullptr, QStringLiteral("megjegyzes")), QStringLiteral("megjegyzes")}};
    DBGridMAIN = new QTableView(tetelek);
    DBGridMAIN->setObjectName(QStringLiteral("DBGridMAIN"));
    tl->addWidget(DBGridMAIN, 1);
    // The line editor.
    auto* sorNev = new QHBoxLayout;
    sorNev->addWidget(new QLabel(QStringLiteral("Tétel megnevezése:"), tetelek));
    DBEdit_Nev_teljes = new QLineEdit(tetelek);
    DBEdit_Nev_teljes->setObjectName(QStringLiteral("DBEdit_Nev_teljes"));
    sorNev->addWidget(DBEdit_Nev_teljes, 1);
    sorGomb(SpeedButton_EditItemName, "SpeedButton_EditItemName", QStringLiteral("Tétel törzs"), sorNev,
            [this] { SpeedButton_EditItemNameClick(); })
        ->addAction(Vonalkod);
    tl->addLayout(sorNev);
    auto* sorSzerkeszto = new QHBoxLayout;
    sorSzerkeszto->addWidget(new QLabel(QStringLiteral("Mennyiség:"), tetelek));
    DBEdit_mennyiseg = new QLineEdit(tetelek);
    DBEdit_mennyiseg->setObjectName(QStringLiteral("DBEdit_mennyiseg"));
    sorSzerkeszto->addWidget(DBEdit_mennyiseg);
    Label_osszeg = new QLabel(QStringLiteral("Nettó összeg"), tetelek);
    Label_osszeg->setObjectName(QStringLiteral("Label_osszeg"));
    sorSzerkeszto->addWidget(Label_osszeg);
    DBEdit_Osszeg = new QLineEdit(tetelek);
    DBEdit_Osszeg->setObjectName(QStringLiteral("DBEdit_Osszeg"));
    DBEdit_Osszeg->installEventFilter(this);
    sorSzerkeszto->addWidget(DBEdit_Osszeg);
    sorGomb(SpeedButton_osszeg, "SpeedButton_osszeg", QStringLiteral("..."), sorSzerkeszto, [this] { SpeedButton_osszegClick(); });
    // The line's free source stock is shown, never typed.
    sorSzerkeszto->addWidget(new QLabel(QStringLiteral("Forráskészlet:"), tetelek));
    DBEdit_szabad = new QLineEdit(tetelek);
    DBEdit_szabad->setObjectName(QStringLiteral("DBEdit_szabad"));
    DBEdit_szabad->setReadOnly(true);
    DBEdit_szabad->setFocusPolicy(Qt::ClickFocus);
    sorSzerkeszto->addWidget(DBEdit_szabad);
    Rogzites_egy = new QAction(this);
    Rogzites_egy->setObjectName(QStringLiteral("Rogzites_egy"));
    Rogzites_egy->setToolTip(QStringLiteral("Tétel sor rögzítés"));
    Rogzites_egy->setIconText(QStringLiteral("Tétel sor rögzítés"));
    // The refusal of a post is handled by the action itself (the focus
    // goes to the quantity).
    connect(Rogzites_egy, &QAction::triggered, this, [this] { Rogzites_egyExecute(); });
    auto* rogzitoGomb = new QToolBar(tetelek);
    rogzitoGomb->addAction(Rogzites_egy);
    if (QWidget* b = rogzitoGomb->widgetForAction(Rogzites_egy)) b->setObjectName(QStringLiteral("BitBtnPost"));
    sorSzerkeszto->addWidget(rogzitoGomb);
    sorSzerkeszto->addStretch(1);
    tl->addLayout(sorSzerkeszto);
    auto* sorMegjegyzes = new QHBoxLayout;
    sorMegjegyzes->addWidget(new QLabel(QStringLiteral("Megjegyzés:"), tetelek));
    DBMemoMegjegyzes = new QPlainTextEdit(tetelek);
    DBMemoMegjegyzes->setObjectName(QStringLiteral("DBMemoMegjegyzes"));
    DBMemoMegjegyzes->setFixedHeight(36);
    sorMegjegyzes->addWidget(DBMemoMegjegyzes, 1);
    tl->addLayout(sorMegjegyzes);
    // These four binders are pointed at the line table together by sorSzerkesztoKotese. The
    // amount's binder is not made here, because its field is known only once the booking has been
    // loaded.
    m_tetelMegjegyzes = platform::ui::bindMemo(DBMemoMegjegyzes, nullptr, QStringLiteral("megjegyzes"));
    m_mennyiseg = platform::ui::bindLineEdit(DBEdit_mennyiseg, nullptr, QStringLiteral("mennyiseg"));
    m_nevTeljes = platform::ui::bindLineEdit(DBEdit_Nev_teljes, nullptr, QStringLiteral("Nev_teljes"));
    m_szabad = platform::ui::bindLineEdit(DBEdit_szabad, nullptr, QStringLiteral("szabad"));
    // The printed name opens on a double click while there are lines.
    documents::entry::nevTeljesSzerkesztes(DBEdit_Nev_teljes, [this] {
        const platform::db::MemTable& t = m_lap->MemoryTable();
        // A first line still being inserted can leave the table empty, so the state is asked too.
        return t.isActive() && (!t.isEmpty() || t.state() == platform::db::DatasetState::Insert);
    });
    // The notes' clicks land on their viewports; the quantity's selects it.
    for (QPlainTextEdit* m : {DBMemoMegjegyzes, DBMemo_megjegyzes}) m->viewport()->installEventFilter(this);
    DBEdit_mennyiseg->installEventFilter(this);
    auto* osszeg = new QHBoxLayout;
    osszeg->addWidget(new QLabel(QStringLiteral("Nettó összeg:"), tetelek));
    Label_netto = new QLabel(tetelek);
    Label_netto->setObjectName(QStringLiteral("DBText_netto"));
    osszeg->addWidget(Label_netto);
    osszeg->addWidget(new QLabel(QStringLiteral("Bruttó összeg:"), tetelek));
    Label_brutto = new QLabel(tetelek);
    Label_brutto->setObjectName(QStringLiteral("DBText_brutto"));
    osszeg->addWidget(Label_brutto);
    osszeg->addStretch(1);
    tl->addLayout(osszeg);
    // The totals as amounts are shown (the Hungarian decimal comma).
    m_osszesenek = {platform::ui::bindLabel(Label_netto, nullptr, QStringLiteral("netto_arbevetel_vegosszeg")),
                    platform::ui::bindLabel(Label_brutto, nullptr, QStringLiteral("brutto_arbevetel_vegosszeg"))};
    // The totals are bound with the header fields, yet stay in m_osszesenek as well, so that
    // frissit() can refresh them alone.
    for (platform::ui::FieldBinder* b : m_osszesenek) m_fejMezok.emplace_back(b, b->fieldName());
    PageControl->addTab(tetelek, QStringLiteral("Tételes visszaigazolás"));

    // "Szálláshelyek foglalása": periods or nights.
    auto* szobak = new QWidget(PageControl);
    auto* sl = new QVBoxLayout(szobak);
    auto* uj = new QHBoxLayout;
    ComboBox_szoba = new QComboBox(szobak);
    ComboBox_szoba->setObjectName(QStringLiteral("ComboBox_szoba"));
    uj->addWidget(new QLabel(QStringLiteral("Szálláshely:"), szobak));
    uj->addWidget(ComboBox_szoba, 1);
    uj->addWidget(new QLabel(QStringLiteral("Létszám:"), szobak));
    SpinEdit_fo = new QSpinBox(szobak);
    SpinEdit_fo->setObjectName(QStringLiteral("SpinEdit_fo"));
    SpinEdit_fo->setRange(0, 99);
    SpinEdit_fo->setValue(1);
    uj->addWidget(SpinEdit_fo);
    sorGomb(UjIdoszak, "UjIdoszak", QStringLiteral("Új időszak"), uj, [this] { UjIdoszakExecute(); });
    sl->addLayout(uj);
    PageControl_szobak = new QTabWidget(szobak);
    PageControl_szobak->setObjectName(QStringLiteral("PageControl_szobak"));
    auto* idoszakLap = new QWidget(PageControl_szobak);
    auto* il = new QVBoxLayout(idoszakLap);
    Grid_idoszakok = tabla(idoszakLap, "DBGrid_idoszakok",
                           {QStringLiteral("Szálláshely"), QStringLiteral("Dátum (tól)"), QStringLiteral("Dátum (ig)")});
    Grid_idoszak_vendegek = tabla(idoszakLap, "DBGrid_idoszak_vendegek", {QStringLiteral("Vendég besorolás"), QStringLiteral("Létszám")});
    il->addWidget(Grid_idoszakok, 2);
    il->addWidget(Grid_idoszak_vendegek, 1);
    PageControl_szobak->addTab(idoszakLap, QStringLiteral("Foglalási időszakok"));
    auto* napLap = new QWidget(PageControl_szobak);
    auto* nl = new QVBoxLayout(napLap);
    Grid_napok = tabla(napLap, "DBGrid_napok", {QStringLiteral("Szálláshely"), QStringLiteral("Dátum"), QStringLiteral("Vendégek")});
    nl->addWidget(Grid_napok);
    PageControl_szobak->addTab(napLap, QStringLiteral("Napi bontás"));
    sl->addWidget(PageControl_szobak, 1);
    PageControl->addTab(szobak, QStringLiteral("Szálláshelyek foglalása"));
    connect(PageControl_szobak, &QTabWidget::currentChanged, this,
            platform::ui::guarded([this](int i) { szobaOldalValtas(i); }));
    connect(Grid_idoszakok, &QTableWidget::currentCellChanged, this, [this](int sor, int, int, int) {
        // A row of -1 means no current cell. It is clamped to 0 because szobakFrissitese checks
        // only the upper bound: -1 would pass as smaller than the size and index outside the list.
        m_lap->AktualisIdoszak = std::max(0, sor);
        szobakFrissitese();
    });

    // "Étkezés": the meal grid.
    auto* etk = new QWidget(PageControl);
    auto* el = new QVBoxLayout(etk);
    Grid_etkezes = tabla(etk, "DBGrid_etkezes", {QStringLiteral("Dátum")});
    el->addWidget(Grid_etkezes, 1);
    Feltoltes = new QAction(QStringLiteral("Feltöltés a kijelölt sor adataival"), this);
    Feltoltes->setObjectName(QStringLiteral("Feltltsakijelltsoradataival1"));
    connect(Feltoltes, &QAction::triggered, this, platform::ui::guarded([this] { FeltoltesExecute(); }));
    Grid_etkezes->setContextMenuPolicy(Qt::ActionsContextMenu);
    Grid_etkezes->addAction(Feltoltes);
    Grid_idoszakok->setContextMenuPolicy(Qt::ActionsContextMenu);
    Grid_idoszakok->addAction(Feltoltes);
    connect(Grid_etkezes, &QTableWidget::cellChanged, this, platform::ui::guarded([this](int sor, int oszlop) {
                // Filling the grid fires this signal as well, with m_frissit set. Column 0 is the
                // date and takes no input.
                if (m_frissit || oszlop < 1) return;
                const auto& napok = m_lap->tartozkodas.etkezesMemoryTable;
                // The last row holds the sums and has no day behind it: with 3 days, rows 0 to 2
                // are written and row 3 is left alone. Text that is not a number counts as 0,
                // which is what toInt() gives on failure.
                if (sor >= int(napok.size())) return;
                m_lap->tartozkodas.etkezesBeiras(napok[size_t(sor)].datum, oszlop - 1,
                                                 Grid_etkezes->item(sor, oszlop)->text().toInt());
            }));
    PageControl->addTab(etk, QStringLiteral("Étkezés"));
    connect(PageControl, &QTabWidget::currentChanged, this, platform::ui::guarded([this](int i) {
                // Page 2 is the meal page, whose rows are days of the stay, so without an arrival
                // date the user is sent back to the first page. Setting the index fires this
                // handler again with 0, and it returns at once.
                if (i != 2 || m_frissit) return;
                if (!m_lap->tartozkodas.LetszamMemoryTable.erkezes_datum.isValid()) {
                    platform::ui::showMessage(QStringLiteral("Először adja meg az érkezés dátumát és az éjszakák számát!"));
                    PageControl->setCurrentIndex(0);
                    DateEdit_erkezes->setFocus();
                }
            }));
    fo->addWidget(PageControl, 1);
    // Enter moves on to the next control, as Tab does (not in the lines grid).
    SetEnterMovesFocus(true);
    resize(960, 640);
    FormCreate();
}

TEGYEDI_57_rendelesForm::~TEGYEDI_57_rendelesForm() = default;

// Loads the booking and ties the controls to it. It can run again on the same form, so the row
// model and the amount binder of the former show are deleted before new ones are made. The load
// has to come first, since the amount field's name and the contents of the grids are taken from
// m_lap afterwards.
void TEGYEDI_57_rendelesForm::FormShow()
{
    EredmenyKod = 0;
    m_lap->FoglalasKod = FoglalasKod;
    m_lap->FormShow();
    {
        m_frissit = true;
        ComboBox_szoba->clear();
        // Room codes are kept as item data. szobakFrissitese looks up room names here, so the list
        // must be filled before frissit() runs below.
        for (const auto& [kod, nev] : hotel::szobaLista(m_dm)) ComboBox_szoba->addItem(nev, kod);
        m_frissit = false;
    }
    delete m_sorok;
    m_sorok = new platform::ui::DatasetModel(&m_lap->MemoryTable(), this);
    platform::ui::setReadOnlyGrid(DBGridMAIN, m_sorok,
                                  {{QStringLiteral("tetel_nev"), QStringLiteral("Név")},
                                   {QStringLiteral("mennyiseg"), QStringLiteral("Mennyiség")},
                                   {QStringLiteral("tetel_mee"), QStringLiteral("Mee")},
                                   {QStringLiteral("AFA_kulcs_szazalek"), QStringLiteral("ÁFA%")},
                                   {QStringLiteral("netto_arbevetel"), QStringLiteral("Nettó árbevétel HUF")},
                                   {QStringLiteral("brutto_arbevetel"), QStringLiteral("Bruttó árbevétel HUF")},
                                   {QStringLiteral("tetel_kod"), QStringLiteral("Tételkód")},
                                   {QStringLiteral("netto_egysegar"), QStringLiteral("Nettó egységár")},
                                   {QStringLiteral("brutto_egysegar"), QStringLiteral("Bruttó egységár")}});
    for (auto& [binder, mezo] : m_fejMezok) binder->bind(&m_lap->FejMemoryTable(), mezo);
    // The amount edits the unit price the sheet's mode enters.
    const QString osszegMezo = m_lap->dokumentum().OsszegMezo();
    // The caption follows the field name: one that starts with brutto, such as brutto_egysegar,
    // gives the gross caption; any other, an empty one included, gives the net one.
    Label_osszeg->setText(osszegMezo.startsWith(QLatin1String("brutto")) ? QStringLiteral("Bruttó összeg")
                                                                          : QStringLiteral("Nettó összeg"));
    // The binder is tied to one field, so it is made anew for each show. An empty name leaves
    // m_osszegMezo null, and the code that uses it checks for that.
    delete m_osszegMezo;
    m_osszegMezo = nullptr;
    if (!osszegMezo.isEmpty()) m_osszegMezo = platform::ui::bindLineEdit(DBEdit_Osszeg, nullptr, osszegMezo);
    // Must follow the row model and the amount binder: it binds the latter, and ends in
    // sorAllapot(), which takes a null m_sorok to mean that no table is bound.
    sorSzerkesztoKotese(&m_lap->MemoryTable());
    PageControl->setCurrentIndex(0);
    PageControl_szobak->setCurrentIndex(0);
    frissit();
}

// Redraws the partner line, the stay controls and the totals from the loaded booking, then the
// room and meal grids. m_frissit is held meanwhile so that setting a control does not write back.
// It is cleared before the two grid calls, which set and restore it themselves.
void TEGYEDI_57_rendelesForm::frissit()
{
    m_frissit = true;
    auto& h = m_lap->FejMemoryTable();
    Edit_partner_nev->setText(h.fieldByName(QStringLiteral("partner_nev")).asString());
    Label_partner_cim->setText(h.fieldByName(QStringLiteral("partner_iszam")).asString() + u' '
                               + h.fieldByName(QStringLiteral("partner_telepules")).asString() + u' '
                               + h.fieldByName(QStringLiteral("partner_cim")).asString());
    const auto& l = m_lap->tartozkodas.LetszamMemoryTable;
    DateEdit_erkezes->setDate(l.erkezes_datum.isValid() ? l.erkezes_datum : DateEdit_erkezes->minimumDate());
    SpinEdit_ejszakak->setValue(l.ejszakak);
    // findData() gives -1 for an unknown code, and the combo then shows no status.
    ComboBox_statusz->setCurrentIndex(ComboBox_statusz->findData(l.statusz_kod));
    for (platform::ui::FieldBinder* b : m_osszesenek) b->refresh();
    m_frissit = false;
    szobakFrissitese();
    etkezesFrissitese();
}

// Fills the three room grids from tartozkodas: the periods, the guests of the current period, and
// the nights. The flag's former value is put back at the end, so a call from inside another
// refresh does not clear it too early.
void TEGYEDI_57_rendelesForm::szobakFrissitese()
{
    const bool regi = std::exchange(m_frissit, true);
    const auto nev = [this](int szoba) {
        const int i = ComboBox_szoba->findData(szoba);
        return i < 0 ? QString::number(szoba) : ComboBox_szoba->itemText(i);
    };
    const auto& t = m_lap->tartozkodas;
    const int akt = m_lap->AktualisIdoszak;
    {
        // Without the blocker, setCurrentCell could fire currentCellChanged, whose handler does
        // not look at m_frissit and would call this method again.
        const QSignalBlocker b(Grid_idoszakok);
        Grid_idoszakok->setRowCount(int(t.foglalasi_idoszakok.size()));
        for (int i = 0; i < int(t.foglalasi_idoszakok.size()); ++i) {
            const auto& p = t.foglalasi_idoszakok[size_t(i)];
            Grid_idoszakok->setItem(i, 0, cella(nev(p.szobak_kod)));
            Grid_idoszakok->setItem(i, 1, cella(datum(p.datum1)));
            Grid_idoszakok->setItem(i, 2, cella(datum(p.datum2)));
        }
        if (akt < Grid_idoszakok->rowCount()) Grid_idoszakok->setCurrentCell(akt, 0);
    }
    // Emptied first, so that no guests of a former period stay when there is no current one.
    Grid_idoszak_vendegek->setRowCount(0);
    if (akt < int(t.foglalasi_idoszakok.size())) {
        const auto& p = t.foglalasi_idoszakok[size_t(akt)];
        const auto v = t.idoszakVendegei(p.kod);
        Grid_idoszak_vendegek->setRowCount(int(v.size()));
        // A period whose nights have different guests is drawn in silver.
        const QColor szin = p.valtozott ? QColor(Qt::lightGray) : QColor();
        for (int i = 0; i < int(v.size()); ++i) {
            Grid_idoszak_vendegek->setItem(i, 0, cella(hotel::szemelyFajtaNev(m_dm, v[size_t(i)].szemely_fajta_kod)));
            Grid_idoszak_vendegek->setItem(i, 1, cella(QString::number(v[size_t(i)].fo)));
            for (int c = 0; c < 2; ++c)
                if (szin.isValid()) Grid_idoszak_vendegek->item(i, c)->setBackground(szin);
        }
    }
    Grid_napok->setRowCount(int(t.foglalasi_napok.size()));
    for (int i = 0; i < int(t.foglalasi_napok.size()); ++i) {
        const auto& n = t.foglalasi_napok[size_t(i)];
        QStringList g;
        // One figure for each guest entry of the night: entries of 2 and 1 guests read "2 + 1".
        for (const auto& v : t.napVendegei(n.kod)) g << QString::number(v.fo);
        Grid_napok->setItem(i, 0, cella(nev(n.szobak_kod)));
        Grid_napok->setItem(i, 1, cella(datum(n.datum)));
        Grid_napok->setItem(i, 2, cella(g.join(QStringLiteral(" + "))));
    }
    m_frissit = regi;
}

// Rebuilds the meal grid: the date, a column for each visible meal type, a row for each day and a
// closing row with the sums. Hidden types are skipped, so oszlopok maps the shown columns to their
// place in the data: if types 0 and 3 are visible it holds 0 and 3, and grid column 2 shows type
// 3.
void TEGYEDI_57_rendelesForm::etkezesFrissitese()
{
    const bool regi = std::exchange(m_frissit, true);
    const auto& t = m_lap->tartozkodas;
    QStringList cimek{QStringLiteral("Dátum")};
    std::vector<int> oszlopok;
    for (int i = 0; i < hotel::kEtkezesOszlopok; ++i)
        if (t.etkezesOszlopok[size_t(i)].lathato) {
            cimek << t.etkezesOszlopok[size_t(i)].nev;
            oszlopok.push_back(i);
        }
    Grid_etkezes->clear();
    Grid_etkezes->setColumnCount(int(cimek.size()));
    Grid_etkezes->setHorizontalHeaderLabels(cimek);
    Grid_etkezes->setRowCount(int(t.etkezesMemoryTable.size()) + 1);
    for (int r = 0; r < int(t.etkezesMemoryTable.size()); ++r) {
        Grid_etkezes->setItem(r, 0, cella(datum(t.etkezesMemoryTable[size_t(r)].datum)));
        for (int c = 0; c < int(oszlopok.size()); ++c)
            Grid_etkezes->setItem(r, c + 1, new QTableWidgetItem(QString::number(t.etkezesMemoryTable[size_t(r)].e[size_t(oszlopok[size_t(c)])])));
    }
    const int osszeg = int(t.etkezesMemoryTable.size());
    Grid_etkezes->setItem(osszeg, 0, cella(QStringLiteral("Összeg")));
    // The sums are kept by the stay object and only shown here, in cells that cannot be edited.
    for (int c = 0; c < int(oszlopok.size()); ++c)
        Grid_etkezes->setItem(osszeg, c + 1, cella(QString::number(t.etkezes_o_MemoryTable[size_t(oszlopok[size_t(c)])])));
    m_frissit = regi;
}

// Periods and nights are two forms of the same stay, so a page switch converts the one being left
// into the one being opened: nights into periods for page 0, periods into nights otherwise.
// NapiBontasLathato tells m_lap whether the daily page is the one shown. The grids are redrawn
// last, from the converted data.
void TEGYEDI_57_rendelesForm::szobaOldalValtas(int index)
{
    if (index == 0) m_lap->tartozkodas.datum_to_idoszak();
    else m_lap->tartozkodas.idoszak_to_datum();
    m_lap->NapiBontasLathato = index == 1;
    szobakFrissitese();
}

void TEGYEDI_57_rendelesForm::PartnerValasztas()
{
    // The picker gets the present partner's code and the first five characters of its name ("Hotel
    // Minta" gives "Hotel"). Nothing changes if it closes without a pick.
    pick::PickRequest r;
    r.KeresettKod = m_lap->FejMemoryTable().fieldByName(QStringLiteral("partner_kod")).asInteger();
    r.presets.insert(QStringLiteral("nev"), Edit_partner_nev->text().left(5));
    const pick::PickResult p = pick::PartnerPicker::pick(r);
    if (!p.picked()) return;
    m_lap->setPartner(p.KivalasztottKod.toInt());
    frissit();
}

// A guard for the actions that add or pick an item; partner code 0 counts as no partner. It shows
// the message itself, so callers just return on false.
bool TEGYEDI_57_rendelesForm::vanPartner()
{
    if (m_lap->FejMemoryTable().fieldByName(QStringLiteral("partner_kod")).asInteger() != 0) return true;
    platform::ui::showMessage(QStringLiteral("Először meg kell adni egy partnert!"), QStringLiteral("Tétel felviteli hiba"));
    return false;
}

// Points the line editor's binders at a dataset, or at none when sorok is null, as after a save.
// The former stateChanged connection is dropped first; otherwise repeated shows would add up
// connections and sorAllapot() would run several times for one change.
void TEGYEDI_57_rendelesForm::sorSzerkesztoKotese(platform::db::Dataset* sorok)
{
    disconnect(m_sorAllapot);
    if (m_osszegMezo) m_osszegMezo->bind(sorok, m_osszegMezo->fieldName());
    m_tetelMegjegyzes->bind(sorok, QStringLiteral("megjegyzes"));
    m_mennyiseg->bind(sorok, QStringLiteral("mennyiseg"));
    m_nevTeljes->bind(sorok, QStringLiteral("Nev_teljes"));
    m_szabad->bind(sorok, QStringLiteral("szabad"));
    if (sorok) m_sorAllapot = connect(sorok, &platform::db::Dataset::stateChanged, this, [this] { sorAllapot(); });
    sorAllapot();
}

// Sets which line controls can be used from the state of the line table. With m_sorok null, as
// after a save, the table is not read at all, and undo and post are off.
void TEGYEDI_57_rendelesForm::sorAllapot()
{
    // "Visszavonás" and the post while a line is being edited.
    bool szerkesztve = false, osszegZart = false;
    if (m_sorok) {
        const platform::db::MemTable& t = m_lap->MemoryTable();
        szerkesztve = t.isActive()
                      && (t.state() == platform::db::DatasetState::Edit || t.state() == platform::db::DatasetState::Insert);
        // The field is read only when there is a record to read: an existing line or one just
        // being inserted.
        osszegZart = t.isActive() && (!t.isEmpty() || szerkesztve)
                     && t.fieldByName(QStringLiteral("fobizonylaton_nem_jelenik_meg")).asInteger() == 1;
    }
    Visszavonas->setEnabled(szerkesztve);
    Rogzites_egy->setEnabled(szerkesztve);
    // The amount of a line hidden from the main document stays closed.
    DBEdit_Osszeg->setEnabled(!osszegZart);
    SpeedButton_osszeg->setEnabled(!osszegZart);
}

// Takes a control's object name, the form in which the document object names its target. An
// unknown or empty name, or a control that is hidden or disabled, leaves the focus where it is.
void TEGYEDI_57_rendelesForm::fokusz(const QString& vezerlo)
{
    QWidget* w = vezerlo == QLatin1String("DBEdit_mennyiseg")   ? static_cast<QWidget*>(DBEdit_mennyiseg)
                 : vezerlo == QLatin1String("DBMemoMegjegyzes") ? static_cast<QWidget*>(DBMemoMegjegyzes)
                 : vezerlo == QLatin1String("DBGridMAIN")       ? static_cast<QWidget*>(DBGridMAIN)
                                                                : nullptr;
    if (w && w->isVisible() && w->isEnabled()) w->setFocus();
}

void TEGYEDI_57_rendelesForm::UjtetelExecute()
{
    if (!vanPartner()) return;
    DBGridMAIN->setFocus();
    m_lap->ujSor();
    SpeedButton_EditItemNameClick();
}

void TEGYEDI_57_rendelesForm::SpeedButton_EditItemNameClick()
{
    if (!vanPartner()) return;
    const platform::db::MemTable& t = m_lap->MemoryTable();
    // An empty table has no line to give the item to, so one is opened. A line already being
    // inserted is used as it is.
    if (t.isEmpty() && t.state() != platform::db::DatasetState::Insert) m_lap->ujSor();
    // The line stays open for its quantity: the totals follow its post.
    const QString cel = m_lap->dokumentum().TetelTorzs();
    frissit();
    sorAllapot();
    // The name came from TetelTorzs(). eventFilter tells the document object which of the quantity
    // and the line note was clicked last.
    fokusz(cel);
}

// runAction() gives false when the post fails, and the quantity then gets the focus so that the
// user can correct it. A post that goes through redraws the totals and returns to the grid.
void TEGYEDI_57_rendelesForm::Rogzites_egyExecute()
{
    if (!platform::ui::runAction([this] { m_lap->tetelRogzites(); })) {
        fokusz(QStringLiteral("DBEdit_mennyiseg"));
        return;
    }
    frissit();
    fokusz(QStringLiteral("DBGridMAIN"));
}

void TEGYEDI_57_rendelesForm::VisszavonasExecute()
{
    DBGridMAIN->setFocus();
    m_lap->dokumentum().Visszavonas();
    frissit();
}

void TEGYEDI_57_rendelesForm::VonalkodExecute()
{
    if (!vanPartner()) return;
    // Runs until the prompt is left without a choice, so that several codes can be read in a row.
    // An item that was found is added and shown before the next prompt.
    for (;;) {
        const items::VonalkodValasz v = items::vonalkodBekeres();
        if (!v.valasztott) break;
        // No item behind the code: the prompt asks again.
        if (v.tetelKod == 0) continue;
        // A quantity that is not a number leaves the line's own (1).
        QString typed = v.mennyiseg.trimmed();
        // The decimal comma becomes a point for parse(): "2,5" is read as 2.5. An empty,
        // unreadable or zero quantity gives 1.
        typed.replace(u',', u'.');
        const std::optional<platform::Decimal> q = platform::Decimal::parse(typed);
        m_lap->ujTetel(v.tetelKod, q && !q->isZero() ? *q : platform::Decimal(1));
        frissit();
    }
}

void TEGYEDI_57_rendelesForm::TorlesExecute()
{
    auto& t = m_lap->MemoryTable();
    if (t.isEmpty()) return;
    QString kerdes;
    langOf(m_dm).GetLangText(QStringLiteral("All"), QStringLiteral("torolheto?"), kerdes,
                     QStringLiteral("Törölhető a kijelölt tétel?"));
    if (platform::ui::askQuestion(kerdes, IniFunct::DialogCaption())
        != platform::ui::DialogButton::Yes)
        return;
    const QModelIndex i = DBGridMAIN->currentIndex();
    // Grid rows count from 0 and record numbers from 1, so grid row 2 is record 3. The table is
    // moved there first, since deleteRecord() takes no row and works on the current record.
    if (i.isValid()) t.setRecNo(i.row() + 1);
    t.deleteRecord();
    m_lap->dokumentum().RefreshOsszeg();
    frissit();
}

// Enter is swallowed while the lines grid or a child of it has the focus, so the base class does
// not get to act on it. Other keys, and Enter elsewhere, go on to the base class.
void TEGYEDI_57_rendelesForm::keyPressEvent(QKeyEvent* e)
{
    const bool enter = e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter;
    if (enter && (DBGridMAIN->hasFocus() || DBGridMAIN->isAncestorOf(focusWidget()))) {
        e->accept();
        return;
    }
    LumaroForm::keyPressEvent(e);
}

// Checks the quantity only while a line is being edited or inserted; with none open there is
// nothing to refuse. The text is read the Hungarian way, so "1,5" passes, while an empty field,
// unreadable text or 0 brings the message and returns the focus with the text selected for
// overtyping.
bool TEGYEDI_57_rendelesForm::mennyisegElfogadva()
{
    const platform::db::MemTable& t = m_lap->MemoryTable();
    const bool szerkesztve = t.isActive()
                             && (t.state() == platform::db::DatasetState::Edit || t.state() == platform::db::DatasetState::Insert);
    if (!szerkesztve) return true;
    const std::optional<platform::Decimal> q = platform::Decimal::parseHungarian(DBEdit_mennyiseg->text());
    if (q && !q->isZero()) return true;
    platform::ui::showMessage(QStringLiteral("A mennyiség mező nem maradhat üresen!"), QStringLiteral("Tétel felviteli hiba"));
    DBEdit_mennyiseg->setFocus();
    DBEdit_mennyiseg->selectAll();
    return false;
}

// Sees the keys and clicks of the quantity, the amount and the two notes before the controls do.
// Returning true consumes the event; otherwise it goes on to the base class's filter.
bool TEGYEDI_57_rendelesForm::eventFilter(QObject* watched, QEvent* e)
{
    // A line's quantity of 0 is refused as it is entered, not only when the
    // line is posted.
    if (watched == DBEdit_mennyiseg && e->type() == QEvent::KeyPress) {
        const int k = static_cast<QKeyEvent*>(e)->key();
        // Consuming Enter keeps the focus in the field. With an accepted quantity the key goes on
        // as usual.
        if ((k == Qt::Key_Return || k == Qt::Key_Enter) && !mennyisegElfogadva()) return true;
    }
    if (watched == DBEdit_Osszeg && e->type() == QEvent::KeyPress) {
        // "*": the typed value × the quantity; "/": the typed value without
        // the line's VAT. The caret goes to the end.
        const QString k = static_cast<QKeyEvent*>(e)->text();
        if (k.size() == 1 && (k[0] == u'*' || k[0] == u'/') && m_osszegMezo) {
            // The key is first offered to the document object. Only if that takes it is the field
            // re-read and the character dropped; if it refuses or fails, vett stays false and the
            // key goes on to the field.
            bool vett = false;
            platform::ui::runAction([&] { vett = m_lap->dokumentum().OsszegBillentyu(k[0], DBEdit_Osszeg->text()); });
            if (vett) {
                m_osszegMezo->refresh();
                DBEdit_Osszeg->end(false);
                return true;
            }
        }
    }
    // The notes' clicks land on their viewports.
    QPlainTextEdit* memo = nullptr;
    // The amount field's filter is installed before the line note is created, so a null pointer is
    // allowed for.
    for (QPlainTextEdit* m : {DBMemoMegjegyzes, DBMemo_megjegyzes})
        if (m && watched == m->viewport()) memo = m;
    if (e->type() == QEvent::MouseButtonDblClick && memo) {
        platform::ui::runAction([&] { MegjegyzesSzerkesztes(memo); });
        return true;
    }
    // The last clicked of quantity and line note takes the typing after an
    // item pick.
    if (e->type() == QEvent::MouseButtonPress && m_sorok && (watched == DBEdit_mennyiseg || memo == DBMemoMegjegyzes))
        m_lap->dokumentum().setFokuszMezo(watched == DBEdit_mennyiseg ? QStringLiteral("DBEdit_mennyiseg")
                                                                      : QStringLiteral("DBMemoMegjegyzes"));
    // Put off to the event loop: the mouse press that brought the focus is handled after FocusIn
    // and would clear a selection made right here.
    if (e->type() == QEvent::FocusIn && watched == DBEdit_mennyiseg)
        QTimer::singleShot(0, DBEdit_mennyiseg, &QLineEdit::selectAll);
    return LumaroForm::eventFilter(watched, e);
}

void TEGYEDI_57_rendelesForm::SpeedButton_osszegClick()
{
    if (!m_osszegMezo || m_lap->MemoryTable().isEmpty()) return;
    // The price window is passed in as a callback, so the document object works with the chosen
    // price without creating the window itself. The field is re-read afterwards whatever was
    // chosen.
    m_lap->dokumentum().OsszegArValasztas([this](const platform::Decimal& listaar, const platform::Decimal& vegosszeg,
                                                 int tetelKod, const platform::Decimal& ertek) {
        return documents::entry::TRaktar_EgysegarSzerkesztoForm::valaszt(
            m_dm, m_lap->dokumentum().ArValasztoListaarrolIndul(), listaar, vegosszeg, tetelKod, ertek, this);
    });
    m_osszegMezo->refresh();
}

// Opens the editor for the header's or the line's note; the control's object name tells the
// document object which one is meant. A false result leaves the fields as they are. Otherwise the
// line note and the header fields are all refreshed, without telling the two cases apart.
void TEGYEDI_57_rendelesForm::MegjegyzesSzerkesztes(QPlainTextEdit* mezo)
{
    // A note being typed goes into its field before the editor opens.
    for (platform::db::Dataset* t : {static_cast<platform::db::Dataset*>(&m_lap->MemoryTable()),
                                     static_cast<platform::db::Dataset*>(&m_lap->FejMemoryTable())})
        if (t->state() == platform::db::DatasetState::Edit || t->state() == platform::db::DatasetState::Insert)
            emit t->updateRecord();
    const bool kesz = m_lap->dokumentum().MegjegyzesSzerkesztes(
        mezo->objectName(), [this](QStringList& sorok, const QString& cim, const QStringList& reszek) {
            return TMemo_editorForm::edit(sorok, cim, reszek, this);
        });
    if (!kesz) return;
    m_tetelMegjegyzes->refresh();
    for (auto& [binder, _] : m_fejMezok) binder->refresh();
    sorAllapot();
}

void TEGYEDI_57_rendelesForm::UjIdoszakExecute()
{
    // A new period is added in the period view. Leaving the daily page fires szobaOldalValtas(0),
    // which turns the nights into periods before the new one is made.
    if (PageControl_szobak->currentIndex() == 1) PageControl_szobak->setCurrentIndex(0);
    // With no room selected the data is empty and toInt() makes it 0, which is refused below.
    const int szoba = ComboBox_szoba->currentData().toInt();
    // Refused here, before a period the save could not write is made.
    if (szoba == 0) {
        platform::ui::showMessage(QStringLiteral("Az szálláshely oszlop nem maradhat üresen!"),
                                  QStringLiteral("Tétel felviteli hiba"));
        ComboBox_szoba->setFocus();
        return;
    }
    if (SpinEdit_fo->value() > 0) {
        // The check returns an error text, empty when nothing is wrong. It comes before
        // ujIdoszak(), so a refusal leaves no period without its guests, and it is skipped for 0
        // guests, when no guest entry is written.
        if (const QString h = m_lap->alapBesorolasHiba(); !h.isEmpty()) {
            platform::ui::showMessage(h, QStringLiteral("Tétel felviteli hiba"));
            return;
        }
    }
    const int p = m_lap->tartozkodas.ujIdoszak(szoba);
    if (SpinEdit_fo->value() > 0) m_lap->tartozkodas.idoszakVendeg(p, 0, SpinEdit_fo->value());
    szobakFrissitese();
}

void TEGYEDI_57_rendelesForm::FeltoltesExecute()
{
    const int sor = Grid_etkezes->currentRow();
    // With no row selected currentRow() is -1, and the first day serves as the source.
    m_lap->tartozkodas.Feltoltes(sor < 0 ? 0 : sor);
    etkezesFrissitese();
}

// Checks and saves through m_lap. Code 0 means that no document came of it: the sheet stays open
// and is redrawn. After a save the tables are released first, then the paper print runs if asked
// for, and accept() closes the sheet. EredmenyKod is set before that, because done() reads it.
void TEGYEDI_57_rendelesForm::RogzitesExecute(bool nyomtat)
{
    const TBizonylat b = m_lap->Ellenorzes_es_Rogzites();
    EredmenyKod = b.kod;
    if (b.kod != 0) {
        // The saved booking's tables are gone: the grid lets go of them.
        DBGridMAIN->setModel(nullptr);
        delete m_sorok;
        m_sorok = nullptr;
        // Has to come after m_sorok is set to null: sorAllapot(), run at its end, would otherwise
        // read the line table that is gone. It still unbinds m_osszegMezo, so that is deleted only
        // afterwards.
        sorSzerkesztoKotese(nullptr);
        delete m_osszegMezo;
        m_osszegMezo = nullptr;
    }
    if (b.kod != 0 && nyomtat)
        IniFunct::PrintBizonylat(IniFunct::PrintRequest{.kod = b.kod, .kind = IniFunct::PrintKind::Paper});
    if (b.kod != 0) accept();
    else frissit();
}

// accept(), reject() and the close button of a QDialog all end here, so the question is asked
// whichever way the sheet is left. Returning without calling the base class keeps it open. An
// existing booking, with FoglalasKod other than 0, closes without the question.
void TEGYEDI_57_rendelesForm::done(int result)
{
    // A new booking with lines not saved in this show: asked before closing.
    if (result != QDialog::Accepted && FoglalasKod == 0 && EredmenyKod == 0 && m_lap->MemoryTable().isActive()
        && !m_lap->MemoryTable().isEmpty()
        && platform::ui::askQuestion(QStringLiteral("Nem rögzített foglalás van a panelon, mégis be akarja zárni?"),
                                     IniFunct::DialogCaption())
               != platform::ui::DialogButton::Yes)
        return;
    // Reset, so that the next show of this form starts a new booking unless a code is set again.
    FoglalasKod = 0;
    LumaroForm::done(result);
}
