#pragma once

// The pieces of the partner window's data sheet shared by its files.

#include <functional>

#include <QtCore/QString>

#include "data/pick_contract.h"

class QLineEdit;
namespace platform::db {
class Dataset;
}

namespace partners {

// A look-up field of the sheet: a read-only edit with its picker button;
// F2 picks, Delete empties (where the field may be emptied).
struct RowLookup {
    QLineEdit* edit = nullptr;
    QString field;
    std::function<pick::PickResult(platform::db::Dataset& row)> pick;
    std::function<void(platform::db::Dataset& row, const pick::PickResult& r)> write;
    std::function<void(platform::db::Dataset& row)> clear; // unset: Delete does nothing
    std::function<QString(platform::db::Dataset& row)> text;
};

} // namespace partners
