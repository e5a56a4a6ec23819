/*
 * Builds a column of radio buttons whose ids equal their positions in the list, so reading,
 * setting and the changed signal share one number.
 */
#include "custom/window/radio_csoport.h"

#include <QtWidgets/QAbstractButton>
#include <QtWidgets/QButtonGroup>
#include <QtWidgets/QRadioButton>
#include <QtWidgets/QVBoxLayout>

namespace custom {

RadioCsoport::RadioCsoport(const QString& cim, const QStringList& elemek, const QString& name, QWidget* parent)
    : QGroupBox(cim, parent)
    , m_group(new QButtonGroup(this))
{
    setObjectName(name);
    auto* l = new QVBoxLayout(this);
    l->setContentsMargins(6, 2, 6, 2);
    l->setSpacing(0);
    for (int i = 0; i < elemek.size(); ++i) {
        auto* r = new QRadioButton(elemek[i], this);
        r->setObjectName(name + QStringLiteral("_%1").arg(i));
        m_group->addButton(r, i);
        l->addWidget(r);
    }
    // Checked before the connect below, so the default choice emits no changed signal.
    if (!elemek.isEmpty()) m_group->button(0)->setChecked(true);
    // Going from 0 to 2 toggles both buttons; only the one switched on passes, so changed(2) comes
    // once.
    connect(m_group, &QButtonGroup::idToggled, this, [this](int id, bool on) {
        if (on) emit changed(id);
    });
}

// -1 when nothing is checked, as with an empty list.
int RadioCsoport::itemIndex() const { return m_group->checkedId(); }

void RadioCsoport::setItemIndex(int i)
{
    // An index without a button leaves the choice as it was.
    if (QAbstractButton* b = m_group->button(i)) b->setChecked(true);
}

QString RadioCsoport::itemText() const
{
    QAbstractButton* b = m_group->checkedButton();
    return b ? b->text() : QString();
}

} // namespace custom
