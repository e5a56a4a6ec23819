#pragma once

// The fields of the fixed-width text files the accounting programs read:
// each record is built as text field by field, widths counted in characters,
// and turned into the OEM code page (852) only when it is written, one byte
// per character. Nothing here follows the process locale.

#include <stdexcept>

#include <QtCore/QByteArray>
#include <QtCore/QDate>
#include <QtCore/QString>

#include "platform/decimal/decimal.h"

namespace cash {

// An amount whose text does not fit its field: cutting it would lose its sign
// or its leading digits, so the record cannot be written.
class FieldOverflow : public std::runtime_error {
public:
    FieldOverflow(QString text, int width)
        : std::runtime_error("field overflow")
        , m_text(std::move(text))
        , m_width(width)
    {
    }
    const QString& text() const { return m_text; }
    int width() const { return m_width; }

private:
    QString m_text;
    int m_width;
};

class FieldEncoder {
public:
    // `decimalPoint`: "." instead of "," in amounts and in every
    // right-aligned text.
    explicit FieldEncoder(bool decimalPoint = false) : m_point(decimalPoint) {}
    bool decimalPoint() const { return m_point; }

    // Spaces in front up to `width`; a longer text keeps its last `width`
    // characters.
    QString right(const QString& text, int width) const;
    // Spaces behind up to `width`; a longer text keeps its first `width`.
    static QString left(const QString& text, int width);
    // Decimal digits (minus in front), right-aligned.
    QString whole(qlonglong value, int width) const;
    // Brought to whole cents (halves to the even cent), written with
    // `decimals` decimals, right-aligned. Throws FieldOverflow when the text
    // is wider than the field.
    QString amount(const platform::Decimal& value, int width, int decimals = 2) const;
    QString zero(int width) const { return amount(platform::Decimal(0), width); }
    // yyyymmdd; an empty date is day 0 of the old date arithmetic.
    static QString date(const QDate& d);
    static QString blank(int width) { return QString(width, u' '); }

private:
    bool m_point;
};

// One record being built: the fields appended in order, counted, so that a
// field that cannot be written is named by its number.
class RecordText {
public:
    explicit RecordText(const FieldEncoder& enc, qsizetype expected = 0) : m_enc(enc) { m_text.reserve(expected); }

    RecordText& right(const QString& text, int width) { return add(m_enc.right(text, width)); }
    RecordText& left(const QString& text, int width) { return add(FieldEncoder::left(text, width)); }
    RecordText& whole(qlonglong value, int width) { return add(m_enc.whole(value, width)); }
    // Throws FieldOverflowAt.
    RecordText& amount(const platform::Decimal& value, int width, int decimals = 2);
    // The fields most of a record is made of, written in place.
    RecordText& zero(int width);
    RecordText& date(const QDate& d) { return add(FieldEncoder::date(d)); }
    RecordText& blank(int width);
    // A field written as it is (fixed texts of their field's width).
    RecordText& text(const QString& t) { return add(t); }

    const QString& str() const { return m_text; }
    int fields() const { return m_fields; }
    // The record in code page 852 with CR LF.
    QByteArray line() const;

private:
    RecordText& add(const QString& field)
    {
        m_text += field;
        ++m_fields;
        return *this;
    }
    const FieldEncoder& m_enc;
    QString m_text;
    int m_fields = 0;
};

// Which field of a record did not fit.
class FieldOverflowAt : public std::runtime_error {
public:
    FieldOverflowAt(int field, QString text, int width)
        : std::runtime_error("field overflow")
        , field(field)
        , text(std::move(text))
        , width(width)
    {
    }
    int field;
    QString text;
    int width;
};

// The end-of-file mark some files carry after their last record.
inline constexpr char kEndOfFile = 26;

} // namespace cash
