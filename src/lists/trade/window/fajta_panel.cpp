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
    auto* sor = new QHBoxLayout;
    check = new QCheckBox(QStringLiteral("fajta szűrő:"), parent);
    check->setObjectName(QStringLiteral("CheckBox_fajta"));
    auto* gomb = new QPushButton(QStringLiteral("..."), parent);
    gomb->setObjectName(QStringLiteral("SpeedButton_Fajta"));
    gomb->setToolTip(QStringLiteral("Fajta törzs"));
    sor->addWidget(check);
    sor->addWidget(gomb);
    into->addLayout(sor);
    QBoxLayout* szintek = sorban ? static_cast<QBoxLayout*>(new QHBoxLayout) : static_cast<QBoxLayout*>(new QVBoxLayout);
    into->addLayout(szintek);
    for (int i = 0; i < 6; ++i) {
        QLineEdit*& e = edits[size_t(i)];
        e = new QLineEdit(parent);
        e->setObjectName(QStringLiteral("Edit_Fajta%1").arg(i + 1));
        e->setReadOnly(true);
        e->installEventFilter(parent);
        szintek->addWidget(e);
    }
    resz.CheckBox_fajta = check;
    resz.Edit_Fajta = edits;
    return gomb;
}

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
