/*
 * Builds the date controls in one pass, adds them to the caller's form row by row and returns
 * plain pointers to them. The struct owns nothing: Qt's parent widget deletes the controls, so the
 * pointers are good only as long as it lives.
 */
#include "analyses/registers/window/szamla_datumok.h"

#include <QtWidgets/QCheckBox>
#include <QtWidgets/QDateTimeEdit>
#include <QtWidgets/QFormLayout>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QRadioButton>

#include "analyses/window/kereso_mezok.h"

namespace analyses {

SzamlaDatumok szamlaDatumok(QWidget* parent, QFormLayout* form, const QString& bizonylatCimke)
{
    SzamlaDatumok d;
    // The two radio buttons belong to no button group, so they exclude each other only by sharing
    // a parent; another ungrouped radio button under the same parent would join them.
    d.RadioButton_szamlakelte = new QRadioButton(QStringLiteral("Bizonylat kelte"), parent);
    d.RadioButton_szamlakelte->setObjectName(QStringLiteral("RadioButton_szamlakelte"));
    d.RadioButton_teljdatum = new QRadioButton(QStringLiteral("Teljesítés dátuma"), parent);
    d.RadioButton_teljdatum->setObjectName(QStringLiteral("RadioButton_teljdatum"));
    d.RadioButton_szamlakelte->setChecked(true);
    auto* fajta = new QHBoxLayout;
    fajta->addWidget(d.RadioButton_szamlakelte);
    fajta->addWidget(d.RadioButton_teljdatum);
    form->addRow(fajta);
    auto tartomany = [parent, form](QDateTimeEdit*& a, QDateTimeEdit*& b, const char* na, const char* nb, const QString& cimke) {
        a = datumSzerkeszto(parent, QLatin1String(na));
        b = datumSzerkeszto(parent, QLatin1String(nb));
        auto* sor = new QHBoxLayout;
        sor->addWidget(a);
        sor->addWidget(b);
        form->addRow(cimke, sor);
    };
    tartomany(d.DateTimePicker3, d.DateTimePicker4, "DateTimePicker3", "DateTimePicker4", bizonylatCimke);
    tartomany(d.DateTimePicker1, d.DateTimePicker2, "DateTimePicker1", "DateTimePicker2",
              QStringLiteral("Kiegyenlítések időszaka:"));
    d.CheckBox_lejart = new QCheckBox(QStringLiteral("Csak a megadott nappal lejárt számlák listázása:"), parent);
    d.CheckBox_lejart->setObjectName(QStringLiteral("CheckBox_lejart"));
    // This picker is set and read back with its time of day, while the four range pickers are used
    // as dates only.
    d.DateTimePicker5 = datumSzerkeszto(parent, QStringLiteral("DateTimePicker5"), true);
    d.DateTimePicker5->setToolTip(QStringLiteral("Elszámolási nap (fizetési határidő korlát)."));
    form->addRow(d.CheckBox_lejart, d.DateTimePicker5);
    return d;
}

} // namespace analyses
