/*
 * Edits the product fee rows of one document line, together with the legal ground and the amount
 * of the fee taken over. The data sit in two memory tables, and the controls are bound to the
 * current record of these, so what is typed goes into the tables and not into variables of the
 * window. Field events work out the amount and refuse bad fee codes. RmKod is read when a row is
 * added and BizonylatSor when the window is shown, so both must be set by then. Saving finishes
 * pending edits and closes with OK; the rows then wait in the tables.
 */
#include "documents/entry/window/raktarmozgas_termekdij_form.h"

#include <QtGui/QAction>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QFormLayout>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QHeaderView>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QTableView>
#include <QtWidgets/QToolButton>
#include <QtWidgets/QVBoxLayout>

#include "data/windows/ini_funct_forms.h"
#include "documents/entry/session/document_tables.h"
#include "platform/db/db_error.h"
#include "platform/ui/action_boundary.h"
#include "platform/widgets/dataset_model.h"
#include "platform/ui/dialog_service.h"
#include "platform/widgets/field_binder.h"

using platform::Decimal;
using platform::db::DatasetState;
using platform::db::Field;

namespace {

// The fee code column holds 20 characters: a longer code (or one shorter
// than 2) is refused without a word, the edit keeping the old value.
constexpr int kKodMin = 2;
constexpr int kKodMax = 20;

// Besides creating the action, this adds it to the owner widget; a shortcut works only for an
// action that belongs to some widget.
QAction* action(QWidget* owner, const char* name, const QString& text)
{
    auto* a = new QAction(text, owner);
    a->setObjectName(QString::fromLatin1(name));
    owner->addAction(a);
    return a;
}

// The default action gives the button its text, its enabled state and its click. The button has no
// parent yet; the layout it is put into provides one.
QToolButton* gomb(QAction* a)
{
    auto* b = new QToolButton;
    b->setDefaultAction(a);
    b->setToolButtonStyle(Qt::ToolButtonTextOnly);
    return b;
}

} // namespace

// Runs in parallel with atvallalasSzovegek: the code at a position belongs to the text at the same
// position, so index 3 pairs 02_ab with the text of (5) ab). Both lists have 13 entries and must
// be extended together and at the same place. The list is built at the first call and lives to the
// end of the program, so the reference stays valid.
const QStringList& Traktarmozgas_termekdijForm::atvallalasKodok()
{
    static const QStringList kodok = {QString(),         QStringLiteral("01"),    QStringLiteral("02_aa"),
                                      QStringLiteral("02_ab"), QStringLiteral("02_b"), QStringLiteral("02_c"),
                                      QStringLiteral("02_d"),  QStringLiteral("02_ea"), QStringLiteral("02_eb"),
                                      QStringLiteral("02_fa"), QStringLiteral("02_fb"), QStringLiteral("02_ga"),
                                      QStringLiteral("02_gb")};
    return kodok;
}

// The order here is bound to atvallalasKodok. A text moved or inserted alone would shift the ones
// after it, and the combo would then store the wrong code for them.
const QStringList& Traktarmozgas_termekdijForm::atvallalasSzovegek()
{
    static const QStringList szovegek = {
        QStringLiteral("-"),
        QStringLiteral("(4) bekezdés szerint az eladó (első belföldi forgalomba hozó) vállalja át a vevő "
                       "termékdíj-kötelezettségét"),
        QStringLiteral("(5) aa) alpontja szerint a vevő szerződés alapján átvállalja az eladó termékdíj-kötelezettségét"),
        QStringLiteral("(5) ab) alpontja szerint értékesítés belföldi vevője, ha az átvállalt kötelezettséggel "
                       "megvásárolt termékdíjköteles termék legalább hatvan százalékát külföldre értékesíti,"),
        QStringLiteral("(5) b) alpontja szerint a bérgyártó"),
        QStringLiteral("(5) c) alpontja szerint a 1234/2007/EK rendelet szerinti mezőgazdasági termelői szerveződésen "
                       "keresztül forgalomba hozott termékdíjköteles termék esetén a termelői szerveződés"),
        QStringLiteral("(5) d) alpontja szerint csomagolószer esetében - ide nem értve a csomagolást alkotó "
                       "csomagolószert- az azt változatlan formában és állapotban vagy más kiszerelésben "
                       "továbbértékesítő vagy saját célra felhasználó első belföldi vevő"),
        QStringLiteral("(5) ea) alpontja szerint első belföldi vevője"),
        QStringLiteral("(5) eb) alpontja szerint a d) pont szerinti értékesítés belföldi vevője, ha csomagolást hoz vagy "
                       "bércsomagoltatás keretében csomagolást hozat létre a csomagolószerből, továbbá ha az "
                       "újrahasználható"),
        QStringLiteral("(5) fa) alpontja szerint első belföldi vevő"),
        QStringLiteral("(5) fb) alpontja szerint a d) pont szerinti értékesítés belföldi vevője"),
        QStringLiteral("(5) ga) alpontja szerint első belföldi vevő"),
        QStringLiteral("(5) gb) alpontja szerint a d) pont szerinti értékesítés belföldi vevője átvállalhatja"),
    };
    return szovegek;
}

// The order of the blocks matters: the tables get their fields first, because the events and the
// bound controls look fields up by name, and the actions must exist before the layout makes
// buttons of them.
Traktarmozgas_termekdijForm::Traktarmozgas_termekdijForm(TDM& dm, QWidget* parent)
    : QDialog(parent)
    , m_dm(dm)
{
    setObjectName(QStringLiteral("Traktarmozgas_termekdijForm"));
    setWindowTitle(QStringLiteral("Termékdíj sorok karbantartása"));

    // -- the tables
    documents::entry::defineTermekdijMemoryTable(TermekdijMemoryTable);
    TermekdijAtvallalasMemoryTable.setName(QStringLiteral("TermekdijAtvallalasMemoryTable"));
    // The longest of the codes, such as 02_aa, has 5 characters, so 10 leaves room.
    TermekdijAtvallalasMemoryTable.addField(QStringLiteral("atvallalas_kod"), platform::db::FieldType::String, {}, 10);
    TermekdijAtvallalasMemoryTable.addField(QStringLiteral("atvallalt_osszeg"), platform::db::FieldType::Decimal);
    TermekdijAtvallalasMemoryTable.createFields();
    TermekdijMemoryTable.open();
    TermekdijAtvallalasMemoryTable.open();

    platform::db::MemTable& t = TermekdijMemoryTable;
    // Runs for each new record and gives it its starting values, so the bound controls show them
    // at once.
    t.events().onNewRecord = [this](platform::db::Dataset& d) {
        // A row typed here stands for no fee row of the item.
        d.fieldByName(QStringLiteral("kod")).setAsInteger(0);
        // RmKod is read through `this` when the row is added, not when the window is built, so a
        // later value is the one that counts.
        d.fieldByName(QStringLiteral("rm_kod")).setAsInteger(RmKod);
        // With a quantity of 1 the amount equals the rate until the user types another quantity.
        d.fieldByName(QStringLiteral("mennyiseg")).setAsDecimal(Decimal(1));
        d.fieldByName(QStringLiteral("atvallalt_osszeg")).setAsDecimal(Decimal());
    };
    // The amount is quantity times rate of the current record: 3 at a rate of 19 gives 57. The
    // handler hangs on both factors, so it does not matter which is typed first. The amount field
    // gets no such handler here, so setting it does not start the calculation again.
    auto osszeg = [this](Field&) {
        platform::db::MemTable& r = TermekdijMemoryTable;
        r.fieldByName(QStringLiteral("termekdij_osszege"))
            .setAsDecimal(r.fieldByName(QStringLiteral("mennyiseg")).asDecimal()
                          * r.fieldByName(QStringLiteral("termekdij_dijtetele")).asDecimal());
    };
    t.fieldByName(QStringLiteral("mennyiseg")).setOnChange(osszeg);
    t.fieldByName(QStringLiteral("termekdij_dijtetele")).setOnChange(osszeg);
    t.fieldByName(QStringLiteral("termekdij_kod")).setOnValidate([](Field&, QVariant& v) {
        // Both limits are allowed: 2 and 20 characters pass, while 1 and 21 are refused, as is an
        // empty code with its length of 0. Blanks count as characters, since nothing is trimmed.
        const int n = int(v.toString().size());
        if (n < kKodMin || n > kKodMax) throw platform::db::SilentAbort();
    });

    // -- the controls
    Edit_bizonylat_sor = new QLineEdit;
    Edit_bizonylat_sor->setObjectName(QStringLiteral("Edit_bizonylat_sor"));
    Edit_bizonylat_sor->setReadOnly(true);

    DBCtrlGrid = new QTableView;
    DBCtrlGrid->setObjectName(QStringLiteral("DBCtrlGrid"));
    auto* model = new platform::ui::DatasetModel(&TermekdijMemoryTable, DBCtrlGrid);
    DBCtrlGrid->setModel(model);
    // The grid serves only to read and to choose a row; the values are changed in the controls
    // below it, which follow the table's current record.
    DBCtrlGrid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    DBCtrlGrid->setSelectionBehavior(QAbstractItemView::SelectRows);
    DBCtrlGrid->verticalHeader()->setDefaultSectionSize(22);
    // Room for seven rows: 7 × 22 = 154 pixels, plus the height of the header and 4 more.
    DBCtrlGrid->setMinimumHeight(7 * 22 + DBCtrlGrid->horizontalHeader()->sizeHint().height() + 4);
    // Only the columns the user fills and reads.
    const QStringList latszik = {QStringLiteral("termek_kod_kategoria"), QStringLiteral("dijtetel_egysege"),
                                 QStringLiteral("termekdij_kod"),        QStringLiteral("termekdij_dijtetele"),
                                 QStringLiteral("mennyiseg"),            QStringLiteral("termekdij_osszege")};
    // Model column c is taken to be table field c, and a column is hidden unless its field name is
    // in the list. A field newly added to the table therefore stays hidden until it is named
    // there.
    for (int c = 0; c < model->columnCount(); ++c)
        DBCtrlGrid->setColumnHidden(c, !latszik.contains(TermekdijMemoryTable.field(c).name()));

    DBComboBox_kategoria = new QComboBox;
    DBComboBox_kategoria->setObjectName(QStringLiteral("DBComboBox_kategoria"));
    // The combo offers fixed values and works on the field of the current fee row, as does the one
    // for the unit.
    platform::ui::bindValueCombo(DBComboBox_kategoria, &t, QStringLiteral("termek_kod_kategoria"),
                                 {QStringLiteral("Kt"), QStringLiteral("Csk")});
    DBComboBox_egyseg = new QComboBox;
    DBComboBox_egyseg->setObjectName(QStringLiteral("DBComboBox_egyseg"));
    platform::ui::bindValueCombo(DBComboBox_egyseg, &t, QStringLiteral("dijtetel_egysege"),
                                 {QStringLiteral("kg"), QStringLiteral("db")});
    // Makes an edit bound to one field of the fee table. The widget's name and the field's name
    // are given separately because they differ, as with DBEdit_dijtetel and termekdij_dijtetele.
    auto edit = [&](const char* name, const char* field, bool readOnly = false) {
        auto* e = new QLineEdit;
        e->setObjectName(QString::fromLatin1(name));
        e->setReadOnly(readOnly);
        platform::ui::bindLineEdit(e, &t, QString::fromLatin1(field));
        return e;
    };
    DBEdit_termekdij_kod = edit("DBEdit_termekdij_kod", "termekdij_kod");
    DBEdit_dijtetel = edit("DBEdit_dijtetel", "termekdij_dijtetele");
    DBEdit_mennyiseg = edit("DBEdit_mennyiseg", "mennyiseg");
    // Read-only, because the amount is worked out from quantity and rate; a typed value would be
    // overwritten at their next change.
    DBEdit_osszeg = edit("DBEdit_osszeg", "termekdij_osszege", true);

    DBComboBox_atvallalas = new QComboBox;
    DBComboBox_atvallalas->setObjectName(QStringLiteral("DBComboBox_atvallalas"));
    // The binder gets the codes as variants, in the order of the texts. Choosing the second text
    // therefore stands for the code 01.
    QVariantList kodok;
    for (const QString& k : atvallalasKodok()) kodok << k;
    // Bound to the second table and not to the fee rows: the legal ground and the amount taken
    // over have a record of their own, apart from the fee row chosen in the grid.
    platform::ui::bindValueCombo(DBComboBox_atvallalas, &TermekdijAtvallalasMemoryTable, QStringLiteral("atvallalas_kod"),
                                 atvallalasSzovegek(), kodok);
    DBEdit_atvallalt_osszeg = new QLineEdit;
    DBEdit_atvallalt_osszeg->setObjectName(QStringLiteral("DBEdit_atvallalt_osszeg"));
    platform::ui::bindLineEdit(DBEdit_atvallalt_osszeg, &TermekdijAtvallalasMemoryTable, QStringLiteral("atvallalt_osszeg"));

    // -- the actions
    Ujsor = action(this, "Ujsor", QStringLiteral("Új sor"));
    TetelTorles = action(this, "TetelTorles", QStringLiteral("Sor törlés"));
    Rogzites = action(this, "Rogzites", QStringLiteral("Ablak rögzítés (F10)"));
    Rogzites->setShortcut(Qt::Key_F10);
    Kilepes = action(this, "Kilepes", QStringLiteral("Kilépés"));
    Segitseg = action(this, "Segitseg", QStringLiteral("Segítség"));
    Segitseg->setShortcut(Qt::Key_F1);
    // With this context the shortcuts work wherever the focus is in the window, so F10 saves from
    // inside an edit too.
    for (QAction* a : {Ujsor, TetelTorles, Rogzites, Kilepes, Segitseg}) a->setShortcutContext(Qt::WindowShortcut);
    using platform::ui::guarded;
    connect(Ujsor, &QAction::triggered, this, guarded([this] { UjsorExecute(); }));
    connect(TetelTorles, &QAction::triggered, this, guarded([this] { TetelTorlesExecute(); }));
    connect(Rogzites, &QAction::triggered, this, guarded([this] { RogzitesExecute(); }));
    // Leaves with a rejected result and does not undo anything in the tables; what was posted
    // before is still in them.
    connect(Kilepes, &QAction::triggered, this, &QDialog::reject);
    connect(Segitseg, &QAction::triggered, this,
            [] { platform::ui::showMessage(QStringLiteral("Ez a funkció ebben a változatban még nem érhető el.")); });

    // -- the layout
    auto* fej = new QLabel(QStringLiteral("Termékdíj sorok karbantartása"));
    fej->setObjectName(QStringLiteral("Panel_fej"));
    auto* sor = new QHBoxLayout;
    sor->addWidget(new QLabel(QStringLiteral("Bizonylat sor:")));
    sor->addWidget(Edit_bizonylat_sor, 1);
    auto* reszletek = new QHBoxLayout;
    // The list mixes combos and edits, and a braced list in a range-for needs one common type,
    // hence the casts to QWidget*.
    for (QWidget* w : {static_cast<QWidget*>(DBComboBox_kategoria), static_cast<QWidget*>(DBComboBox_egyseg),
                       static_cast<QWidget*>(DBEdit_termekdij_kod), static_cast<QWidget*>(DBEdit_dijtetel),
                       static_cast<QWidget*>(DBEdit_mennyiseg), static_cast<QWidget*>(DBEdit_osszeg)})
        reszletek->addWidget(w);
    auto* atvallalas = new QFormLayout;
    atvallalas->addRow(new QLabel(QStringLiteral("Termékdíj átvállalás törvényi hivatkozás pontja a 2011. évi LXXXV. tv. "
                                                 "14. § -ában")));
    atvallalas->addRow(DBComboBox_atvallalas);
    atvallalas->addRow(DBEdit_atvallalt_osszeg);
    auto* gombok = new QHBoxLayout;
    for (QAction* a : {Ujsor, TetelTorles}) gombok->addWidget(gomb(a));
    gombok->addStretch();
    // Segitseg gets no button in this row; it is reached with F1.
    for (QAction* a : {Rogzites, Kilepes}) gombok->addWidget(gomb(a));
    auto* fo = new QVBoxLayout(this);
    fo->addWidget(fej);
    fo->addLayout(sor);
    fo->addWidget(DBCtrlGrid, 1);
    fo->addLayout(reszletek);
    fo->addLayout(atvallalas);
    fo->addLayout(gombok);
}

void Traktarmozgas_termekdijForm::showEvent(QShowEvent* e)
{
    IniFunct::SetFormAppearance(m_dm, this);
    // The text is taken over at each showing, so one window can be used for several document lines
    // if BizonylatSor is set before each.
    Edit_bizonylat_sor->setText(BizonylatSor);
    QDialog::showEvent(e);
    // The focus is set after the base class has handled the event, so that the first field of the
    // row details ends up with it.
    DBComboBox_kategoria->setFocus();
}

// The starting values come from the onNewRecord handler set in the constructor.
void Traktarmozgas_termekdijForm::UjsorExecute() { TermekdijMemoryTable.append(); }

// A row still being inserted is not in the table yet, so it is dropped with cancel(); deleting is
// for rows already there. On an empty table nothing happens.
void Traktarmozgas_termekdijForm::TetelTorlesExecute()
{
    platform::db::MemTable& t = TermekdijMemoryTable;
    if (t.state() == DatasetState::Insert) {
        t.cancel();
        return;
    }
    if (!t.isEmpty()) t.deleteRecord();
}

// Both tables have to be out of their edit state before OK, so that no half-entered row is left
// when the rows are used. accept() stands last: if either table refuses its record with an
// exception, the window is not closed and the user can correct the value.
void Traktarmozgas_termekdijForm::RogzitesExecute()
{
    TermekdijMemoryTable.checkBrowseMode();
    TermekdijAtvallalasMemoryTable.checkBrowseMode();
    accept();
}
