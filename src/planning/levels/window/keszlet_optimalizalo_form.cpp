/*
 * Runs the window in which the user sets up a request, sees the proposed levels, has them written
 * and prints the list. The constructor builds the controls and the in-memory table m_tabla;
 * FormShow loads the settings and resets most choices. keres() turns the controls into a request,
 * betolt() puts computed rows into m_tabla, and both the write and the print go through these two.
 * BetoltesExecute reads, asks, writes through szintekIrasa and reads again. While it writes,
 * events are still processed, so m_fut turns away a second start and m_megszakit is checked at
 * each row.
 */
#include "planning/levels/window/keszlet_optimalizalo_form.h"

#include <algorithm>

#include <QtCore/QDateTime>
#include <QtGui/QAction>
#include <QtWidgets/QApplication>
#include <QtWidgets/QButtonGroup>
#include <QtWidgets/QCheckBox>
#include <QtWidgets/QDateEdit>
#include <QtWidgets/QFormLayout>
#include <QtWidgets/QGridLayout>
#include <QtWidgets/QGroupBox>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QListWidget>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QRadioButton>
#include <QtWidgets/QSpinBox>
#include <QtWidgets/QTabWidget>
#include <QtWidgets/QToolButton>
#include <QtWidgets/QVBoxLayout>

#include "data/dm_connection.h"
#include "data/info_lookups.h"
#include "data/ini_funct_env.h"
#include "data/ini_funct_settings.h"
#include "data/ini_funct_text.h"
#include "data/pick_code.h"
#include "data/pick_contract.h"
#include "data/pick_partner.h"
#include "data/windows/action_bar.h"
#include "data/windows/date_field.h"
#include "data/windows/ini_funct_forms.h"
#include "data/windows/progress_form.h"
#include "planning/orders/window/rendeles_racs.h"
#include "platform/db/db_error.h"
#include "platform/db/mem_table.h"
#include "platform/db/result.h"
#include "platform/ui/action_boundary.h"
#include "platform/ui/dialog_service.h"

namespace planning::levels {

using platform::Decimal;
using platform::db::FieldType;
using platform::ui::guarded;

namespace {

// Stands in a kind field without a kind; the print copies the field texts, so it also appears in
// the printed filter line.
const QString kUres = QStringLiteral("< üres >");
// Shared by the decimal fields of m_tabla and the number columns of the print, which keeps both
// showing two decimals.
const QString kSzam = QStringLiteral("###,###,##0.00");

// A titled group of radio buttons, the first checked; Tag over 9999 puts it
// among the controls a write disables.
QButtonGroup* radioCsoport(QWidget* parent, QLayout* into, const QString& name, const QString& cim, const QStringList& elemek,
                           bool zarolt = false, QGroupBox** doboz = nullptr)
{
    auto* box = new QGroupBox(cim, parent);
    box->setObjectName(name);
    if (zarolt) box->setProperty("Tag", 10000);
    auto* l = new QVBoxLayout(box);
    // The group belongs to the box, so it is destroyed together with its buttons.
    auto* g = new QButtonGroup(box);
    g->setObjectName(name);
    for (int i = 0; i < elemek.size(); ++i) {
        auto* b = new QRadioButton(elemek[i], box);
        b->setObjectName(QStringLiteral("%1_%2").arg(name).arg(i));
        // The id is the caption's position from 0. keres() casts these ids to enum values or
        // filter codes, so captions must not be reordered without changing the enum or statement
        // behind them.
        g->addButton(b, i);
        l->addWidget(b);
    }
    // Needs at least one caption; with an empty list there is no button 0 to check.
    g->button(0)->setChecked(true);
    into->addWidget(box);
    if (doboz) *doboz = box;
    return g;
}

// An id without a button leaves the present choice as it is. Checking a button clears the others,
// the groups being exclusive.
void valaszt(QButtonGroup* g, int i)
{
    if (QAbstractButton* b = g->button(i)) b->setChecked(true);
}

// For fields whose text follows from a code held elsewhere: typing would change the text and not
// the code.
QLineEdit* csakOlvas(QWidget* parent, const QString& name)
{
    auto* e = new QLineEdit(parent);
    e->setObjectName(name);
    e->setReadOnly(true);
    return e;
}

QVariant dec(const Decimal& d) { return QVariant::fromValue(d); }
// An absent figure becomes an empty QVariant instead of 0, so the list shows a blank and the total
// can skip it.
QVariant opt(const std::optional<Decimal>& d) { return d ? QVariant::fromValue(*d) : QVariant(); }

} // namespace

// The order matters: the table gets its fields before it opens, the actions exist before the
// buttons and connections that use them, and FormCreate runs once the controls are there.
Tminimal_maximum_keszlet_optimalizaloForm::Tminimal_maximum_keszlet_optimalizaloForm(TDM& dm, QWidget* parent)
    : DmForm(dm, parent)
    , m_tabla(std::make_unique<platform::db::MemTable>())
{
    setObjectName(QStringLiteral("minimal_maximum_keszlet_optimalizaloForm"));
    setWindowTitle(QStringLiteral("Minimum- / maximum- készlet optimalizáló"));

    // The rows the list prints.
    m_tabla->setObjectName(QStringLiteral("TetelZQuery"));
    // betolt() appends its values by position, so this order and the order there must change
    // together. The names are also the ones the print columns refer to.
    const std::pair<const char*, FieldType> mezok[] = {
        {"kod", FieldType::Integer}, {"lang_0000040e", FieldType::String}, {"sor2", FieldType::String},
        {"sor3", FieldType::String}, {"sor4", FieldType::String}, {"mee", FieldType::String},
        {"max_ert", FieldType::Decimal}, {"ossz_ert", FieldType::Decimal}, {"hanyados", FieldType::Decimal},
        {"szabad", FieldType::Decimal}, {"minimum_keszlet", FieldType::Decimal}, {"maximum_keszlet", FieldType::Decimal},
        {"osszeg", FieldType::Decimal}, {"uj_minimum_keszlet", FieldType::Decimal}, {"uj_maximum_keszlet", FieldType::Decimal}};
    for (const auto& [n, t] : mezok) m_tabla->addField(QString::fromLatin1(n), t);
    m_tabla->createFields();
    // Formats can be set only now, since fieldByName needs the fields made by createFields.
    for (const auto& [n, t] : mezok)
        if (t == FieldType::Decimal) m_tabla->fieldByName(QString::fromLatin1(n)).setDisplayFormat(kSzam);
    m_tabla->open();

    addWindowAction(Betoltes, "Betoltes", QStringLiteral("Minimum/maximum készlet betöltés indítása"));
    addWindowAction(Megszakitas, "Megszakitas", QStringLiteral("Megszakítás"));
    addWindowAction(Nyomtatas, "Nyomtatas", QStringLiteral("Lista előnézet"));
    addWindowAction(Segitseg, "Segitseg", QStringLiteral("Segítség"));
    addWindowAction(Kilepes, "Kilepes", QStringLiteral("Kilépés"));
    // There is nothing to stop yet; BetoltesExecute enables the action for the length of a run and
    // its guard disables it again.
    Megszakitas->setEnabled(false);

    auto* root = new QVBoxLayout(this);
    PageControl1 = new QTabWidget(this);
    PageControl1->setObjectName(QStringLiteral("PageControl1"));
    root->addWidget(PageControl1, 1);

    // First page: period, warehouse, the parameters and the rule.
    auto* alap = new QWidget(PageControl1);
    PageControl1->addTab(alap, QStringLiteral("Alap szűrők és működési beállítások"));
    auto* alapL = new QHBoxLayout(alap);
    auto* bal = new QVBoxLayout;
    alapL->addLayout(bal, 1);
    auto* fejlec = new QFormLayout;
    auto* idoszak = new QHBoxLayout;
    DateTimePicker1 = dmwindows::dateField(alap, QStringLiteral("DateTimePicker1"));
    DateTimePicker2 = dmwindows::dateField(alap, QStringLiteral("DateTimePicker2"));
    idoszak->addWidget(DateTimePicker1);
    idoszak->addWidget(DateTimePicker2);
    fejlec->addRow(QStringLiteral("Időszak:"), idoszak);
    auto* raktar = new QHBoxLayout;
    // Read-only, because the statement uses RaktarKod: the warehouse comes from the picker or from
    // the user's settings, and the text just shows its name.
    Edit_raktar = csakOlvas(alap, QStringLiteral("Edit_raktar"));
    SpeedButton_raktar = new QToolButton(alap);
    SpeedButton_raktar->setObjectName(QStringLiteral("SpeedButton_raktar"));
    SpeedButton_raktar->setText(QStringLiteral("..."));
    raktar->addWidget(Edit_raktar, 1);
    raktar->addWidget(SpeedButton_raktar);
    fejlec->addRow(QStringLiteral("Raktár:"), raktar);
    bal->addLayout(fejlec);
    auto* p1 = new QHBoxLayout;
    SpinEdit_alkalom = new QSpinBox(alap);
    SpinEdit_alkalom->setObjectName(QStringLiteral("SpinEdit_alkalom"));
    // At least one occasion is needed for the parameter to mean anything, hence the lower limit of
    // 1.
    SpinEdit_alkalom->setRange(1, 9999);
    SpinEdit_alkalom->setValue(2);
    p1->addWidget(new QLabel(QStringLiteral("1. paraméter: mennyi volt a legnagyobb értékesített mennyiség legalább"), alap));
    p1->addWidget(SpinEdit_alkalom);
    p1->addWidget(new QLabel(QStringLiteral("alkalommal."), alap));
    bal->addLayout(p1);
    auto* p3 = new QHBoxLayout;
    SpinEdit_oszto = new QSpinBox(alap);
    SpinEdit_oszto->setObjectName(QStringLiteral("SpinEdit_oszto"));
    // 0 is allowed on purpose: szamol then computes no third parameter instead of dividing.
    SpinEdit_oszto->setRange(0, 9999);
    SpinEdit_oszto->setValue(1);
    p3->addWidget(new QLabel(QStringLiteral("3. paraméter: időszaki összesített forgalom osztva a következővel:"), alap));
    p3->addWidget(SpinEdit_oszto);
    bal->addLayout(p3);
    auto* mitHova = new QHBoxLayout;
    // The captions follow the order of Forras, and those of the next group the order of Cel.
    CategoryButtons_from = radioCsoport(alap, mitHova, QStringLiteral("CategoryButtons_from"), QStringLiteral("mit ..."),
                                        {QStringLiteral("1. paraméter"), QStringLiteral("2. paraméter"),
                                         QStringLiteral("3. paraméter"), QStringLiteral("1. + 3. paraméter")});
    CategoryButtons_to = radioCsoport(alap, mitHova, QStringLiteral("CategoryButtons_to"), QStringLiteral("hova ..."),
                                      {QStringLiteral("minimum készlet"), QStringLiteral("maximum készlet")});
    bal->addLayout(mitHova);
    CheckBox_nem_nullaz = new QCheckBox(QStringLiteral("csak értékes adat másolása (tehát nem nulláz)"), alap);
    CheckBox_nem_nullaz->setObjectName(QStringLiteral("CheckBox_nem_nullaz"));
    CheckBox_nem_nullaz->setToolTip(QStringLiteral("Ebben a működési módban a program \r\nnem ír felül értékes adatot nullával."));
    CheckBox_paramszuro = new QCheckBox(
        QStringLiteral("A listában csak a legalább egy érvényes\nparaméterrel rendelkező sorok jelennek meg."), alap);
    CheckBox_paramszuro->setObjectName(QStringLiteral("CheckBox_paramszuro"));
    bal->addWidget(CheckBox_nem_nullaz);
    bal->addWidget(CheckBox_paramszuro);
    bal->addStretch();
    auto* jobb = new QVBoxLayout;
    alapL->addLayout(jobb);
    // Id 1 is the choice that rounds upwards; keres() tests for exactly that id.
    RadioGroup_kerek = radioCsoport(alap, jobb, QStringLiteral("RadioGroup_kerek"),
                                    QStringLiteral(" Számított paraméter kerekítésének módja "),
                                    {QStringLiteral("Kerekítés szabályainak megfelelően öt tizedtől felfelé"),
                                     QStringLiteral("Mindig felfelé (Pl.: 1,02 -> 2; 3,56 -> 4; 5,9 -> 6)")},
                                    true);
    // The box itself is kept so that FormShow can lock it for users who may not see purchase
    // prices. It carries no Tag, as the general enabling after a run would otherwise lift that
    // lock.
    RadioGroup_ertekelesmod = radioCsoport(alap, jobb, QStringLiteral("RadioGroup_ertekelesmod"),
                                           QStringLiteral(" Választott értlékelési mód "),
                                           {QStringLiteral("Mérlegelt átlagáron"), QStringLiteral("FIFO"),
                                            QStringLiteral("Kiskereskedelmi áron"), QStringLiteral("Utolsó beszerzési áron")},
                                           false, &m_ertekelesDoboz);
    // Ids 0 to 3 pick the ORDER BY in optimalizaloSql. The last three captions are placeholders
    // until FormShow puts the configured line names on them.
    RadioGroup_sorrend = radioCsoport(alap, jobb, QStringLiteral("RadioGroup_sorrend"), QStringLiteral(" Lista sorrend "),
                                      {QStringLiteral("Megnevezés"), QStringLiteral("2. sor"), QStringLiteral("3. sor"),
                                       QStringLiteral("4. sor")},
                                      true);

    // Second page: the narrower filters.
    auto* tovabbi = new QWidget(PageControl1);
    PageControl1->addTab(tovabbi, QStringLiteral("Részletesebb kiválasztást segítő további szűrők"));
    auto* tovL = new QHBoxLayout(tovabbi);
    auto* t1 = new QVBoxLayout;
    tovL->addLayout(t1);
    // The id is one above the stored item type: "Áru" has id 2 and filters for tetel_tipus 1.
    RadioGroup_teteltipus = radioCsoport(
        tovabbi, t1, QStringLiteral("RadioGroup_teteltipus"), QStringLiteral(" Tétel típus "),
        {QStringLiteral("Minden tétel"), QStringLiteral("Szolgáltatási tétel"), QStringLiteral("Áru"), QStringLiteral("Késztermék"),
         QStringLiteral("Félkésztermék"), QStringLiteral("Alapanyag"), QStringLiteral("Mezőgazdasági termék"),
         QStringLiteral("Göngyöleg"), QStringLiteral("Közvetített szolg. tétel"), QStringLiteral("Nem készletkezelt termék"),
         QStringLiteral("Szállítás / Futár tétel")},
        true);
    auto* t2 = new QVBoxLayout;
    tovL->addLayout(t2, 1);
    // This group and the next feed harmasSzuro, where 0 sets no condition, 1 asks for 1 and 2 asks
    // for 0.
    RadioGroup_engkot = radioCsoport(tovabbi, t2, QStringLiteral("RadioGroup_engkot"), QStringLiteral(" Engedély köteles "),
                                     {QStringLiteral("Minden tétel"), QStringLiteral("Csak engedély köteles"),
                                      QStringLiteral("Csak a nem engedély köteles")});
    RadioGroup_akcios = radioCsoport(tovabbi, t2, QStringLiteral("RadioGroup_akcios"), QStringLiteral(" Akciós tétel "),
                                     {QStringLiteral("Minden tétel"), QStringLiteral("Csak az akciós tételek"),
                                      QStringLiteral("Csak a nem akciós tételek")},
                                     true);
    auto* besz = new QGroupBox(QStringLiteral(" Jellemző beszállító "), tovabbi);
    besz->setObjectName(QStringLiteral("GroupBox_jellemzo_beszallito"));
    // Set on the box, so the tick, the field and the button are locked together during a run.
    besz->setProperty("Tag", 10000);
    auto* beszL = new QHBoxLayout(besz);
    CheckBox_jellemzo_beszallito = new QCheckBox(QStringLiteral("aktív"), besz);
    CheckBox_jellemzo_beszallito->setObjectName(QStringLiteral("CheckBox_jellemzo_beszallito"));
    // The first callback opens the partner picker, the same one the button beside it opens; the
    // other two do nothing here.
    Edit_beszallito = orders::szuroEdit(
        besz, QStringLiteral("Edit_beszallito"), guarded([this] { beszallitoValaszt(); }), [] {}, [] {});
    SpeedButton1 = new QToolButton(besz);
    SpeedButton1->setObjectName(QStringLiteral("SpeedButton1"));
    SpeedButton1->setText(QStringLiteral("..."));
    beszL->addWidget(CheckBox_jellemzo_beszallito);
    beszL->addWidget(Edit_beszallito, 1);
    beszL->addWidget(SpeedButton1);
    t2->addWidget(besz);
    auto* nevek = new QFormLayout;
    Edit_nev = new QLineEdit(tovabbi);
    Edit_nev->setObjectName(QStringLiteral("Edit_nev"));
    Edit_sor2 = new QLineEdit(tovabbi);
    Edit_sor2->setObjectName(QStringLiteral("Edit_sor2"));
    Edit_sor3 = new QLineEdit(tovabbi);
    Edit_sor3->setObjectName(QStringLiteral("Edit_sor3"));
    Edit_sor4 = new QLineEdit(tovabbi);
    Edit_sor4->setObjectName(QStringLiteral("Edit_sor4"));
    nevek->addRow(QStringLiteral("Név:"), Edit_nev);
    nevek->addRow(QStringLiteral("2. sor:"), Edit_sor2);
    nevek->addRow(QStringLiteral("3. sor:"), Edit_sor3);
    nevek->addRow(QStringLiteral("4. sor:"), Edit_sor4);
    t2->addLayout(nevek);
    auto* fajtak = new QGridLayout;
    CheckBox_fajta = new QCheckBox(QStringLiteral("fajta szűrő:"), tovabbi);
    CheckBox_fajta->setObjectName(QStringLiteral("CheckBox_fajta"));
    SpeedButton_Fajta = new QToolButton(tovabbi);
    SpeedButton_Fajta->setObjectName(QStringLiteral("SpeedButton_Fajta"));
    SpeedButton_Fajta->setText(QStringLiteral("..."));
    fajtak->addWidget(CheckBox_fajta, 0, 0);
    fajtak->addWidget(SpeedButton_Fajta, 0, 3);
    for (int i = 0; i < 6; ++i) {
        // All six fields open the same picker, because fajtaValaszt edits the six codes as one
        // set.
        Edit_Fajta[i] = orders::szuroEdit(
            tovabbi, QStringLiteral("Edit_Fajta%1").arg(i + 1), guarded([this] { fajtaValaszt(); }), [] {}, [] {});
        // Row 0 holds the tick and the button, the fields fill rows 1 and 2 by threes: index 4
        // lands in row 2, column 1.
        fajtak->addWidget(Edit_Fajta[i], 1 + i / 3, i % 3);
    }
    t2->addLayout(fajtak);
    t2->addStretch();
    auto* mozg = new QGroupBox(QStringLiteral(" Mozgásnemek "), tovabbi);
    auto* mozgL = new QVBoxLayout(mozg);
    // Stays empty until FormShow reads the movement types, so a type added meanwhile appears at
    // the next showing.
    CheckListBox_Mozgasnem_kod = new QListWidget(mozg);
    CheckListBox_Mozgasnem_kod->setObjectName(QStringLiteral("CheckListBox_Mozgasnem_kod"));
    mozgL->addWidget(CheckListBox_Mozgasnem_kod);
    tovL->addWidget(mozg, 1);

    auto* gombok = new QHBoxLayout;
    for (QAction* a : {Betoltes, Megszakitas, Nyomtatas, Segitseg}) {
        auto* b = new QToolButton(this);
        b->setObjectName(QStringLiteral("Button_") + a->objectName());
        // A button with a default action follows that action's enabled state, so switching
        // Megszakitas on and off needs no separate call for its button.
        b->setDefaultAction(a);
        b->setToolButtonStyle(Qt::ToolButtonTextOnly);
        gombok->addWidget(b);
    }
    gombok->addStretch();
    gombok->addWidget(dmwindows::actionPushButton(Kilepes, this));
    root->addLayout(gombok);

    connect(SpeedButton_raktar, &QToolButton::clicked, this, guarded([this] { raktarValaszt(); }));
    connect(SpeedButton1, &QToolButton::clicked, this, guarded([this] { beszallitoValaszt(); }));
    connect(SpeedButton_Fajta, &QToolButton::clicked, this, guarded([this] { fajtaValaszt(); }));
    // An exception must not leave a Qt slot, and BetoltesExecute throws one when the user stops
    // the run, so it is called through guarded.
    connect(Betoltes, &QAction::triggered, this, guarded([this] { BetoltesExecute(); }));
    connect(Megszakitas, &QAction::triggered, this, [this] { MegszakitasExecute(); });
    connect(Nyomtatas, &QAction::triggered, this, guarded([this] { NyomtatasExecute(); }));
    connect(Segitseg, &QAction::triggered, this, [] { IniFunct::ShowHelpPage(389); });
    connect(Kilepes, &QAction::triggered, this, &QWidget::close);

    // The period is set once; later showings keep it.
    DateTimePicker2->setDate(QDate::currentDate());
    // 182 days are 26 whole weeks, so each weekday weighs nearly the same in the sales figures.
    DateTimePicker1->setDate(QDate::currentDate().addDays(-182));
    FormCreate();
}

// Defined here because destroying the unique_ptr needs the full MemTable type, which this source
// includes.
Tminimal_maximum_keszlet_optimalizaloForm::~Tminimal_maximum_keszlet_optimalizaloForm() = default;

// Resets the filters and the rule to their defaults and loads what depends on the firm and the
// user. The period, the two spin boxes, the name prefixes and a warehouse already chosen are left
// as they were.
void Tminimal_maximum_keszlet_optimalizaloForm::FormShow()
{
    resize(770, 381);
    TDM& dm = m_dm;
    PageControl1->setCurrentIndex(0);
    // Code, tick and text are cleared together; a code left behind would come back with the next
    // tick while the field looks empty.
    BeszallitoKod = 0;
    CheckBox_jellemzo_beszallito->setChecked(false);
    Edit_beszallito->clear();
    CheckBox_paramszuro->setChecked(true);
    CheckBox_nem_nullaz->setChecked(true);
    // RadioGroup_ertekelesmod is not in this list because its choice comes from the settings
    // further down.
    for (QButtonGroup* g : {RadioGroup_kerek, RadioGroup_teteltipus, RadioGroup_akcios, RadioGroup_engkot, RadioGroup_sorrend,
                            CategoryButtons_from, CategoryButtons_to})
        valaszt(g, 0);

    const OptimalizaloBeallitasok b = optimalizaloBeallitasok(mainConnectionOf(dm), IniFunct::MainTable.UserId);
    // Every movement type in use, ticked.
    CheckListBox_Mozgasnem_kod->clear();
    for (const OptimalizaloBeallitasok::Mozgasnem& mn : b.mozgasnemek) {
        auto* it = new QListWidgetItem(mn.nev, CheckListBox_Mozgasnem_kod);
        // The code rides on the item, and keres() reads it back from there, so two types of the
        // same name stay distinct.
        it->setData(Qt::UserRole, mn.kod);
        it->setFlags(it->flags() | Qt::ItemIsUserCheckable);
        // The state must be set explicitly: an item without one shows no check box, whatever its
        // flags say.
        it->setCheckState(Qt::Checked);
    }

    // The codes are emptied before fajtakKiir, which writes the texts from them.
    FajtaKod = {};
    CheckBox_fajta->setChecked(false);
    fajtakKiir();

    // The extra name lines' names.
    for (int i = 0; i < 3; ++i) {
        m_sorNevek[i] = b.sorNevek[size_t(i)].isNull() ? QStringLiteral("%1. sor").arg(i + 2) : b.sorNevek[size_t(i)];
        // Button 0 is the order by name, so the extra lines start at button 1. The same names
        // later head the printed columns.
        RadioGroup_sorrend->button(i + 1)->setText(m_sorNevek[i]);
    }
    const int arnyilvantartas = b.arnyilvantartas;

    // The user's purchase-price right and warehouse binding.
    const bool lathato = b.beszerzesiArLathato;
    const bool kotott = b.raktarKotott;
    const int sajat = b.sajatRaktar;
    // The firm's mode serves directly as the button id, forced into 0 to 3: a mode of 5 selects 3.
    // Without the price right the retail valuation is chosen, and the disabled box keeps it so.
    valaszt(RadioGroup_ertekelesmod, lathato ? std::clamp(arnyilvantartas, 0, 3) : int(Ertekeles::Kiskerar));
    m_ertekelesDoboz->setEnabled(lathato);
    // The user's own warehouse is only a starting value; one picked at an earlier showing is not
    // replaced.
    if (sajat != 0 && RaktarKod == 0) {
        RaktarKod = sajat;
        TRaktarInfo r;
        lookupsOf(dm).GetRaktarInfo(RaktarKod, r);
        Edit_raktar->setText(r.nev);
    }
    // A bound user loses the button as well as the field, since the button is what opens the
    // picker.
    Edit_raktar->setEnabled(!kotott);
    SpeedButton_raktar->setEnabled(!kotott);
}

// Shifts the order number to the array: 2 gives m_sorNevek[1], the third line. Other numbers give
// the name, the same fallback the statement uses.
QString Tminimal_maximum_keszlet_optimalizaloForm::sorrendNev(int i) const
{
    return i >= 1 && i <= 3 ? m_sorNevek[i - 1] : QStringLiteral("Megnevezés");
}

void Tminimal_maximum_keszlet_optimalizaloForm::fajtakKiir()
{
    auto lookups = lookupsOf(m_dm);
    for (int i = 0; i < 6; ++i) {
        // A code of 0 is not looked up. A code whose lookup yields an empty name shows the same
        // placeholder as no code.
        const QString nev = FajtaKod[i] != 0 ? lookups.GetFajtaNev(FajtaKod[i]) : QString();
        Edit_Fajta[i]->setText(nev.isEmpty() ? kUres : nev);
    }
}

void Tminimal_maximum_keszlet_optimalizaloForm::raktarValaszt()
{
    // The picker works on RaktarKod itself; when it returns false, the shown name is left alone.
    if (!pick::kodValaszt<pick::RaktarPicker>(RaktarKod)) return;
    TRaktarInfo info;
    lookupsOf(m_dm).GetRaktarInfo(RaktarKod, info);
    Edit_raktar->setText(info.nev);
    Edit_raktar->setFocus();
}

// Picking a supplier also ticks the filter, because keres() ignores the code while the box is off.
void Tminimal_maximum_keszlet_optimalizaloForm::beszallitoValaszt()
{
    if (!pick::partnerKod(BeszallitoKod)) return;
    Edit_beszallito->setText(orders::partnerNev(mainConnectionOf(m_dm), BeszallitoKod));
    CheckBox_jellemzo_beszallito->setChecked(true);
}

void Tminimal_maximum_keszlet_optimalizaloForm::fajtaValaszt()
{
    // When the picker returns false, neither the texts nor the tick change; otherwise the filter
    // is switched on along with the new kinds.
    if (!orders::fajtakValaszt(FajtaKod)) return;
    fajtakKiir();
    CheckBox_fajta->setChecked(true);
}

// Takes a snapshot of the controls, so a caller can keep one request for a whole run even if the
// user changes something meanwhile.
OptimalizaloKeres Tminimal_maximum_keszlet_optimalizaloForm::keres() const
{
    OptimalizaloKeres k;
    k.raktar = RaktarKod;
    k.datum1 = DateTimePicker1->date();
    k.datum2 = DateTimePicker2->date();
    k.alkalom = SpinEdit_alkalom->value();
    k.oszto = SpinEdit_oszto->value();
    // checkedId is -1 when no button is checked; the lower bound turns that into the first choice,
    // so the cast stays within the enum.
    k.forras = Forras(std::max(0, CategoryButtons_from->checkedId()));
    k.cel = Cel(std::max(0, CategoryButtons_to->checkedId()));
    k.nemNullaz = CheckBox_nem_nullaz->isChecked();
    k.parameterSzuro = CheckBox_paramszuro->isChecked();
    k.mindigFelfele = RadioGroup_kerek->checkedId() == 1;
    k.ertekeles = Ertekeles(std::max(0, RadioGroup_ertekelesmod->checkedId()));
    k.sorrend = std::max(0, RadioGroup_sorrend->checkedId());
    k.tetelTipus = std::max(0, RadioGroup_teteltipus->checkedId());
    k.engedely = std::max(0, RadioGroup_engkot->checkedId());
    k.akcios = std::max(0, RadioGroup_akcios->checkedId());
    // Unticking leaves BeszallitoKod in place, so ticking again brings the same supplier back.
    k.beszallitoKod = CheckBox_jellemzo_beszallito->isChecked() ? BeszallitoKod : 0;
    k.fajtaSzuro = CheckBox_fajta->isChecked();
    // The codes are passed on even when the filter is off; fajtaSzuro says whether they count.
    k.fajta = FajtaKod;
    // The text goes on untrimmed: a leading space is part of the prefix.
    k.nev = Edit_nev->text();
    k.sor2 = Edit_sor2->text();
    k.sor3 = Edit_sor3->text();
    k.sor4 = Edit_sor4->text();
    // With nothing ticked the list stays empty, and the statement then matches no movement, which
    // yields no rows.
    for (int i = 0; i < CheckListBox_Mozgasnem_kod->count(); ++i) {
        const QListWidgetItem* it = CheckListBox_Mozgasnem_kod->item(i);
        if (it->checkState() == Qt::Checked) k.mozgasnemek << it->data(Qt::UserRole).toInt();
    }
    return k;
}

// Replaces the whole content of the table. Attached controls are held off meanwhile, so they do
// not follow every appended row, and the cursor ends on the first one.
void Tminimal_maximum_keszlet_optimalizaloForm::betolt(const QList<OptSor>& sorok)
{
    m_tabla->disableControls();
    m_tabla->emptyTable();
    for (const OptSor& s : sorok)
        m_tabla->appendRecord({s.kod, s.nev, s.sor2, s.sor3, s.sor4, s.mee, opt(s.maxErt), opt(s.osszErt), opt(s.hanyados),
                               dec(s.szabad), dec(s.minimumKeszlet), dec(s.maximumKeszlet), opt(s.osszeg), dec(s.ujMinimumKeszlet),
                               dec(s.ujMaximumKeszlet)});
    m_tabla->enableControls();
    m_tabla->first();
}

// Reads by the controls as they stand now, which need not be the request of the last run.
void Tminimal_maximum_keszlet_optimalizaloForm::TetelZQueryOpen()
{
    QApplication::setOverrideCursor(Qt::WaitCursor);
    // The destructor restores the cursor, so it comes back even when the query throws; override
    // cursors stack, and each set needs its restore.
    struct Kurzor {
        ~Kurzor() { QApplication::restoreOverrideCursor(); }
    } kurzor;
    betolt(optimalizaloSorok(mainConnectionOf(m_dm), keres(),
                             QStringLiteral("minimal_maximum_keszlet_optimalizaloForm_TetelZQuery.sql")));
}

// Shows the proposals first and asks afterwards, so the user decides with the list filled.
// Answering No leaves the list there and the database unchanged.
void Tminimal_maximum_keszlet_optimalizaloForm::BetoltesExecute()
{
    // processEvents during the write can deliver another click on the same action; a nested run
    // would write with a second request in the middle of the first.
    if (m_fut) return;
    // One request serves both the computing and the writing, so the target and the rounding cannot
    // change between the two.
    const OptimalizaloKeres k = keres();
    // The write works from these rows and not from m_tabla, which is there for showing and
    // printing.
    const QList<OptSor> sorok = optimalizaloSorok(mainConnectionOf(m_dm), k,
                                                  QStringLiteral("minimal_maximum_keszlet_optimalizaloForm_TetelZQuery.sql"));
    betolt(sorok);
    TProgress_Form& p = Progress_Form();
    // Whatever ends the run gives the controls back.
    struct Vissza {
        // Its destructor runs on each way out: the answer No, a refusal, a stop, an exception or a
        // normal end. Without it an early return would leave m_fut set and further starts would be
        // ignored.
        Tminimal_maximum_keszlet_optimalizaloForm& f;
        TProgress_Form& p;
        ~Vissza()
        {
            IniFunct::SetTaggedControlsEnabled(&f, true);
            p.hide();
            f.Megszakitas->setEnabled(false);
            f.m_fut = false;
        }
    } vissza{*this, p};
    m_fut = true;
    IniFunct::SetTaggedControlsEnabled(this, false);
    Megszakitas->setEnabled(true);
    const QString cel = k.cel == Cel::Minimum ? QStringLiteral("minimum készlet") : QStringLiteral("maximum készlet");
    // No is the preselected button, so a stray Enter does not start the write.
    if (platform::ui::askQuestion(QStringLiteral("Megkezdődhet a ") + cel + QStringLiteral(" átírási folyamat?"),
                                  QStringLiteral("Script Error"),
                                  platform::ui::DialogButtons(platform::ui::DialogButton::Yes) | platform::ui::DialogButton::No,
                                  platform::ui::DialogButton::No)
        != platform::ui::DialogButton::Yes)
        return;
    // Cleared just before the write, so a stop asked for earlier does not end this run at its
    // first row.
    m_megszakit = false;
    p.SetHeading(QStringLiteral("Kis türelmet..."));
    // The range is the number of all rows, not of the changes, because szintekIrasa reports
    // skipped rows as well.
    p.DuckInit(int(sorok.size()));
    p.show();
    const IrasEredmeny e = szintekIrasa(m_dm, k, sorok, [this, &p](int sorszam) {
        p.DuckRepaint(sorszam);
        // The write runs on the window's own thread; without this call a click on the stop button
        // would not arrive until the end.
        QApplication::processEvents();
        // The flag is read after the events, so a stop takes effect before the row just announced
        // is written.
        return !m_megszakit;
    });
    m_irt = e.irt;
    p.hide();
    // A refusal comes before the first update, so the list still holds true and is not read again.
    if (!e.hiba.isEmpty()) {
        platform::ui::showMessage(e.hiba);
        return;
    }
    // The rows read anew show the levels now held.
    TetelZQueryOpen();
    // Thrown after the new read, so a stopped run still shows the levels it had written. The throw
    // skips the closing count.
    if (e.megszakitva) throw platform::db::SilentAbort();
    // The number counts rows written; those whose level already matched, or whose 0 was held back,
    // are not in it.
    platform::ui::showMessage(QStringLiteral("Módosított tételek száma: %1").arg(e.irt));
}

// Prints from m_tabla after composing the filter line, the total and the columns. The filter line
// is built from the same controls as the request, so the paper says what was listed.
void Tminimal_maximum_keszlet_optimalizaloForm::NyomtatasExecute()
{
    // Read anew first: the controls may have changed since the last load, and the heading would
    // then describe other rows.
    TetelZQueryOpen();
    const OptimalizaloKeres k = keres();
    QStringList mozgasnemek;
    // Movement types are named only if at least one is unticked; a full list would add length and
    // say nothing.
    bool mind = true;
    for (int i = 0; i < CheckListBox_Mozgasnem_kod->count(); ++i) {
        const QListWidgetItem* it = CheckListBox_Mozgasnem_kod->item(i);
        if (it->checkState() == Qt::Checked) mozgasnemek << it->text();
        else mind = false;
    }
    auto felirat = [](QButtonGroup* g) {
        QAbstractButton* b = g->checkedButton();
        return b ? b->text() : QString();
    };
    QString szuro;
    if (!mind) szuro = IniFunct::AddFilterLabelText(szuro, QStringLiteral("Mozgásnemek: ") + mozgasnemek.join(QStringLiteral(", ")));
    szuro = IniFunct::AddFilterLabelText(szuro, QStringLiteral("Raktár: ") + Edit_raktar->text());
    szuro = IniFunct::AddFilterLabelText(szuro, QStringLiteral("Tétel típus: ") + felirat(RadioGroup_teteltipus));
    szuro = IniFunct::AddFilterLabelText(szuro, QStringLiteral("Akciós tétel: ") + felirat(RadioGroup_akcios));
    szuro = IniFunct::AddFilterLabelText(szuro, QStringLiteral("Engedély köteles: ") + felirat(RadioGroup_engkot));
    if (CheckBox_fajta->isChecked()) {
        QStringList f;
        // All six places are listed, empty ones with their placeholder, so the position tells
        // which level a kind belongs to.
        for (QLineEdit* e : Edit_Fajta) f << e->text();
        szuro = IniFunct::AddFilterLabelText(szuro, QStringLiteral("Fajta: ") + f.join(QStringLiteral(", ")));
    }
    if (CheckBox_jellemzo_beszallito->isChecked())
        szuro = IniFunct::AddFilterLabelText(szuro, QStringLiteral("Jellemző beszállító: ") + Edit_beszallito->text());
    if (!k.nev.isEmpty()) szuro = IniFunct::AddFilterLabelText(szuro, QStringLiteral("Név: ") + k.nev);
    const QString* sorok[] = {&k.sor2, &k.sor3, &k.sor4};
    for (int i = 0; i < 3; ++i)
        if (!sorok[i]->isEmpty()) szuro = IniFunct::AddFilterLabelText(szuro, m_sorNevek[i] + QStringLiteral(": ") + *sorok[i]);
    szuro = IniFunct::AddFilterLabelText(szuro, QStringLiteral("Értékelés módja ") + felirat(RadioGroup_ertekelesmod));

    Decimal osszesen;
    // Null values are skipped, which matters for the last purchase price, where no row has a
    // value. The walk moves the table's cursor, so it is set back to the first row before
    // printing.
    for (m_tabla->first(); !m_tabla->eof(); m_tabla->next())
        if (!m_tabla->fieldByName(QStringLiteral("osszeg")).isNull())
            osszesen += m_tabla->fieldByName(QStringLiteral("osszeg")).asDecimal();
    m_tabla->first();

    orders::ListaNyomtatas l;
    l.reportNev = QStringLiteral("QuickRep");
    l.cim = QStringLiteral("Minimum- / maximum- készlet optimalizáló");
    // The subtitle spells out the three parameters with the occasion count and divisor in use,
    // because the column heads carry just their numbers.
    l.alcim = QStringLiteral("/ A lista ") + sorrendNev(k.sorrend) + QStringLiteral(" sorrendben készült  *  ")
              + QStringLiteral("1. paraméter: mennyi volt a legnagyobb értékesített mennyiség legalább ")
              + QString::number(k.alkalom) + QStringLiteral(" alkalommal.  *  ")
              + QStringLiteral("2. paraméter: időszaki összesített forgalom  *  ")
              + QStringLiteral("3. paraméter: időszaki összesített forgalom osztva a következővel: ")
              + QString::number(k.oszto) + QStringLiteral(" /");
    l.szuroSor = szuro;
    l.reportSzam = 87;
    // The second member of each entry must be a field name of m_tabla; the three name-line columns
    // take their heads from the settings.
    l.oszlopok = {{QStringLiteral("Név"), QStringLiteral("lang_0000040e"), 120, {}},
                  {QStringLiteral("1. param."), QStringLiteral("max_ert"), 40, kSzam},
                  {QStringLiteral("2. param."), QStringLiteral("ossz_ert"), 40, kSzam},
                  {QStringLiteral("3. param."), QStringLiteral("hanyados"), 40, kSzam},
                  {QStringLiteral("Mee."), QStringLiteral("mee"), 25, {}},
                  {m_sorNevek[0], QStringLiteral("sor2"), 40, {}},
                  {m_sorNevek[1], QStringLiteral("sor3"), 40, {}},
                  {m_sorNevek[2], QStringLiteral("sor4"), 40, {}},
                  {QStringLiteral("Min. készlet"), QStringLiteral("minimum_keszlet"), 40, kSzam},
                  {QStringLiteral("Max. készlet"), QStringLiteral("maximum_keszlet"), 40, kSzam},
                  {QStringLiteral("Készlet"), QStringLiteral("szabad"), 40, kSzam},
                  {QStringLiteral("Készlet érték"), QStringLiteral("osszeg"), 50, kSzam},
                  {QStringLiteral("Kód"), QStringLiteral("kod"), 30, {}},
                  {QStringLiteral("ÚJ Min. készlet"), QStringLiteral("uj_minimum_keszlet"), 40, kSzam},
                  {QStringLiteral("ÚJ Max. készlet"), QStringLiteral("uj_maximum_keszlet"), 40, kSzam}};
    // For the last purchase price the total is left blank, since a printed zero would look like a
    // real sum.
    l.osszegek = {QStringLiteral("Tételek száma: ") + QString::number(m_tabla->recordCount()),
                  k.ertekeles == Ertekeles::UtolsoBeszerzesi ? QString() : osszesen.toHungarian(2)};
    orders::listaNyomtatas(mainConnectionOf(m_dm), l, *m_tabla);
}

} // namespace planning::levels
