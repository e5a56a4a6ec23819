#pragma once

// A picker that always picks one fixed code, for the windows' look-up fields.

#include <QtCore/QString>

#include "data/pick_contract.h"

namespace lists::teszt {

class KodValaszto : public pick::Picker {
public:
    explicit KodValaszto(QString kod) : m_kod(std::move(kod)) {}
    pick::PickResult pick(const pick::PickRequest&) override { return {m_kod, {}}; }

private:
    QString m_kod;
};

} // namespace lists::teszt
