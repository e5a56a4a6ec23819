/*
 * Keeps the shared filters of the customer-order windows as codes, with the edits only showing the
 * names looked up from them; a derived window first creates the widgets, then calls szurokKiir
 * whenever a code changes.
 */
#include "planning/orders/window/foglalas_lista_form.h"

#include <QtWidgets/QCheckBox>
#include <QtWidgets/QLineEdit>

#include "data/ini_funct_text.h"
#include "planning/orders/rendeles_adatok.h"

namespace planning::orders {

TFoglalasListaForm::TFoglalasListaForm(TDM& dm, platform::db::Connection& conn, QWidget* parent)
    : TRendelesListaForm(dm, conn, parent)
{
}

TFoglalasListaForm::~TFoglalasListaForm() = default;

// Has to run before szurokKiir, which writes into these four edits without testing them for null.
void TFoglalasListaForm::szurokEpit()
{
    Edit_tetel = tetelSzuro(QStringLiteral("Edit_tetel"), TetelKod);
    Edit_partner = partnerSzuro(QStringLiteral("Edit_partner"), PartnerKod);
    Edit_beszallito = partnerSzuro(QStringLiteral("Edit_beszallito"), BeszallitoKod);
    Edit_uzletkoto = uzletkotoSzuro(QStringLiteral("Edit_uzletkoto"), UzletkotoKod);
}

QCheckBox* TFoglalasListaForm::sztornoDoboz()
{
    CheckBox_sztorno = new QCheckBox(QStringLiteral("Sztornózott tételek elrejtése"), this);
    CheckBox_sztorno->setObjectName(QStringLiteral("CheckBox_sztorno"));
    connect(CheckBox_sztorno, &QCheckBox::toggled, this, [this] { elavult(); });
    return CheckBox_sztorno;
}

void TFoglalasListaForm::szurokKiir()
{
    Edit_tetel->setText(tetelNev(kapcsolat(), TetelKod));
    Edit_partner->setText(partnerNev(kapcsolat(), PartnerKod));
    Edit_beszallito->setText(partnerNev(kapcsolat(), BeszallitoKod));
    Edit_uzletkoto->setText(uzletkotoNev(kapcsolat(), UzletkotoKod));
}

// A code of 0 passes an empty text instead of a caption. The supplier and agent filters are left
// to the derived window to add.
QString TFoglalasListaForm::szuroSorKezdet() const
{
    QString s;
    s = IniFunct::AddFilterLabelText(s, TetelKod ? QStringLiteral("Tétel: ") + tetelNev(kapcsolat(), TetelKod) : QString());
    s = IniFunct::AddFilterLabelText(s, PartnerKod ? QStringLiteral("Vevő: ") + partnerNev(kapcsolat(), PartnerKod) : QString());
    return s;
}

void TFoglalasListaForm::SpeedButton4Click()
{
    foglalasFrissites(TetelKod);
}

} // namespace planning::orders
