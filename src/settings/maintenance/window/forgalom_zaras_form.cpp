/*
 * Builds the turnover closing window and turns its widgets into a settings::TurnoverOptions, from
 * which settings::TurnoverClosing opens a list and prepares its report. The constructor makes the
 * widgets and connects them, FormShow puts in the defaults and loads the warehouses and movement
 * kinds, and optionsEnabled keeps the dependent choices consistent. The check lists hold only
 * captions, so the codes come from m_raktarak and m_mozgasnemek, whose order has to match the list
 * rows. NyomtatasExecute takes one snapshot of the options and passes it through opening, totals
 * and report, so these steps work from the same choices.
 */
#include "settings/maintenance/window/forgalom_zaras_form.h"

#include <QtCore/QDate>
#include <QtGui/QAction>
#include <QtWidgets/QButtonGroup>
#include <QtWidgets/QCheckBox>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QDateEdit>
#include <QtWidgets/QGridLayout>
#include <QtWidgets/QGroupBox>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QLabel>
#include <QtWidgets/QListWidget>
#include <QtWidgets/QMenu>
#include <QtWidgets/QRadioButton>
#include <QtWidgets/QSpinBox>
#include <QtWidgets/QVBoxLayout>

#include "analyses/window/ablak_reszek.h"
#include "analyses/window/ertekesites_szuro_form.h"
#include "data/windows/date_field.h"
#include "data/z_query.h"
#include "platform/ui/action_boundary.h"
#include "platform/ui/dialog_service.h"
#include "platform/widgets/button_frame.h"

namespace {

// A new spin box holds 0, so setRange lifts its value to `from`. The constructor connects the
// handlers later, so this first change selects no period.
QSpinBox* spin(QWidget* parent, const char* name, int from, int to)
{
    auto* s = new QSpinBox(parent);
    s->setObjectName(QString::fromLatin1(name));
    s->setRange(from, to);
    return s;
}

// Radio buttons with the same parent exclude each other. The parent passed here therefore decides
// the group: the four period buttons share one box, while the date filter and the list kind have
// their own.
QRadioButton* radio(QWidget* parent, const char* name, const QString& caption)
{
    auto* r = new QRadioButton(caption, parent);
    r->setObjectName(QString::fromLatin1(name));
    return r;
}

// Returns the codes of the ticked rows in row order. `rows` has to be the list the widget was
// filled from, because the widget itself carries no codes. Names are appended to `names` without
// clearing it, and a null `names` skips them.
QList<int> tickedCodes(const QList<analyses::JeloltSor>& rows, const QListWidget* list, QStringList* names)
{
    QList<int> out;
    for (const analyses::JeloltSor& r : analyses::jeloltSorok(rows, list))
        if (r.jelolt) {
            out << r.kod;
            if (names) *names << r.nev;
        }
    return out;
}

} // namespace

TForgalom_zarasForm::TForgalom_zarasForm(TDM& dm, QWidget* parent)
    : LumaroForm(dm, parent)
    , m_closing(std::make_unique<settings::TurnoverClosing>(dm))
{
    setObjectName(QStringLiteral("Forgalom_zarasForm"));
    setWindowTitle(QStringLiteral("Forgalom zárás"));
    setModal(true);
    auto* root = new QVBoxLayout(this);
    auto* heading = new QLabel(QStringLiteral("Forgalom zárás"), this);
    QFont f = heading->font();
    f.setBold(true);
    heading->setFont(f);
    root->addWidget(heading);
    auto* top = new QHBoxLayout;
    root->addLayout(top);
    auto* left = new QVBoxLayout;
    top->addLayout(left);

    // The period.
    auto* periodBox = new QGroupBox(QStringLiteral(" Időszak "), this);
    auto* pg = new QGridLayout(periodBox);
    RadioButton_napi = radio(periodBox, "RadioButton_napi", QStringLiteral("Napi zárás:"));
    RadioButton_havi = radio(periodBox, "RadioButton_havi", QStringLiteral("Havi zárás:"));
    RadioButton_eves = radio(periodBox, "RadioButton_eves", QStringLiteral("Éves zárás:"));
    RadioButton_szabad = radio(periodBox, "RadioButton_szabad", QStringLiteral("Szabadon:"));
    DateEdit_nap = dmwindows::dateField(periodBox, "DateEdit_nap");
    SpinEdit_havi_ev = spin(periodBox, "SpinEdit_havi_ev", 2000, 2500);
    SpinEdit_honap = spin(periodBox, "SpinEdit_honap", 1, 12);
    SpinEdit_ev = spin(periodBox, "SpinEdit_ev", 2000, 2500);
    DateEdit_tol = dmwindows::dateField(periodBox, "DateEdit_tol");
    DateEdit_ig = dmwindows::dateField(periodBox, "DateEdit_ig");
    pg->addWidget(RadioButton_napi, 0, 0);
    pg->addWidget(DateEdit_nap, 0, 1);
    pg->addWidget(RadioButton_havi, 1, 0);
    pg->addWidget(SpinEdit_havi_ev, 1, 1);
    pg->addWidget(SpinEdit_honap, 1, 2);
    pg->addWidget(RadioButton_eves, 2, 0);
    pg->addWidget(SpinEdit_ev, 2, 1);
    pg->addWidget(RadioButton_szabad, 3, 0);
    pg->addWidget(DateEdit_tol, 3, 1);
    pg->addWidget(DateEdit_ig, 3, 2);
    left->addWidget(periodBox);
    // Changing a period's value also selects that period, so the user need not click the radio
    // button as well. The handlers fire on changes made by code too, which matters for the order
    // of steps in FormShow.
    connect(DateEdit_nap, &QDateEdit::dateChanged, this, [this] { RadioButton_napi->setChecked(true); });
    for (QSpinBox* s : {SpinEdit_havi_ev, SpinEdit_honap})
        connect(s, &QSpinBox::valueChanged, this, [this] { RadioButton_havi->setChecked(true); });
    connect(SpinEdit_ev, &QSpinBox::valueChanged, this, [this] { RadioButton_eves->setChecked(true); });
    for (QDateEdit* e : {DateEdit_tol, DateEdit_ig})
        connect(e, &QDateEdit::dateChanged, this, [this] { RadioButton_szabad->setChecked(true); });

    auto* radios = new QHBoxLayout;
    left->addLayout(radios);
    auto* dateBox = new QGroupBox(QStringLiteral(" Dátum szűrés "), this);
    auto* dl = new QVBoxLayout(dateBox);
    RadioButton_kelte = radio(dateBox, "RadioButton_kelte", QStringLiteral("Bizonylat kelte"));
    RadioButton_teljdatum = radio(dateBox, "RadioButton_teljdatum", QStringLiteral("Teljesítés dátum"));
    dl->addWidget(RadioButton_kelte);
    dl->addWidget(RadioButton_teljdatum);
    radios->addWidget(dateBox);
    auto* kindBox = new QGroupBox(QStringLiteral(" Lista fajta "), this);
    auto* kl = new QVBoxLayout(kindBox);
    RadioButton_bizonylatok = radio(kindBox, "RadioButton_bizonylatok", QStringLiteral("Bizonylatok listázása"));
    RadioButton_tetelek =
        radio(kindBox, "RadioButton_tetelek", QStringLiteral("Értékesített tételek összesített listázása"));
    kl->addWidget(RadioButton_bizonylatok);
    kl->addWidget(RadioButton_tetelek);
    radios->addWidget(kindBox);

    auto* lists = new QHBoxLayout;
    left->addLayout(lists);
    CheckListBox_biz = new QListWidget(this);
    {
        auto* box = new QGroupBox(QStringLiteral(" Érintett bizonylatok "), this);
        auto* bl = new QVBoxLayout(box);
        CheckListBox_biz->setParent(box);
        CheckListBox_biz->setObjectName(QStringLiteral("CheckListBox_biz"));
        bl->addWidget(CheckListBox_biz);
        lists->addWidget(box);
        // The row index in this list is the item number that options() puts into fajtaTetelek, so
        // the order of the captions must agree with the numbering of TurnoverKindsOfItem.
        for (const QString& c : settings::TurnoverKindCaptions()) analyses::addCheckItem(CheckListBox_biz, c, false);
    }
    CheckListBox_raktar = analyses::addCheckList(this, lists, QStringLiteral(" Raktárak / Boltok "),
                                                 QStringLiteral("CheckListBox_raktar"));
    CheckListBox_mozgasnem =
        analyses::addCheckList(this, lists, QStringLiteral(" Mozgásnemek "), QStringLiteral("CheckListBox_mozgasnem"));
    // The movement kinds' menu also inverts the ticks.
    CheckListBox_mozgasnem->disconnect(SIGNAL(customContextMenuRequested(QPoint)));
    QListWidget* mn = CheckListBox_mozgasnem;
    connect(mn, &QWidget::customContextMenuRequested, mn, [mn](const QPoint& at) {
        QMenu menu(mn);
        QAction* all = menu.addAction(QStringLiteral("Mindet kijelöli"));
        QAction* none = menu.addAction(QStringLiteral("Minden kijelölést töröl"));
        menu.addAction(QStringLiteral("Kijelölés fordítása (inverz)"));
        QAction* chosen = menu.exec(mn->mapToGlobal(at));
        // exec gives null when the menu is closed without a choice, and the ticks then stay as
        // they are.
        if (!chosen) return;
        for (int i = 0; i < mn->count(); ++i) {
            QListWidgetItem* it = mn->item(i);
            // The third action needs no variable of its own: a choice that is neither `all` nor
            // `none` is the inversion. With ticks on, off, on it leaves off, on, off.
            const bool on = chosen == all ? true : chosen == none ? false : it->checkState() != Qt::Checked;
            it->setCheckState(on ? Qt::Checked : Qt::Unchecked);
        }
    });

    auto* specialBox = new QGroupBox(QStringLiteral(" Különleges bizonylatok "), this);
    auto* sl = new QVBoxLayout(specialBox);
    ComboBox_kulonleges = new QComboBox(specialBox);
    ComboBox_kulonleges->setObjectName(QStringLiteral("ComboBox_kulonleges"));
    ComboBox_kulonleges->addItems(settings::TurnoverVatChoices());
    // The width follows the minimum length of 40 characters, not the longest text, so a long VAT
    // choice does not stretch the window.
    ComboBox_kulonleges->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    ComboBox_kulonleges->setMinimumContentsLength(40);
    sl->addWidget(ComboBox_kulonleges);
    left->addWidget(specialBox);

    auto* bottom = new QHBoxLayout;
    left->addLayout(bottom);
    bottom->addWidget(platform::ui::radioFrame(
        this, QStringLiteral(" Lista sorrend "),
        {{RadioButton_bizonylatszam, "RadioButton_bizonylatszam", QStringLiteral("Bizonylatszám")},
         {RadioButton_partner, "RadioButton_partner", QStringLiteral("Partner neve")}}));
    bottom->addWidget(
        platform::ui::checkFrame(
            this, QStringLiteral(" Nyomtatási beállítások "),
            {{CheckBox_csak_osszegek, "CheckBox_csak_osszegek", QStringLiteral("Csak részösszegek és végösszegek")},
             {CheckBox_nyugtak, "CheckBox_nyugtak", QStringLiteral("Nyugtás értékesítés tranzakciónként megjelenítve")},
             {CheckBox_partner_reszosszeg, "CheckBox_partner_reszosszeg", QStringLiteral("Partnerenkénti részösszeg")}}),
        1);
    // The braces copy the pointers, so the loop has to stand after both pairs of buttons have been
    // created. One click can fire toggled twice, for the button going off and the one going on.
    // This does no harm, as optionsEnabled works everything out again from the current state.
    for (QRadioButton* r : {RadioButton_bizonylatok, RadioButton_tetelek, RadioButton_bizonylatszam, RadioButton_partner})
        connect(r, &QRadioButton::toggled, this, [this] { optionsEnabled(); });

    analyses::ablakAkcio(this, Nyomtatas, "Nyomtatas", QStringLiteral("Lista előnézet"), [this] { NyomtatasExecute(); });
    analyses::segitsegKilepes(this, Segitseg, Kilepes, 328);
    analyses::addGombsor(this, root, {Nyomtatas, Segitseg, Kilepes}, Nyomtatas);
    FormCreate();
}

TForgalom_zarasForm::~TForgalom_zarasForm() = default;

void TForgalom_zarasForm::FormShow()
{
    const QDate today = QDate::currentDate();
    DateEdit_nap->setDate(today);
    SpinEdit_havi_ev->setValue(today.year());
    SpinEdit_honap->setValue(today.month());
    SpinEdit_ev->setValue(today.year());
    DateEdit_tol->setDate(today);
    DateEdit_ig->setDate(today);
    // Has to come after the dates and numbers above. Setting a changed value fires the handlers
    // that select its period, so a new date in DateEdit_ig would otherwise leave
    // RadioButton_szabad selected instead of the daily closing.
    RadioButton_napi->setChecked(true);
    RadioButton_kelte->setChecked(true);
    RadioButton_bizonylatok->setChecked(true);
    RadioButton_bizonylatszam->setChecked(true);
    // item() returns null for a row that does not exist, so TurnoverKindCaptions has to give at
    // least eight captions for row 7 to be reachable.
    for (int i : {2, 4, 7}) CheckListBox_biz->item(i)->setCheckState(Qt::Checked);
    CheckListBox_biz->item(5)->setCheckState(Qt::Unchecked);
    ComboBox_kulonleges->setCurrentIndex(0);
    for (QCheckBox* c : {CheckBox_csak_osszegek, CheckBox_nyugtak, CheckBox_partner_reszosszeg}) c->setChecked(false);
    m_nevsorok = settings::TurnoverNameLineCaptions(formDataModule());
    const settings::TurnoverWarehouseList w = settings::TurnoverWarehouses(formDataModule());
    // The rows are kept beside the widget because tickedCodes needs their codes later. The widget
    // is cleared before filling; otherwise a second run would append the rows again and the two
    // orders would no longer match.
    m_raktarak = w.rows;
    CheckListBox_raktar->clear();
    for (const analyses::JeloltSor& r : m_raktarak) analyses::addCheckItem(CheckListBox_raktar, r.nev, r.jelolt);
    // A bound user sees his warehouses but cannot change them. The ticks of a disabled list can
    // still be read, so options() reports them as usual.
    CheckListBox_raktar->setEnabled(!w.locked);
    m_mozgasnemek = settings::TurnoverMovementKinds(formDataModule());
    CheckListBox_mozgasnem->clear();
    // The tick is set here for each movement kind and does not depend on r.jelolt, unlike the
    // warehouses above.
    for (const analyses::JeloltSor& r : m_mozgasnemek) analyses::addCheckItem(CheckListBox_mozgasnem, r.nev, true);
    // Needed even though the radio buttons are connected to it: setChecked sends no signal when
    // the button is already in that state, and the dependent boxes would then not be brought up to
    // date.
    optionsEnabled();
}

// Disables the choices that do not apply and clears the disabled check boxes, so options() cannot
// report a hidden tick. The order buttons are disabled but keep their state. For example, with
// partner order and partner subtotal set, switching to the items list clears the subtotal;
// switching back enables the subtotal box again, still unticked, because RadioButton_partner
// stayed checked.
void TForgalom_zarasForm::optionsEnabled()
{
    const bool docs = RadioButton_bizonylatok->isChecked();
    for (QCheckBox* c : {CheckBox_csak_osszegek, CheckBox_nyugtak}) {
        c->setEnabled(docs);
        if (!docs) c->setChecked(false);
    }
    RadioButton_bizonylatszam->setEnabled(docs);
    RadioButton_partner->setEnabled(docs);
    const bool partner = docs && RadioButton_partner->isChecked();
    CheckBox_partner_reszosszeg->setEnabled(partner);
    if (!partner) CheckBox_partner_reszosszeg->setChecked(false);
}

settings::TurnoverOptions TForgalom_zarasForm::options() const
{
    settings::TurnoverOptions o;
    // The daily closing is the fallback when none of the other three is selected. The values of
    // the other periods are copied below as well, and `period` tells which of them applies.
    o.period = RadioButton_havi->isChecked()     ? settings::TurnoverPeriod::Havi
               : RadioButton_eves->isChecked()   ? settings::TurnoverPeriod::Eves
               : RadioButton_szabad->isChecked() ? settings::TurnoverPeriod::Szabadon
                                                 : settings::TurnoverPeriod::Napi;
    o.nap = DateEdit_nap->date();
    o.honapEv = SpinEdit_havi_ev->value();
    o.honap = SpinEdit_honap->value();
    o.ev = SpinEdit_ev->value();
    o.tol = DateEdit_tol->date();
    o.ig = DateEdit_ig->date();
    o.teljesitesDatum = RadioButton_teljdatum->isChecked();
    o.tetelLista = RadioButton_tetelek->isChecked();
    for (int i = 0; i < CheckListBox_biz->count(); ++i)
        if (CheckListBox_biz->item(i)->checkState() == Qt::Checked) o.fajtaTetelek << i;
    o.raktarak = tickedCodes(m_raktarak, CheckListBox_raktar, &o.raktarNevek);
    o.mozgasnemek = tickedCodes(m_mozgasnemek, CheckListBox_mozgasnem, &o.mozgasnemNevek);
    o.mozgasnemekSzama = int(m_mozgasnemek.size());
    // A combo box without a selection gives -1, which qMax turns into choice 0.
    o.afaMentes = qMax(0, ComboBox_kulonleges->currentIndex());
    // Can be true for the items list too, since optionsEnabled disables the button there without
    // unchecking it.
    o.partnerSorrend = RadioButton_partner->isChecked();
    o.csakOsszegek = CheckBox_csak_osszegek->isChecked();
    o.nyugtakTetelesen = CheckBox_nyugtak->isChecked();
    o.partnerReszosszeg = CheckBox_partner_reszosszeg->isChecked();
    return o;
}

void TForgalom_zarasForm::NyomtatasExecute()
{
    const settings::TurnoverOptions o = options();
    // Stops with a message before a list is opened. TurnoverClosing refuses an empty warehouse
    // list as well, but by throwing a UserError.
    if (o.raktarak.isEmpty()) {
        platform::ui::showMessage(settings::TurnoverNoWarehouseMessage());
        return;
    }
    if (o.tetelLista) {
        // The list has to be open before itemsReport is asked for, as the report is made ready for
        // the open list. The name line captions are those read in FormShow.
        m_closing->openItems(o);
        analyses::listaRiportAtad(m_closing->itemsReport(o, m_nevsorok), m_closing->items(),
                                  settings::TurnoverClosing::kItemsLayout);
        return;
    }
    // The order is fixed: documentTotals walks the list opened here, and documentsReport needs
    // those totals to choose its subtotals, for example the one by currency.
    m_closing->openDocuments(o);
    const settings::TurnoverTotals t = m_closing->documentTotals(o);
    analyses::listaRiportAtad(m_closing->documentsReport(o, t), m_closing->documents(),
                              settings::TurnoverClosing::kDocumentsLayout);
}
