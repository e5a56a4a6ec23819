#pragma once

// Copying the current record of one dataset into another: the way storno,
// correction and order closing build their new rows from the old ones.

#include <vector>

#include "platform/decimal/decimal.h"

namespace platform::db {
class Dataset;
class Field;
} // namespace platform::db

namespace IniFunct {

// Copies every field of the source's current record into the field of the
// same name (any case) of the target's current record, which must be in
// edit or insert state. The key "kod" is copied only with `copyKey`; the
// target's "kod" loses its required flag so that the server hands out a new
// key. Fields the target lacks, and values the target already holds, are
// left alone. Exact-number fields (numeric columns) and floating-point
// fields are multiplied by `factor`, except the exchange rate, the unit
// prices and the source warehouse's cost prices (see KeepsItsSign), which
// are copied unchanged; every other field is copied as it is.
void CopyRecordFieldsEx(platform::db::Dataset& source, platform::db::Dataset& target,
                        const platform::Decimal& factor, bool copyKey);
// Factor 1, without the key.
void CopyRecordFields(platform::db::Dataset& source, platform::db::Dataset& target);
// The given factor (-1 for a negating copy), without the key.
void CopyRecordFieldsFactor(platform::db::Dataset& source, platform::db::Dataset& target,
                            const platform::Decimal& factor);

// CopyRecordFields for many records between the same two datasets: the
// fields are matched by name once, when it is made, instead of at every
// record. Both datasets keep their fields while it is used (no reopening).
class RecordCopy {
public:
    RecordCopy(platform::db::Dataset& source, platform::db::Dataset& target);
    // The source's current record into the target's, as CopyRecordFields.
    void copy() const;

private:
    struct Pair {
        const platform::db::Field* from;
        platform::db::Field* to;
    };
    std::vector<Pair> m_pairs;
    platform::db::Field* m_targetKey = nullptr;
};

// True for the number columns a negating copy keeps as they are: a storno
// line keeps the cancelled line's unit prices, exchange rate and cost
// prices, so that the goods come back at the value they left with.
bool KeepsItsSign(const QString& fieldName);

} // namespace IniFunct
