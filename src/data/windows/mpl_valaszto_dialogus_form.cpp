#include "data/windows/mpl_valaszto_dialogus_form.h"

#include <QtWidgets/QComboBox>
#include <QtWidgets/QFormLayout>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QRadioButton>
#include <QtWidgets/QVBoxLayout>

#include "data/mpl_helyek.h"

using platform::Decimal;

namespace {

Decimal readAmountOr(const QLineEdit* edit, const Decimal& fallback)
{
    const auto v = Decimal::parseHungarian(edit->text());
    return v ? *v : fallback;
}

} // namespace

Tmpl_valaszto_dialogusForm::Tmpl_valaszto_dialogusForm(PlaceLookup postak, PlaceLookup postapontok,
                                                       QWidget* parent)
    : QDialog(parent)
    , m_postak(std::move(postak))
    , m_postapontok(std::move(postapontok))
{
    setObjectName(QStringLiteral("mpl_valaszto_dialogusForm"));
    setWindowTitle(QStringLiteral("MPL postai címke létrehozása"));
    auto* form = new QFormLayout;
    const auto edit = [&](const char* name, const QString& label) {
        auto* e = new QLineEdit(this);
        e->setObjectName(QLatin1String(name));
        form->addRow(label, e);
        return e;
    };
    Edit_nev = edit("Edit_nev", QStringLiteral("Címzett neve:"));
    Edit_Iranyitoszam = edit("Edit_Iranyitoszam", QStringLiteral("Irányítószám:"));
    Edit_Telepules = edit("Edit_Telepules", QStringLiteral("Település:"));
    Edit_Cimzett_kozterulet_nev = edit("Edit_Cimzett_kozterulet_nev", QStringLiteral("Közterület neve:"));
    Edit_Cimzett_kozterulet_jelleg = edit("Edit_Cimzett_kozterulet_jelleg", QStringLiteral("Közterület jellege:"));
    Edit_kozterulet_hsz = edit("Edit_kozterulet_hsz", QStringLiteral("Házszám:"));
    NumEdit_Tomeg = edit("NumEdit_Tomeg", QStringLiteral("Tömeg (gramm):"));
    NumEdit_Erteknyilvanitas = edit("NumEdit_Erteknyilvanitas", QStringLiteral("Értéknyilvántartás:"));
    NumEdit_Arufizetes = edit("NumEdit_Arufizetes", QStringLiteral("Árufizetés:"));
    Edit_Ugyfeladat1 = edit("Edit_Ugyfeladat1", QStringLiteral("Ügyféladat:"));
    Edit_Ugyfeladat2 = edit("Edit_Ugyfeladat2", QStringLiteral("Ügyféladat:"));
    Edit_Email = edit("Edit_Email", QStringLiteral("Email:"));
    Edit_Telefon = edit("Edit_Telefon", QStringLiteral("Telefon:"));
    Edit_megjegyzes = edit("Edit_megjegyzes", QStringLiteral("Megjegyzés:"));
    Edit_szolgaltatasok = edit("Edit_szolgaltatasok", QStringLiteral("Szolgáltatási kódok"));

    RadioButton_haznal = new QRadioButton(QStringLiteral("HÁZNÁL KÉZBESÍTÉS"), this);
    RadioButton_haznal->setObjectName(QStringLiteral("RadioButton_haznal"));
    RadioButton_postanmarado = new QRadioButton(QStringLiteral("POSTÁN MARADÓ"), this);
    RadioButton_postanmarado->setObjectName(QStringLiteral("RadioButton_postanmarado"));
    RadioButton_postapont = new QRadioButton(QStringLiteral("MPL MOL postapont"), this);
    RadioButton_postapont->setObjectName(QStringLiteral("RadioButton_postapont"));
    RxLookupEdit_postanev = new QComboBox(this);
    RxLookupEdit_postanev->setObjectName(QStringLiteral("RxLookupEdit_postanev"));
    RxLookupEdit_postapont = new QComboBox(this);
    RxLookupEdit_postapont->setObjectName(QStringLiteral("RxLookupEdit_postapont"));
    form->addRow(RadioButton_haznal);
    form->addRow(RadioButton_postanmarado, RxLookupEdit_postanev);
    form->addRow(RadioButton_postapont, RxLookupEdit_postapont);

    OkButton = new QPushButton(QStringLiteral("Címke rögzítése az MPL Címiratkitöltőbe"), this);
    OkButton->setObjectName(QStringLiteral("rendben"));
    OkButton->setDefault(true);
    CancelButton = new QPushButton(QStringLiteral("Kilépés"), this);
    CancelButton->setObjectName(QStringLiteral("Kilepes"));
    connect(OkButton, &QPushButton::clicked, this, &QDialog::accept);
    connect(CancelButton, &QPushButton::clicked, this, &QDialog::reject);
    // The places follow the typed town.
    connect(Edit_Telepules, &QLineEdit::editingFinished, this, &Tmpl_valaszto_dialogusForm::refreshPlaces);
    // A typed street means home delivery; a chosen place its own mode.
    for (QLineEdit* e : {Edit_Cimzett_kozterulet_nev, Edit_Cimzett_kozterulet_jelleg, Edit_kozterulet_hsz})
        connect(e, &QLineEdit::textEdited, this, [this] { RadioButton_haznal->setChecked(true); });
    connect(RxLookupEdit_postanev, &QComboBox::activated, this, [this] { RadioButton_postanmarado->setChecked(true); });
    connect(RxLookupEdit_postapont, &QComboBox::activated, this, [this] { RadioButton_postapont->setChecked(true); });

    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(OkButton);
    buttons->addWidget(CancelButton);
    auto* main = new QVBoxLayout(this);
    main->addLayout(form);
    main->addLayout(buttons);
}

void Tmpl_valaszto_dialogusForm::refreshPlaces()
{
    const QString town = Edit_Telepules->text();
    // Each list shows its places' texts and keeps their names; the chosen
    // name stays chosen when the new town has it too.
    const auto fill = [&](QComboBox* box, const PlaceLookup& lookup) {
        const QVariant current = box->currentData();
        box->clear();
        if (lookup)
            for (const mpl::Hely& h : lookup(town).items) box->addItem(h.felirat, h.nev);
        const int i = current.isValid() ? box->findData(current) : -1;
        if (i >= 0) box->setCurrentIndex(i);
    };
    fill(RxLookupEdit_postanev, m_postak);
    fill(RxLookupEdit_postapont, m_postapontok);
}

void Tmpl_valaszto_dialogusForm::setValues(const Tmpl_valaszto_dialogusValues& v)
{
    m_values = v;
    Edit_nev->setText(v.Edit_nev);
    Edit_Iranyitoszam->setText(v.Edit_Iranyitoszam);
    Edit_Telepules->setText(v.Edit_Telepules);
    NumEdit_Tomeg->setText(v.NumEdit_Tomeg.toHungarian(0, false));
    NumEdit_Erteknyilvanitas->setText(v.NumEdit_Erteknyilvanitas.toHungarian(0, false));
    NumEdit_Arufizetes->setText(v.NumEdit_Arufizetes.toHungarian(0, false));
    Edit_megjegyzes->setText(v.Edit_megjegyzes);
    Edit_Ugyfeladat1->setText(v.Edit_Ugyfeladat1);
    Edit_Ugyfeladat2->setText(v.Edit_Ugyfeladat2);
    Edit_Email->setText(v.Edit_Email);
    Edit_Telefon->setText(v.Edit_Telefon);
    Edit_Cimzett_kozterulet_nev->setText(v.Edit_Cimzett_kozterulet_nev);
    Edit_Cimzett_kozterulet_jelleg->setText(v.Edit_Cimzett_kozterulet_jelleg);
    Edit_kozterulet_hsz->setText(v.Edit_kozterulet_hsz);
    Edit_szolgaltatasok->setText(v.Edit_szolgaltatasok);
    RadioButton_haznal->setChecked(v.RadioButton_haznal);
    RadioButton_postanmarado->setChecked(v.RadioButton_postanmarado);
    RadioButton_postapont->setChecked(v.RadioButton_postapont);
    refreshPlaces();
    RxLookupEdit_postanev->setCurrentIndex(RxLookupEdit_postanev->findData(v.RxLookupEdit_postanev));
    RxLookupEdit_postapont->setCurrentIndex(RxLookupEdit_postapont->findData(v.RxLookupEdit_postapont));
}

Tmpl_valaszto_dialogusValues Tmpl_valaszto_dialogusForm::values() const
{
    Tmpl_valaszto_dialogusValues v = m_values;
    v.Edit_nev = Edit_nev->text();
    v.Edit_Iranyitoszam = Edit_Iranyitoszam->text();
    v.Edit_Telepules = Edit_Telepules->text();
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
    v.RxLookupEdit_postanev = RxLookupEdit_postanev->currentData().toString();
    v.RxLookupEdit_postapont = RxLookupEdit_postapont->currentData().toString();
    return v;
}

bool Tmpl_valaszto_dialogusForm::Ask(Tmpl_valaszto_dialogusValues& values, TDM& dm, QWidget* parent)
{
    Tmpl_valaszto_dialogusForm form([&dm](const QString& town) { return mpl::postak(dm, town); },
                                    [&dm](const QString& town) { return mpl::postapontok(dm, town); }, parent);
    form.setValues(values);
    if (form.exec() != QDialog::Accepted) return false;
    values = form.values();
    return true;
}
