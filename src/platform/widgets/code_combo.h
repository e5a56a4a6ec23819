#pragma once

// A combo of fixed choices given as a list of coded entries, beside
// bindValueCombo (field_binder.h): each entry's UTF-8 `text` is shown and its
// `code` stored, in the list's order.

#include <QtCore/QString>
#include <QtCore/QStringList>
#include <QtCore/QVariantList>

#include "platform/widgets/field_binder.h"

namespace platform::ui {

template <typename Choices>
FieldBinder* bindCodeCombo(QComboBox* combo, platform::db::Dataset* dataset, const QString& field,
                           const Choices& choices)
{
    QStringList items;
    QVariantList values;
    for (const auto& choice : choices) {
        items << QString::fromUtf8(choice.text);
        values << choice.code;
    }
    return bindValueCombo(combo, dataset, field, items, values);
}

} // namespace platform::ui
