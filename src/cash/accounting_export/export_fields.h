#pragma once

// The fields of the fixed-width text files the accounting programs read:
// each record is built as text field by field, widths counted in characters,
// and turned into the OEM code page (852) only when it is written, one byte
// per character. Nothing here follows the process locale.

#include <cstdint>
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

    // The same fields added at the end of `out`: a record of some two
    // thousand characters is written in place, without a string per field.
    void appendRight(QString& out, QStringView text, int width) const;
    static void appendLeft(QString& out, QStringView text, int width);
    void appendWhole(QString& out, qlonglong value, int width) const;
    void appendAmount(QString& out, const platform::Decimal& value, int width, int decimals = 2) const;
    static void appendDate(QString& out, const QDate& d);
    // A zero amount of `decimals` decimals; the field holds 2 + `decimals`.
    void appendZero(QString& out, int width, int decimals) const;
    // A whole number of cents written with `decimals` (2..18) decimals,
    // right-aligned; throws FieldOverflow as appendAmount().
    void appendCents(QString& out, std::int64_t cents, int width, int decimals) const;

private:
    bool m_point;
};

// One record being built: the fields appended in order, counted, so that a
// field that cannot be written is named by its number.
class RecordText {
public:
    explicit RecordText(const FieldEncoder& enc, qsizetype expected = 0) : m_enc(enc) { m_text.reserve(expected); }

    RecordText& right(QStringView text, int width)
    {
        m_enc.appendRight(m_text, text, width);
        return counted();
    }
    RecordText& left(QStringView text, int width)
    {
        FieldEncoder::appendLeft(m_text, text, width);
        return counted();
    }
    RecordText& whole(qlonglong value, int width)
    {
        m_enc.appendWhole(m_text, value, width);
        return counted();
    }
    // Throws FieldOverflowAt.
    RecordText& amount(const platform::Decimal& value, int width, int decimals = 2);
    // The fields most of a record is made of, written in place.
    RecordText& zero(int width);
    RecordText& date(const QDate& d)
    {
        FieldEncoder::appendDate(m_text, d);
        return counted();
    }
    RecordText& blank(int width);
    // A field written as it is (fixed texts of their field's width).
    RecordText& text(QStringView t) { return add(t); }

    const QString& str() const { return m_text; }
    int fields() const { return m_fields; }
    // The record in code page 852 with CR LF.
    QByteArray line() const;

private:
    RecordText& add(QStringView field)
    {
        m_text += field;
        return counted();
    }
    RecordText& counted()
    {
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
