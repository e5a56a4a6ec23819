/*
 * Assembles two filter blocks, categories and partners, inside a layout given by the caller. The
 * widgets belong to the caller's parts, and each function returns its picker button.
 */
#include "lists/trade/window/fajta_panel.h"

#include <QtWidgets/QBoxLayout>
#include <QtWidgets/QCheckBox>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QListWidget>
#include <QtWidgets/QPushButton>

namespace lists {

QPushButton* fajtaPanel(QWidget* parent, QBoxLayout* into, QCheckBox*& check, std::array<QLineEdit*, 6>& edits,
                        analyses::FajtaSzuroResz& resz, bool sorban)
{
    QPushButton* gomb = resz.epit(parent, parent);
    gomb->setToolTip(QStringLiteral("Fajta törzs"));
    // Read only after epit has run; check and edits are references, so these lines hand the
    // widgets to the caller.
    check = resz.CheckBox_fajta;
    edits = resz.Edit_Fajta;
    auto* sor = new QHBoxLayout;
    sor->addWidget(check);
    sor->addWidget(gomb);
    into->addLayout(sor);
    // The two layout classes do not convert to each other, so the conditional needs both sides
    // cast to QBoxLayout.
    QBoxLayout* szintek = sorban ? static_cast<QBoxLayout*>(new QHBoxLayout) : static_cast<QBoxLayout*>(new QVBoxLayout);
    into->addLayout(szintek);
    for (QLineEdit* e : edits) szintek->addWidget(e);
    return gomb;
}

// The button is returned unconnected; the caller attaches its own partner chooser.
QPushButton* partnerListaPanel(QWidget* parent, QBoxLayout* into, const QString& cim, analyses::PartnerListaResz& partnerek)
{
    auto* sor = new QHBoxLayout;
    QListWidget* lista = partnerek.lista(parent, parent);
    auto* gomb = new QPushButton(QStringLiteral("..."), parent);
    gomb->setObjectName(QStringLiteral("SpeedButton_Partner"));
    gomb->setToolTip(QStringLiteral("Partner törzs"));
    sor->addWidget(lista);
    sor->addWidget(gomb);
    into->addWidget(new QLabel(cim, parent));
    into->addLayout(sor);
    return gomb;
}

} // namespace lists
