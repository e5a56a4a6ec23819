/*
 * Lets the user edit the data of one postal label in a modal dialog and carries that data in and
 * out as a single value struct. Ask() builds the form, loads it with setValues(), runs it and
 * copies values() back only when it is accepted. The two place lists depend on the town:
 * refreshPlaces() refills them through the look-ups handed to the constructor, both when the town
 * edit is finished and from within setValues(). The struct last loaded stays in m_values, which
 * values() uses as its base and as the fallback for unreadable amounts.
 */
#include "data/windows/mpl_valaszto_dialogus_form.h"

#include <QtWidgets/QComboBox>
#include <QtWidgets/QFormLayout>
#include <QtWidgets/QGridLayout>
#include <QtWidgets/QGroupBox>
#include <QtWidgets/QLabel>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QRadioButton>
#include <QtWidgets/QVBoxLayout>

#include "data/mpl_helyek.h"
#include "data/windows/num_edit.h"

using platform::Decimal;

namespace {

// Tries the edit's own conversion first and the Hungarian parser second. When neither can read the
// text, `fallback` is returned, so with 1500 loaded an unreadable edit still gives 1500. Only
// EConvertError is caught; another exception passes through to the caller of values().
Decimal readAmountOr(const TNumEdit* edit, const Decimal& fallback)
{
    try {
        return edit->eValue();
    } catch (const EConvertError&) {
        // A pasted amount may carry thousands' blanks.
        const auto v = Decimal::parseHungarian(edit->text());
        return v ? *v : fallback;
    }
}

} // namespace

// Only builds and connects the controls: no look-up is called here, so both place lists stay empty
// until refreshPlaces() runs. The widgets are children of the dialog or of its group boxes, and Qt
// deletes them with it.
Tmpl_valaszto_dialogusForm::Tmpl_valaszto_dialogusForm(PlaceLookup postak, PlaceLookup postapontok,
                                                       QWidget* parent)
    : QDialog(parent)
    , m_postak(std::move(postak))
    , m_postapontok(std::move(postapontok))
{
    setObjectName(QStringLiteral("mpl_valaszto_dialogusForm"));
    setWindowTitle(QStringLiteral("MPL postai címke létrehozása"));
    // " Címke adatok ": the label's own fields.
    auto* labelGroup = new QGroupBox(QStringLiteral(" Címke adatok "), this);
    labelGroup->setObjectName(QStringLiteral("GroupBox_cimke"));
    auto* form = new QFormLayout(labelGroup);
    // With an empty label the edit is created but not put in the layout; the caller must then add
    // the row itself.
    const auto edit = [&](QFormLayout* into, QWidget* owner, const char* name, const QString& label) {
        auto* e = new QLineEdit(owner);
        e->setObjectName(QLatin1String(name));
        if (!label.isEmpty()) into->addRow(label, e);
        return e;
    };
    // The amounts: numbers with decimals and a sign, read back whole.
    const auto amount = [&](const char* name, const QString& label) {
        auto* e = new TNumEdit(labelGroup);
        e->setObjectName(QLatin1String(name));
        e->setAllowDec(true);
        e->setAllowNeg(true);
        form->addRow(label, e);
        return e;
    };
    Edit_nev = edit(form, labelGroup, "Edit_nev", QStringLiteral("Címzett neve:"));
    Edit_Iranyitoszam = edit(form, labelGroup, "Edit_Iranyitoszam", QStringLiteral("Irányítószám:"));
    Edit_Telepules = edit(form, labelGroup, "Edit_Telepules", QStringLiteral("Település:"));
    Edit_Email = edit(form, labelGroup, "Edit_Email", QStringLiteral("Email:"));
    Edit_Telefon = edit(form, labelGroup, "Edit_Telefon", QStringLiteral("Telefon:"));
    NumEdit_Tomeg = amount("NumEdit_Tomeg", QStringLiteral("Tömeg (gramm):"));
    NumEdit_Erteknyilvanitas = amount("NumEdit_Erteknyilvanitas", QStringLiteral("Értéknyilvántartás:"));
    NumEdit_Arufizetes = amount("NumEdit_Arufizetes", QStringLiteral("Árufizetés:"));
    Edit_Ugyfeladat1 = edit(form, labelGroup, "Edit_Ugyfeladat1", QStringLiteral("Ügyféladat:"));
    // The empty label skips the helper's own addRow(), and the next line adds the row with a blank
    // caption, so the second customer-data edit sits right under the first.
    Edit_Ugyfeladat2 = edit(form, labelGroup, "Edit_Ugyfeladat2", QString());
    form->addRow(QString(), Edit_Ugyfeladat2);
    Edit_megjegyzes = edit(form, labelGroup, "Edit_megjegyzes", QStringLiteral("Megjegyzés:"));

    // " Kézbesítés módja ": one choice of three, each with its place.
    auto* modeGroup = new QGroupBox(QStringLiteral(" Kézbesítés módja "), this);
    modeGroup->setObjectName(QStringLiteral("GroupBox_kezbesites"));
    auto* modes = new QGridLayout(modeGroup);
    // The three radio buttons share modeGroup as parent, which is what makes Qt treat them as
    // exclusive: checking one unchecks the others. Moving one to another parent would break that.
    RadioButton_haznal = new QRadioButton(QStringLiteral("HÁZNÁL KÉZBESÍTÉS"), modeGroup);
    RadioButton_haznal->setObjectName(QStringLiteral("RadioButton_haznal"));
    RadioButton_postanmarado = new QRadioButton(QStringLiteral("POSTÁN MARADÓ"), modeGroup);
    RadioButton_postanmarado->setObjectName(QStringLiteral("RadioButton_postanmarado"));
    RadioButton_postapont = new QRadioButton(QStringLiteral("MPL MOL postapont"), modeGroup);
    RadioButton_postapont->setObjectName(QStringLiteral("RadioButton_postapont"));
    auto* street = new QHBoxLayout;
    // These edits share one row and one caption, so each tells its purpose by a placeholder
    // instead of a label.
    const auto plain = [&](const char* name, const QString& hint) {
        auto* e = new QLineEdit(modeGroup);
        e->setObjectName(QLatin1String(name));
        e->setPlaceholderText(hint);
        return e;
    };
    Edit_Cimzett_kozterulet_nev = plain("Edit_Cimzett_kozterulet_nev", QStringLiteral("közterület neve"));
    Edit_Cimzett_kozterulet_jelleg = plain("Edit_Cimzett_kozterulet_jelleg", QStringLiteral("jellege"));
    Edit_kozterulet_hsz = plain("Edit_kozterulet_hsz", QStringLiteral("házszám"));
    // Stretch 3:1:1 gives the street name about three fifths of the row: of 500 pixels roughly
    // 300, 100 and 100, as far as the edits' size limits allow.
    street->addWidget(Edit_Cimzett_kozterulet_nev, 3);
    street->addWidget(Edit_Cimzett_kozterulet_jelleg, 1);
    street->addWidget(Edit_kozterulet_hsz, 1);
    RxLookupEdit_postanev = new QComboBox(modeGroup);
    RxLookupEdit_postanev->setObjectName(QStringLiteral("RxLookupEdit_postanev"));
    RxLookupEdit_postapont = new QComboBox(modeGroup);
    RxLookupEdit_postapont->setObjectName(QStringLiteral("RxLookupEdit_postapont"));
    // Each choice with its place: the button, the place's caption, the place.
    const auto caption = [&](const QString& text, QWidget* buddy) {
        auto* l = new QLabel(text, modeGroup);
        l->setBuddy(buddy);
        return l;
    };
    modes->addWidget(RadioButton_haznal, 0, 0);
    modes->addWidget(caption(QStringLiteral("Postacím:"), Edit_Cimzett_kozterulet_nev), 0, 1);
    modes->addLayout(street, 0, 2);
    modes->addWidget(RadioButton_postanmarado, 1, 0);
    modes->addWidget(caption(QStringLiteral("Posta:"), RxLookupEdit_postanev), 1, 1);
    modes->addWidget(RxLookupEdit_postanev, 1, 2);
    modes->addWidget(RadioButton_postapont, 2, 0);
    modes->addWidget(caption(QStringLiteral("Postapont:"), RxLookupEdit_postapont), 2, 1);
    modes->addWidget(RxLookupEdit_postapont, 2, 2);
    // Only the place column grows with the window; the buttons and captions keep the width they
    // need.
    modes->setColumnStretch(2, 1);

    // " Szolgáltatási kódok ".
    auto* codeGroup = new QGroupBox(QStringLiteral(" Szolgáltatási kódok "), this);
    codeGroup->setObjectName(QStringLiteral("GroupBox_szolgaltatasok"));
    auto* codes = new QVBoxLayout(codeGroup);
    Edit_szolgaltatasok = new QLineEdit(codeGroup);
    Edit_szolgaltatasok->setObjectName(QStringLiteral("Edit_szolgaltatasok"));
    codes->addWidget(Edit_szolgaltatasok);

    // The object names of the two buttons differ from their member names, so a search by object
    // name must use "rendben" and "Kilepes".
    OkButton = new QPushButton(QStringLiteral("Címke rögzítése az MPL Címiratkitöltőbe"), this);
    OkButton->setObjectName(QStringLiteral("rendben"));
    OkButton->setDefault(true);
    CancelButton = new QPushButton(QStringLiteral("Kilépés"), this);
    CancelButton->setObjectName(QStringLiteral("Kilepes"));
    // accept() and reject() end exec() with the result that Ask() tests; closing the dialog with
    // Esc counts as a reject too.
    connect(OkButton, &QPushButton::clicked, this, &QDialog::accept);
    connect(CancelButton, &QPushButton::clicked, this, &QDialog::reject);
    // The places follow the typed town.
    connect(Edit_Telepules, &QLineEdit::editingFinished, this, &Tmpl_valaszto_dialogusForm::refreshPlaces);
    // A typed street means home delivery; a chosen place its own mode.
    for (QLineEdit* e : {Edit_Cimzett_kozterulet_nev, Edit_Cimzett_kozterulet_jelleg, Edit_kozterulet_hsz})
        connect(e, &QLineEdit::textEdited, this, [this] { RadioButton_haznal->setChecked(true); });
    // textEdited and activated fire only on the user's own action, not on setText() or
    // setCurrentIndex(). That keeps setValues() and refreshPlaces() from switching the delivery
    // mode while they fill the controls.
    connect(RxLookupEdit_postanev, &QComboBox::activated, this, [this] { RadioButton_postanmarado->setChecked(true); });
    connect(RxLookupEdit_postapont, &QComboBox::activated, this, [this] { RadioButton_postapont->setChecked(true); });

    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(OkButton);
    buttons->addWidget(CancelButton);
    auto* main = new QVBoxLayout(this);
    main->addWidget(labelGroup);
    main->addWidget(modeGroup);
    main->addWidget(codeGroup);
    main->addLayout(buttons);
}

// Refills both lists for the town now in the edit. It can be called repeatedly, since each list is
// cleared before it is filled.
void Tmpl_valaszto_dialogusForm::refreshPlaces()
{
    const QString town = Edit_Telepules->text();
    // Each list shows its places' texts and keeps their names; the chosen
    // name stays chosen when the new town has it too.
    const auto fill = [&](QComboBox* box, const PlaceLookup& lookup) {
        // Must be read before clear(), which drops the items and the current choice with them.
        const QVariant current = box->currentData();
        box->clear();
        // Without a look-up the list simply stays empty.
        if (lookup)
            for (const mpl::Hely& h : lookup(town).items) box->addItem(h.felirat, h.nev);
        // The old choice is searched by name, not by position: with B chosen, a new list C, B
        // selects index 1. With a new list C, D nothing is found and setCurrentIndex() is skipped,
        // so the box stays on C, because a QComboBox makes the first item added to an empty list
        // current.
        const int i = current.isValid() ? box->findData(current) : -1;
        if (i >= 0) box->setCurrentIndex(i);
    };
    fill(RxLookupEdit_postanev, m_postak);
    fill(RxLookupEdit_postapont, m_postapontok);
}

// Loads the whole struct into the controls. The order matters at the end: the town must be in its
// edit before the lists are filled, and the lists must be filled before a place can be selected in
// them.
void Tmpl_valaszto_dialogusForm::setValues(const Tmpl_valaszto_dialogusValues& v)
{
    m_values = v;
    Edit_nev->setText(v.Edit_nev);
    Edit_Iranyitoszam->setText(v.Edit_Iranyitoszam);
    Edit_Telepules->setText(v.Edit_Telepules);
    NumEdit_Tomeg->setEValue(v.NumEdit_Tomeg);
    NumEdit_Erteknyilvanitas->setEValue(v.NumEdit_Erteknyilvanitas);
    NumEdit_Arufizetes->setEValue(v.NumEdit_Arufizetes);
    Edit_megjegyzes->setText(v.Edit_megjegyzes);
    Edit_Ugyfeladat1->setText(v.Edit_Ugyfeladat1);
    Edit_Ugyfeladat2->setText(v.Edit_Ugyfeladat2);
    Edit_Email->setText(v.Edit_Email);
    Edit_Telefon->setText(v.Edit_Telefon);
    Edit_Cimzett_kozterulet_nev->setText(v.Edit_Cimzett_kozterulet_nev);
    Edit_Cimzett_kozterulet_jelleg->setText(v.Edit_Cimzett_kozterulet_jelleg);
    Edit_kozterulet_hsz->setText(v.Edit_kozterulet_hsz);
    Edit_szolgaltatasok->setText(v.Edit_szolgaltatasok);
    // Unchecking the checked button of an exclusive group has no effect in Qt, so the mode changes
    // through the flag that is true. If two flags are true, the later one wins; if all three are
    // false, a fresh form shows no choice and a reused one keeps its earlier choice.
    RadioButton_haznal->setChecked(v.RadioButton_haznal);
    RadioButton_postanmarado->setChecked(v.RadioButton_postanmarado);
    RadioButton_postapont->setChecked(v.RadioButton_postapont);
    // setText() does not emit editingFinished, so the lists have to be refilled by hand here.
    refreshPlaces();
    // A name missing from the town's list gives index -1, which clears the selection instead of
    // leaving the first place chosen as refreshPlaces() would.
    RxLookupEdit_postanev->setCurrentIndex(RxLookupEdit_postanev->findData(v.RxLookupEdit_postanev));
    RxLookupEdit_postapont->setCurrentIndex(RxLookupEdit_postapont->findData(v.RxLookupEdit_postapont));
}

// Starts from the loaded struct and overwrites it member by member, so a member not assigned below
// comes back as it was loaded. The form itself is not changed.
Tmpl_valaszto_dialogusValues Tmpl_valaszto_dialogusForm::values() const
{
    Tmpl_valaszto_dialogusValues v = m_values;
    v.Edit_nev = Edit_nev->text();
    v.Edit_Iranyitoszam = Edit_Iranyitoszam->text();
    v.Edit_Telepules = Edit_Telepules->text();
    // The fallback is the amount last loaded by setValues(), not zero.
    v.NumEdit_Tomeg = readAmountOr(NumEdit_Tomeg, m_values.NumEdit_Tomeg);
    v.NumEdit_Erteknyilvanitas = readAmountOr(NumEdit_Erteknyilvanitas, m_values.NumEdit_Erteknyilvanitas);
    v.NumEdit_Arufizetes = readAmountOr(NumEdit_Arufizetes, m_values.NumEdit_Arufizetes);
    v.Edit_megjegyzes = Edit_megjegyzes->text();
    v.Edit_Ugyfeladat1 = Edit_Ugyfeladat1->text();
    v.Edit_Ugyfeladat2 = Edit_Ugyfeladat2->text();
    v.Edit_Email = Edit_Email->text();
    v.Edit_Telefon = Edit_Telefon->text();
    v.Edit_Cimzett_kozterulet_nev = Edit_Cimzett_kozterulet_nev->text();
    v.Edit_Cimzett_kozterulet_jelleg = Edit_Cimzett_kozterulet_jelleg->text();
    v.Edit_kozterulet_hsz = Edit_kozterulet_hsz->text();
    v.Edit_szolgaltatasok = Edit_szolgaltatasok->text();
    v.RadioButton_haznal = RadioButton_haznal->isChecked();
    v.RadioButton_postanmarado = RadioButton_postanmarado->isChecked();
    v.RadioButton_postapont = RadioButton_postapont->isChecked();
    // With nothing selected currentData() is an invalid QVariant and the name comes back as an
    // empty string; the loaded name is not restored.
    v.RxLookupEdit_postanev = RxLookupEdit_postanev->currentData().toString();
    v.RxLookupEdit_postapont = RxLookupEdit_postapont->currentData().toString();
    return v;
}

// Runs the dialog once and returns whether it was accepted; on false `values` is left untouched.
// The look-ups hold `dm` by reference, which is enough because the form lives only within this
// call and exec() blocks until it closes.
bool Tmpl_valaszto_dialogusForm::Ask(Tmpl_valaszto_dialogusValues& values, TDM& dm, QWidget* parent)
{
    Tmpl_valaszto_dialogusForm form([&dm](const QString& town) { return mpl::postak(dm, town); },
                                    [&dm](const QString& town) { return mpl::postapontok(dm, town); }, parent);
    // The first look-ups run here, before the window appears, because setValues() fills the place
    // lists.
    form.setValues(values);
    if (form.exec() != QDialog::Accepted) return false;
    values = form.values();
    return true;
}
