#include "data/windows/add_new_szallitoi_szamla_dlg_form.h"

#include <QtWidgets/QFormLayout>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QVBoxLayout>

using platform::Decimal;

namespace {

Decimal readOr(const QLineEdit* edit, const Decimal& fallback)
{
    const auto v = Decimal::parseHungarian(edit->text());
    return v ? *v : fallback;
}

} // namespace

TAddNew_szallitoi_szamla_dlgForm::TAddNew_szallitoi_szamla_dlgForm(QWidget* parent)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("AddNew_szallitoi_szamla_dlgForm"));
    setWindowTitle(QStringLiteral("Szállítói számla automatikus rögzítése"));
    auto* form = new QFormLayout;
    const auto edit = [&](const char* name, const QString& label, bool readOnly) {
        auto* e = new QLineEdit(this);
        e->setObjectName(QLatin1String(name));
        e->setReadOnly(readOnly);
        form->addRow(label, e);
        return e;
    };
    m_number = edit("bizonylatszamEdit", QStringLiteral("Számla száma:"), true);
    m_currency = edit("devizaEdit", QStringLiteral("Deviza:"), true);
    m_netto = edit("nettoEdit", QStringLiteral("Nettó végösszeg:"), false);
    m_brutto = edit("bruttoEdit", QStringLiteral("Bruttó végösszeg:"), false);
    m_nettoHuf = edit("nettoHufEdit", QStringLiteral("Nettó végösszeg (HUF):"), false);
    m_bruttoHuf = edit("bruttoHufEdit", QStringLiteral("Bruttó végösszeg (HUF):"), false);
    m_account = edit("fokonyviszamEdit", QStringLiteral("Főkönyvi szám:"), false);
    m_record = new QPushButton(QStringLiteral("Szállítói számla rögzítése"), this);
    m_record->setObjectName(QStringLiteral("rogzitesButton"));
    m_discard = new QPushButton(QStringLiteral("Szállítói számla eldobása"), this);
    m_discard->setObjectName(QStringLiteral("eldobasButton"));
    connect(m_record, &QPushButton::clicked, this, &QDialog::accept);
    connect(m_discard, &QPushButton::clicked, this, &QDialog::reject);
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(m_record);
    buttons->addWidget(m_discard);
    auto* main = new QVBoxLayout(this);
    main->addLayout(form);
    main->addLayout(buttons);
}

void TAddNew_szallitoi_szamla_dlgForm::setValues(const TAddNew_szallitoi_szamla_dlgValues& v)
{
    m_values = v;
    m_number->setText(v.bizonylatszam);
    m_currency->setText(v.deviza_nev);
    m_netto->setText(v.netto_vegosszeg.toHungarian(2, false));
    m_brutto->setText(v.brutto_vegosszeg.toHungarian(2, false));
    m_nettoHuf->setText(v.netto_vegosszeg_huf.toHungarian(2, false));
    m_bruttoHuf->setText(v.brutto_vegosszeg_huf.toHungarian(2, false));
    m_account->setText(v.fokonyviszam);
}

TAddNew_szallitoi_szamla_dlgValues TAddNew_szallitoi_szamla_dlgForm::values() const
{
    TAddNew_szallitoi_szamla_dlgValues v = m_values;
    v.netto_vegosszeg = readOr(m_netto, m_values.netto_vegosszeg);
    v.brutto_vegosszeg = readOr(m_brutto, m_values.brutto_vegosszeg);
    v.netto_vegosszeg_huf = readOr(m_nettoHuf, m_values.netto_vegosszeg_huf);
    v.brutto_vegosszeg_huf = readOr(m_bruttoHuf, m_values.brutto_vegosszeg_huf);
    v.fokonyviszam = m_account->text().trimmed();
    return v;
}

bool TAddNew_szallitoi_szamla_dlgForm::Ask(TAddNew_szallitoi_szamla_dlgValues& values, QWidget* parent)
{
    TAddNew_szallitoi_szamla_dlgForm dlg(parent);
    dlg.setValues(values);
    if (dlg.exec() != QDialog::Accepted) return false;
    values = dlg.values();
    return true;
}
