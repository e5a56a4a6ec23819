/*
 * Lets the user narrow, list and choose records while the adatok session object holds the filter
 * values, the query and the result. showEvent has the session prepare itself, then showFilters and
 * showList put its state on screen. readFilters carries the widgets' values back and has to run
 * before the session lists again or switches list type, or the user's edits are lost. Choosing
 * fills the session's valasztottak, and the window accepts once that is not empty. The partner
 * list is the exception to this flow: its edits go straight into adatok.partnerek.
 */
#include "documents/entry/window/szallitok_gyujtese_form.h"

#include <algorithm>

#include <QtGui/QAction>
#include <QtGui/QKeyEvent>
#include <QtWidgets/QButtonGroup>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QDateEdit>
#include <QtWidgets/QFormLayout>
#include <QtWidgets/QGroupBox>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QHeaderView>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QListWidget>
#include <QtWidgets/QPlainTextEdit>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QTableView>
#include <QtWidgets/QToolButton>
#include <QtWidgets/QVBoxLayout>

#include "data/ini_funct_print.h"
#include "data/pick_contract.h"
#include "data/windows/date_field.h"
#include "data/windows/ini_funct_forms.h"
#include "platform/ui/action_boundary.h"
#include "platform/ui/dialog_service.h"
#include "documents/entry/window/grid_oszlop.h"
#include "platform/widgets/dataset_model.h"

namespace documents::entry {

using Lista = SzallitokGyujtese::Lista;

// Builds and wires the widgets without touching the filters or the list; that waits for showEvent.
// The window keeps a reference to the session object and its grid model points at the query inside
// it, so the session must outlive the window.
TSzallitok_gyujteseForm::TSzallitok_gyujteseForm(TDM& dm, SzallitokGyujtese& a, QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::WindowStaysOnTopHint)
    , m_dm(dm)
    , adatok(a)
{
    setObjectName(QStringLiteral("Szallitok_gyujteseForm"));
    setWindowTitle(QStringLiteral("Szállítólevelek gyűjtése"));
    setModal(true);
    auto* root = new QVBoxLayout(this);

    auto* szurok = new QHBoxLayout;
    auto* bal = new QFormLayout;
    auto* datumok = new QHBoxLayout;
    DateTimePicker1 = dmwindows::dateField(this, QStringLiteral("DateTimePicker1"));
    DateTimePicker2 = dmwindows::dateField(this, QStringLiteral("DateTimePicker2"));
    datumok->addWidget(DateTimePicker1);
    datumok->addWidget(DateTimePicker2);
    bal->addRow(QStringLiteral("Bizonylat kelte:"), datumok);
    auto* partnerSor = new QHBoxLayout;
    ListBox_partner_nev = new QListWidget;
    ListBox_partner_nev->setObjectName(QStringLiteral("ListBox_partner_nev"));
    ListBox_partner_nev->setToolTip(QStringLiteral("Delete - kijelölt tétel törlése\r\nBackspace - teljes törlés"));
    ListBox_partner_nev->setMaximumHeight(60);
    SpeedButton_Partner = new QToolButton;
    SpeedButton_Partner->setObjectName(QStringLiteral("SpeedButton_Partner"));
    SpeedButton_Partner->setText(QStringLiteral("Partner törzs"));
    partnerSor->addWidget(ListBox_partner_nev, 1);
    partnerSor->addWidget(SpeedButton_Partner);
    bal->addRow(QStringLiteral("Partner:"), partnerSor);
    RxLookupEdit_mn = new QComboBox;
    RxLookupEdit_mn->setObjectName(QStringLiteral("RxLookupEdit_mn"));
    bal->addRow(QStringLiteral("Mozgásnem:"), RxLookupEdit_mn);
    Edit_Megjegyzes = new QLineEdit;
    Edit_Megjegyzes->setObjectName(QStringLiteral("Edit_Megjegyzes"));
    bal->addRow(QStringLiteral("Megjegyzés:"), Edit_Megjegyzes);
    Edit_deviza = new QLineEdit;
    Edit_deviza->setObjectName(QStringLiteral("Edit_deviza"));
    Edit_deviza->setReadOnly(true);
    bal->addRow(QStringLiteral("Deviza:"), Edit_deviza);
    Edit_projekt_nev = new QLineEdit;
    Edit_projekt_nev->setObjectName(QStringLiteral("Edit_projekt_nev"));
    Edit_projekt_nev->setReadOnly(true);
    bal->addRow(QStringLiteral("Projekt szűrő:"), Edit_projekt_nev);
    szurok->addLayout(bal, 1);
    auto* raktarDoboz = new QGroupBox(QStringLiteral(" Raktárak "));
    auto* rl = new QVBoxLayout(raktarDoboz);
    CheckListBox_raktar_kod = new QListWidget;
    CheckListBox_raktar_kod->setObjectName(QStringLiteral("CheckListBox_raktar_kod"));
    // With this policy Qt builds the context menu from the actions added to the list, so the two
    // actions below need no menu code of their own.
    CheckListBox_raktar_kod->setContextMenuPolicy(Qt::ActionsContextMenu);
    auto* mind = new QAction(QStringLiteral("Mindet kijelöli"), CheckListBox_raktar_kod);
    mind->setObjectName(QStringLiteral("MindetKijelol"));
    auto* semmi = new QAction(QStringLiteral("Minden kijelölést töröl"), CheckListBox_raktar_kod);
    semmi->setObjectName(QStringLiteral("MindetTorli"));
    CheckListBox_raktar_kod->addAction(mind);
    CheckListBox_raktar_kod->addAction(semmi);
    rl->addWidget(CheckListBox_raktar_kod);
    szurok->addWidget(raktarDoboz);
    root->addLayout(szurok);

    auto* listak = new QHBoxLayout;
    auto* csoport = new QButtonGroup(this);
    csoport->setExclusive(true);
    // Makes one checkable list button and ties it to its list type. The outer lambda captures by
    // reference because it runs only inside the constructor; the click handler outlives it and
    // therefore copies this and l.
    auto listaGomb = [&](const char* nev, const char* felirat, Lista l) {
        auto* b = new QToolButton;
        b->setObjectName(QString::fromLatin1(nev));
        b->setText(QString::fromUtf8(felirat));
        b->setCheckable(true);
        csoport->addButton(b);
        listak->addWidget(b);
        connect(b, &QToolButton::clicked, this, [this, l] { platform::ui::runAction([this, l] { setLista(l); }); });
        return b;
    };
    SpeedButton_szallito = listaGomb("SpeedButton_szallito", "Szállítólevelek", Lista::Szallito);
    SpeedButton_pszallito = listaGomb("SpeedButton_pszallito", "Projekt átadás szállítók", Lista::ProjektSzallito);
    SpeedButton_eszamla = listaGomb("SpeedButton_eszamla", "Előlegszámlák", Lista::Eloleg);
    SpeedButton_munkalapok = listaGomb("SpeedButton_munkalapok", "Munkalapok", Lista::Munkalap);
    listak->addStretch();
    root->addLayout(listak);

    auto* kozep = new QHBoxLayout;
    DBGridMAIN = new QTableView;
    DBGridMAIN->setObjectName(QStringLiteral("DBGridMAIN"));
    m_model = new platform::ui::DatasetModel(&adatok.raktar_mozgas_fej_ZQuery, this);
    // The first argument of each entry is the field name looked up in the query, so renaming a
    // field in the query has to be matched here.
    m_model->setColumns({
        oszlop(QStringLiteral("bizonylatszam"), QStringLiteral("Szállító szám"), 110, 0),
        oszlop(QStringLiteral("raktar_mozgas_bizonylat"), QStringLiteral("Raktári bizonylat"), 110, 1),
        oszlop(QStringLiteral("datum"), QStringLiteral("Dátum"), 80, 2),
        oszlop(QStringLiteral("telj_datum"), QStringLiteral("Telj. dátum"), 80, 3),
        oszlop(QStringLiteral("netto_arbevetel_vegosszeg_huf"), QStringLiteral("Nettó összeg HUF"), 100, 4),
        oszlop(QStringLiteral("brutto_arbevetel_vegosszeg_huf"), QStringLiteral("Bruttó összeg HUF"), 100, 5),
        oszlop(QStringLiteral("fennallo_huf"), QStringLiteral("Fennálló összeg HUF"), 100, 6),
        oszlop(QStringLiteral("deviza_nev"), QStringLiteral("Deviza"), 50, 7),
        oszlop(QStringLiteral("netto_arbevetel_vegosszeg"), QStringLiteral("Nettó összeg"), 100, 8),
        oszlop(QStringLiteral("brutto_arbevetel_vegosszeg"), QStringLiteral("Bruttó összeg"), 100, 9),
        oszlop(QStringLiteral("fennallo"), QStringLiteral("Fennálló összeg"), 100, 10),
        oszlop(QStringLiteral("nev"), QStringLiteral("Vevő"), 150, 11),
        oszlop(QStringLiteral("telepules"), QStringLiteral("Település"), 100, 12),
        oszlop(QStringLiteral("cim"), QStringLiteral("Cím"), 120, 13),
        oszlop(QStringLiteral("adoszam"), QStringLiteral("Adószám"), 100, 14),
        oszlop(QStringLiteral("orszag"), QStringLiteral("Ország"), 80, 15),
        oszlop(QStringLiteral("iszam"), QStringLiteral("Irányítószám"), 60, 16),
        oszlop(QStringLiteral("projekt"), QStringLiteral("Projekt"), 60, 17),
        oszlop(QStringLiteral("megjegyzes"), QStringLiteral("Megjegyzés"), 150, 18),
        oszlop(QStringLiteral("hivszam"), QStringLiteral("Hivatkozási szám"), 100, 19),
    });
    DBGridMAIN->setModel(m_model);
    DBGridMAIN->setSelectionBehavior(QAbstractItemView::SelectRows);
    // Several rows may be selected at once; KivalasztExecute passes them on together. Editing is
    // switched off below, which also leaves the double click free for choosing.
    DBGridMAIN->setSelectionMode(QAbstractItemView::ExtendedSelection);
    DBGridMAIN->setEditTriggers(QAbstractItemView::NoEditTriggers);
    // setModel gives the view a new selection model, so this line and the currentRowChanged
    // connection further down must stay after it; bound earlier they would miss the selection the
    // user sees.
    m_model->followCurrent(DBGridMAIN->selectionModel());
    kozep->addWidget(DBGridMAIN, 3);
    DBMemo1 = new QPlainTextEdit;
    DBMemo1->setObjectName(QStringLiteral("DBMemo1"));
    DBMemo1->setReadOnly(true);
    kozep->addWidget(DBMemo1, 1);
    root->addLayout(kozep, 1);

    auto* gombok = new QHBoxLayout;
    // Makes one push button of the bottom row. Auto-default is off because a QDialog otherwise
    // presses such a button on Enter, while here Enter in a filter is meant to refresh the list.
    auto gomb = [&](const char* nev, const char* felirat, const char* tipp = nullptr) {
        auto* b = new QPushButton(QString::fromUtf8(felirat));
        b->setObjectName(QString::fromLatin1(nev));
        b->setAutoDefault(false);
        if (tipp) b->setToolTip(QString::fromUtf8(tipp));
        gombok->addWidget(b);
        return b;
    };
    KivalasztButton = gomb("KivalasztButton", "Kiválasztás");
    MindenButton = gomb("MindenButton", "Minden bizonylat kiválasztása");
    FrissitButton = gomb("FrissitButton", "Frissítés");
    FobizonylatButton = gomb("FobizonylatButton", "Főbizonylat", "Főbizonylat megjelenítés");
    RaktarbizonylatButton = gomb("RaktarbizonylatButton", "Raktármozgás bizonylat", "Raktármozgás bizonylat megjelenítés");
    gombok->addStretch();
    KilepesButton = gomb("KilepesButton", "Kilépés");
    root->addLayout(gombok);

    connect(KivalasztButton, &QPushButton::clicked, this, &TSzallitok_gyujteseForm::KivalasztExecute);
    connect(MindenButton, &QPushButton::clicked, this, &TSzallitok_gyujteseForm::Kivalasztas_minden_tetelExecute);
    connect(FrissitButton, &QPushButton::clicked, this, &TSzallitok_gyujteseForm::FrissitExecute);
    connect(FobizonylatButton, &QPushButton::clicked, this, [this] { nezet(true); });
    connect(RaktarbizonylatButton, &QPushButton::clicked, this, [this] { nezet(false); });
    connect(KilepesButton, &QPushButton::clicked, this, &QDialog::reject);
    connect(SpeedButton_Partner, &QToolButton::clicked, this, [this] { partnerValasztas(); });
    // A double click chooses only while at most one row is selected. With two or more rows
    // selected it does nothing, and the choice has to be made with the button.
    connect(DBGridMAIN, &QTableView::doubleClicked, this, [this] {
        if (DBGridMAIN->selectionModel()->selectedRows().size() <= 1) KivalasztExecute();
    });
    // The memo text comes from the query's current record, not from the row number of the signal,
    // so the query has to stand on the new row by then. A closed or empty query has no record to
    // read and clears the memo.
    connect(DBGridMAIN->selectionModel(), &QItemSelectionModel::currentRowChanged, this, [this] {
        const auto& q = adatok.raktar_mozgas_fej_ZQuery;
        DBMemo1->setPlainText(q.isActive() && !q.isEmpty() ? q.fieldByName(QStringLiteral("megjegyzes")).asString() : QString());
    });
    // Marks the list as out of date after a filter edit: ImageIndex 1 on the refresh button means
    // the filters have changed, 0 means no edit is pending. While m_filling is set the widgets are
    // being loaded by showFilters, and those changes must not count as edits.
    auto valtozott = [this] {
        if (m_filling) return;
        FrissitButton->setProperty("ImageIndex", 1);
    };
    connect(DateTimePicker1, &QDateEdit::dateChanged, this, valtozott);
    connect(DateTimePicker2, &QDateEdit::dateChanged, this, valtozott);
    // textEdited fires for typing only, not for setText. The date, combo and check list signals
    // around it also fire on changes made by code, which is why valtozott needs the m_filling
    // test.
    connect(Edit_Megjegyzes, &QLineEdit::textEdited, this, valtozott);
    connect(RxLookupEdit_mn, &QComboBox::currentIndexChanged, this, valtozott);
    connect(CheckListBox_raktar_kod, &QListWidget::itemChanged, this, valtozott);
    // Each item whose state really changes already reports itself through itemChanged. The closing
    // call marks the list even when all the items were ticked before and no signal came.
    connect(mind, &QAction::triggered, this, [this, valtozott] {
        for (int i = 0; i < CheckListBox_raktar_kod->count(); ++i) CheckListBox_raktar_kod->item(i)->setCheckState(Qt::Checked);
        valtozott();
    });
    connect(semmi, &QAction::triggered, this, [this, valtozott] {
        for (int i = 0; i < CheckListBox_raktar_kod->count(); ++i)
            CheckListBox_raktar_kod->item(i)->setCheckState(Qt::Unchecked);
        valtozott();
    });
    // These are the widgets whose key presses eventFilter sees. A new filter widget has to be
    // added here for Enter to refresh the list from it.
    for (QWidget* w : std::initializer_list<QWidget*>{DateTimePicker1, DateTimePicker2, Edit_Megjegyzes, RxLookupEdit_mn,
                                                      CheckListBox_raktar_kod, ListBox_partner_nev})
        w->installEventFilter(this);
}

// The order matters: FormShow sets up the session first, because showFilters and showList only
// copy what the session holds at that moment. It runs again each time the window is shown, so the
// widgets are reloaded from the session then.
void TSzallitok_gyujteseForm::showEvent(QShowEvent* e)
{
    IniFunct::SetFormAppearance(m_dm, this);
    platform::ui::runAction([this] { adatok.FormShow(); });
    showFilters();
    showList();
    IniFunct::LoadGridLayout(m_dm, objectName(), DBGridMAIN);
    QDialog::showEvent(e);
}

// Copies the session's state into the widgets and overwrites whatever they held, so callers that
// want to keep the user's input run readFilters first. m_filling stays set throughout, because
// clearing and refilling the combo and the check list would otherwise mark the list as out of
// date.
void TSzallitok_gyujteseForm::showFilters()
{
    m_filling = true;
    DateTimePicker1->setDate(adatok.datum1);
    DateTimePicker2->setDate(adatok.datum2);
    Edit_Megjegyzes->setText(adatok.megjegyzesSzuro);
    Edit_deviza->setText(adatok.deviza);
    Edit_projekt_nev->setText(adatok.projektSzoveg);
    QPalette p = Edit_projekt_nev->palette();
    // The else branch takes the window's own base colour, so a red background left from an earlier
    // call disappears once projektHianyzik is false.
    p.setColor(QPalette::Base, adatok.projektHianyzik ? QColor(Qt::red) : palette().color(QPalette::Base));
    Edit_projekt_nev->setPalette(p);
    ListBox_partner_nev->clear();
    // Rows are added in the order of adatok.partnerek, and the Delete key relies on this: it uses
    // the row number as the index into that list.
    for (const auto& partner : adatok.partnerek) ListBox_partner_nev->addItem(partner.nev);
    CheckListBox_raktar_kod->clear();
    // Row i of the check list stands for adatok.raktarak[i]. The items carry only the name, so
    // readFilters finds the code by position; sorting or skipping rows here would tick the wrong
    // warehouses.
    for (const auto& r : adatok.raktarak) {
        auto* item = new QListWidgetItem(r.nev, CheckListBox_raktar_kod);
        item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
        item->setCheckState(adatok.bejeloltRaktarak.contains(r.kod) ? Qt::Checked : Qt::Unchecked);
    }
    CheckListBox_raktar_kod->setEnabled(adatok.raktarListaEngedelyezett);
    RxLookupEdit_mn->clear();
    // The blank first entry carries 0 and stands for no movement type chosen. findData returns -1
    // for a code that is not in the list, and qMax turns this into index 0: with mozgasnem 7 and
    // only 3 and 5 offered, the blank entry is shown, and the next readFilters stores 0.
    RxLookupEdit_mn->addItem(QString(), 0);
    for (const auto& m : adatok.mozgasnemek) RxLookupEdit_mn->addItem(m.nev, m.kod);
    RxLookupEdit_mn->setCurrentIndex(qMax(0, RxLookupEdit_mn->findData(adatok.mozgasnem)));
    RxLookupEdit_mn->setEnabled(adatok.mozgasnemModosithato);
    SpeedButton_Partner->setEnabled(adatok.partnerGombEngedelyezett);
    const Lista l = adatok.lista();
    // The buttons form an exclusive group, where unchecking the checked button has no effect; the
    // one call that passes true moves the mark. If Szallito is checked and the session holds
    // Munkalap, the first call is ignored and the last one switches both.
    SpeedButton_szallito->setChecked(l == Lista::Szallito);
    SpeedButton_pszallito->setChecked(l == Lista::ProjektSzallito);
    SpeedButton_eszamla->setChecked(l == Lista::Eloleg);
    SpeedButton_munkalapok->setChecked(l == Lista::Munkalap);
    FrissitButton->setProperty("ImageIndex", 0);
    m_filling = false;
}

// Takes over only what the user can edit in place. Currency and project are read-only here, and
// the partners are already kept up to date in the session by partnerValasztas and eventFilter.
void TSzallitok_gyujteseForm::readFilters()
{
    adatok.datum1 = DateTimePicker1->date();
    adatok.datum2 = DateTimePicker2->date();
    adatok.megjegyzesSzuro = Edit_Megjegyzes->text();
    adatok.mozgasnem = RxLookupEdit_mn->currentData().toInt();
    // The set is emptied first, so a warehouse that was unticked since the last read drops out.
    // The second bound in the loop keeps the index inside raktarak should the two lists differ in
    // length.
    adatok.bejeloltRaktarak.clear();
    for (int i = 0; i < CheckListBox_raktar_kod->count() && i < adatok.raktarak.size(); ++i)
        if (CheckListBox_raktar_kod->item(i)->checkState() == Qt::Checked) adatok.bejeloltRaktarak.insert(adatok.raktarak[i].kod);
}

// Brings the buttons and the selection in line with the query after a listing. Selecting row 0
// gives the user a current record at once; with a closed or empty query nothing is selected and
// choosing is disabled.
void TSzallitok_gyujteseForm::showList()
{
    const auto& q = adatok.raktar_mozgas_fej_ZQuery;
    KivalasztButton->setEnabled(q.isActive() && !q.isEmpty());
    if (q.isActive() && !q.isEmpty()) DBGridMAIN->selectRow(0);
}

// Saves the edited filters before the switch, since the session may set other values for the new
// list and showFilters then replaces the widgets' contents. The list buttons call it inside
// runAction.
void TSzallitok_gyujteseForm::setLista(Lista lista)
{
    readFilters();
    adatok.setLista(lista);
    showFilters();
    showList();
}

// Runs from the refresh button and from Enter in a filter. It does not call showFilters, so the
// widgets keep what the user entered.
void TSzallitok_gyujteseForm::FrissitExecute()
{
    platform::ui::runAction([this] {
        readFilters();
        adatok.Frissit();
    });
    FrissitButton->setProperty("ImageIndex", 0);
    showList();
}

void TSzallitok_gyujteseForm::KivalasztExecute()
{
    QList<int> sorok;
    // selectedRows promises no order, so the rows are sorted into grid order: a selection made as
    // 5, 2, 3 is handed over as 2, 3, 5. A single selected row is sent as an empty list instead.
    for (const QModelIndex& i : DBGridMAIN->selectionModel()->selectedRows()) sorok << i.row();
    std::sort(sorok.begin(), sorok.end());
    if (sorok.size() <= 1) sorok.clear(); // the current row
    platform::ui::runAction([this, &sorok] { adatok.Kivalaszt(sorok); });
    // The window stays open when the session chose nothing, so the user can pick something else.
    if (!adatok.valasztottak.isEmpty()) accept();
}

// Ignores the grid selection and leaves it to the session to go through the list; the window
// closes under the same condition as in KivalasztExecute.
void TSzallitok_gyujteseForm::Kivalasztas_minden_tetelExecute()
{
    platform::ui::runAction([this] { adatok.Kivalasztas_minden_tetel(); });
    if (!adatok.valasztottak.isEmpty()) accept();
}

void TSzallitok_gyujteseForm::partnerValasztas()
{
    // F2 in the partner list also leads here and is not stopped by a disabled button, so the
    // permission is tested again.
    if (!SpeedButton_Partner->isEnabled()) return;
    pick::PartnerPickRequest req;
    req.partnerTipusIndex = 0; // "Vevő"
    req.hasznalatbanIndex = 0;
    const pick::PartnerPickResult r = pick::PartnerPick::pick(req);
    if (!r.picked()) return;
    // A pick of several partners arrives as a list. When that is empty, the single code is used,
    // so the loop below handles both cases.
    QStringList kodok = r.KivalasztottKodok;
    if (kodok.isEmpty()) kodok << r.KivalasztottKod;
    platform::ui::runAction([this, &kodok] {
        // The first partner the session refuses ends the loop: with codes 12, 15 and 18 and 15
        // refused, 18 is not tried. The list box is then refilled from the session, so it shows
        // what was really taken.
        for (const QString& k : kodok)
            if (!adatok.partnerHozzaadas(k.toInt())) break;
    });
    m_filling = true;
    ListBox_partner_nev->clear();
    for (const auto& partner : adatok.partnerek) ListBox_partner_nev->addItem(partner.nev);
    m_filling = false;
    // The list box has no change signal tied to valtozott, so the mark is set by hand here and in
    // eventFilter.
    FrissitButton->setProperty("ImageIndex", 1);
}

// Previews the query's current record, whatever number of rows is selected. Both buttons send the
// same kod, and only the role decides which document is printed. With no record, the stock
// movement button shows a message while the other one returns silently.
void TSzallitok_gyujteseForm::nezet(bool fobizonylat)
{
    const auto& q = adatok.raktar_mozgas_fej_ZQuery;
    if (!q.isActive() || q.isEmpty()) {
        if (!fobizonylat)
            platform::ui::showMessage(QStringLiteral("Nincs kijelölt tétel!"), QStringLiteral("Bizonylat megjelenítési hiba"));
        return;
    }
    IniFunct::PrintRequest r;
    r.kod = int(q.fieldByName(QStringLiteral("kod")).asInteger());
    r.kind = IniFunct::PrintKind::Preview;
    r.role = fobizonylat ? IniFunct::PrintRole::Document : IniFunct::PrintRole::StockMovement;
    platform::ui::runAction([&r] { IniFunct::PrintBizonylat(r); });
}

// Handles keys before the watched widget gets them; returning true consumes the key, so neither
// the widget nor the dialog acts on it as well. Other keys go on to QDialog.
bool TSzallitok_gyujteseForm::eventFilter(QObject* watched, QEvent* e)
{
    if (e->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(e)->key();
        if (watched == ListBox_partner_nev) {
            // currentRow is -1 when no partner is current; Delete then changes nothing and is
            // passed on.
            if (key == Qt::Key_Delete && ListBox_partner_nev->currentRow() >= 0) {
                // The session entry and the row must go together, or later row numbers would point
                // at the wrong partner. The session is changed first, while currentRow still names
                // the deleted row.
                adatok.partnerek.removeAt(ListBox_partner_nev->currentRow());
                // takeItem removes the item from the widget and hands its ownership to the caller,
                // hence the delete.
                delete ListBox_partner_nev->takeItem(ListBox_partner_nev->currentRow());
                FrissitButton->setProperty("ImageIndex", 1);
                return true;
            }
            if (key == Qt::Key_Backspace) {
                adatok.partnerek.clear();
                ListBox_partner_nev->clear();
                FrissitButton->setProperty("ImageIndex", 1);
                return true;
            }
            if (key == Qt::Key_F2) {
                partnerValasztas();
                return true;
            }
        }
        // Enter in a filter lists again.
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            FrissitExecute();
            return true;
        }
    }
    return QDialog::eventFilter(watched, e);
}

} // namespace documents::entry
