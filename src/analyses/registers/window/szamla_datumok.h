#pragma once

// The date panel both invoice registers open with: the date kind, the
// document dates, the payment period and the settlement day with its
// overdue-only box, on a form.

#include <QtCore/QString>

class QCheckBox;
class QDateTimeEdit;
class QFormLayout;
class QRadioButton;
class QWidget;

namespace analyses {

struct SzamlaDatumok {
    QRadioButton* RadioButton_szamlakelte = nullptr;
    QRadioButton* RadioButton_teljdatum = nullptr;
    QDateTimeEdit* DateTimePicker1 = nullptr;
    QDateTimeEdit* DateTimePicker2 = nullptr;
    QDateTimeEdit* DateTimePicker3 = nullptr;
    QDateTimeEdit* DateTimePicker4 = nullptr;
    QDateTimeEdit* DateTimePicker5 = nullptr;
    QCheckBox* CheckBox_lejart = nullptr;
};

// `bizonylatCimke` captions the document date range.
SzamlaDatumok szamlaDatumok(QWidget* parent, QFormLayout* form, const QString& bizonylatCimke);

} // namespace analyses
