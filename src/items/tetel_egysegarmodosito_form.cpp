/*
 * Works a wanted unit price back into the figure its price formula starts from, and offers this as
 * a small dialog over the item window's current row. Számítás parses the typed price, takes the
 * price kind from the current row of the price dataset and calls egysegarVisszaszamitas, which
 * writes one field of the item row. The read-only fields are bound to that same row, so the result
 * shows there, while saving and cancelling are passed on to TetelTorzs. The caller sets Egysegar
 * before the dialog is shown.
 */
#include "items/tetel_egysegarmodosito_form.h"

#include <QtCore/QRegularExpression>
#include <QtGui/QAction>
#include <QtGui/QRegularExpressionValidator>
#include <QtWidgets/QFormLayout>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QVBoxLayout>

#include "data/windows/action_button.h"
#include "items/rules/tetel_torzs.h"
#include "platform/core/user_error.h"
#include "platform/db/dataset.h"
#include "platform/ui/action_boundary.h"
#include "platform/ui/dialog_service.h"
#include "platform/widgets/field_binder.h"

using platform::Decimal;
using platform::ui::guarded;

namespace items {

bool egysegarVisszaszamitas(TetelTorzs& torzs, const QString& automatikusErtek, const Decimal& ar)
{
    TZQuery& t = torzs.TetelZQuery();
    if (!t.isActive() || t.isEmpty()) return false;
    const QString k = automatikusErtek.trimmed();
    // Spaces around the kind are ignored, so " 2 " counts as "2". With other kinds turned away
    // here, the code below can take whatever is neither "1" nor "2" to be "3".
    if (k != QLatin1String("1") && k != QLatin1String("2") && k != QLatin1String("3")) return false;
    // Tested for kind "1" alone, since the other two kinds write a margin and merely read this
    // price.
    if (k == QLatin1String("1") && t.fieldByName(QStringLiteral("utolsobeszerzesiar")).isReadOnly()) {
        // The user may not change the last purchase price.
        platform::ui::showMessage(QStringLiteral("Az utolsó beszerzési ár nem módosítható."));
        return false;
    }
    if (!torzs.editor().isEditing()) t.edit();
    if (k == QLatin1String("1")) {
        t.fieldByName(QStringLiteral("utolsobeszerzesiar")).setAsDecimal(ar);
        return true;
    }
    // The margins are measured against this price, so it is the divisor below and 0 has to be
    // turned away first.
    const Decimal beszerzesi = t.fieldByName(QStringLiteral("utolsobeszerzesiar")).asDecimal();
    if (beszerzesi == Decimal(0)) {
        // A margin over nothing has no value: the row keeps its margins.
        platform::ui::showMessage(
            QStringLiteral("Az utolsó beszerzési ár 0, ebből a haszonkulcs nem számolható vissza."));
        return false;
    }
    // The margin is a percentage over the purchase price. For a wanted price of 1250 over 1000 it
    // is (1.25 - 1) * 100 = 25; a wanted price of 900 gives -10, a negative margin.
    const Decimal kulcs = (ar / beszerzesi - Decimal(1)) * Decimal(100);
    t.fieldByName(k == QLatin1String("2") ? QStringLiteral("haszonkulcs") : QStringLiteral("minimum_haszonkulcs"))
        .setAsDecimal(kulcs);
    return true;
}

TTetel_egysegarmodositoForm::TTetel_egysegarmodositoForm(TetelTorzs& torzs, QWidget* parent)
    : LumaroForm(torzs.dataModule(), parent), m_torzs(torzs)
{
    setObjectName(QStringLiteral("Tetel_egysegarmodositoForm"));
    setWindowTitle(QStringLiteral("Ármódosítás képlet alapján történő árazás mellett"));
    auto* root = new QVBoxLayout(this);
    auto* form = new QFormLayout;
    root->addLayout(form);
    Edit_egysegar = new QLineEdit(this);
    Edit_egysegar->setObjectName(QStringLiteral("Edit_egysegar"));
    // Digits, one decimal separator, a minus sign only at the start.
    Edit_egysegar->setValidator(
        new QRegularExpressionValidator(QRegularExpression(QStringLiteral("-?[0-9]*([,.][0-9]*)?")), Edit_egysegar));
    form->addRow(QStringLiteral("Egységár:"), Edit_egysegar);
    TZQuery* q = &torzs.TetelZQuery();
    auto display = [&](QLineEdit*& e, const char* name, const char* field, const QString& label) {
        e = new QLineEdit(this);
        e->setObjectName(QString::fromLatin1(name));
        e->setReadOnly(true);
        platform::ui::bindLineEdit(e, q, QString::fromLatin1(field));
        form->addRow(label, e);
    };
    display(DBEdit_haszonkulcs, "DBEdit_haszonkulcs", "haszonkulcs", QStringLiteral("Haszonkulcs:"));
    display(DBEdit_minimum_haszonkulcs, "DBEdit_minimum_haszonkulcs", "minimum_haszonkulcs",
            QStringLiteral("Minimum haszonkulcs:"));
    display(DBEdit_utolso_beszerzesi_ar, "DBEdit_utolso_beszerzesi_ar", "utolsobeszerzesiar",
            QStringLiteral("Utolsó nettó beszerzésiár (HUF):"));

    addWindowAction(Szamit, "Szamit", QStringLiteral("Számítás"));
    addWindowAction(Rogzites, "Rogzites", QStringLiteral("Rögzítés"));
    addWindowAction(Visszavonas, "Visszavonas", QStringLiteral("Visszavonás"));
    addWindowAction(Kilepes, "Kilepes", QStringLiteral("Kilépés"));
    auto* buttons = new QHBoxLayout;
    for (QAction* a : {Szamit, Rogzites, Visszavonas, Kilepes}) {
        QPushButton* b = dmwindows::actionButton(this, a, QStringLiteral("Button_") + a->objectName());
        // Keeps the button in step with its action; Visszavonas is switched on and off as the item
        // row enters and leaves editing.
        connect(a, &QAction::enabledChanged, b, &QPushButton::setEnabled);
        buttons->addWidget(b);
    }
    root->addLayout(buttons);

    connect(Szamit, &QAction::triggered, this, guarded([this] {
                // The validator lets through texts that are not numbers, such as an empty field,
                // "-" or ",", so the parse result decides. Hungarian notation is tried first, then
                // the plain form.
                const QString text = Edit_egysegar->text().trimmed();
                auto ar = Decimal::parseHungarian(text);
                if (!ar) ar = Decimal::parse(text);
                if (!ar) throw platform::UserError(QStringLiteral("'") + text + QStringLiteral("' nem érvényes szám."));
                // Read at the moment of calculating. Without a price row the kind is empty, and
                // egysegarVisszaszamitas then returns without a change.
                const TZQuery& arak = m_torzs.Tetel_egysegarZQuery();
                const QString kind = arak.isActive() && !arak.isEmpty()
                                         ? arak.fieldByName(QStringLiteral("Egysegar_automatikus_ertek")).asString()
                                         : QString();
                egysegarVisszaszamitas(m_torzs, kind, *ar);
            }));
    connect(Edit_egysegar, &QLineEdit::returnPressed, Szamit, &QAction::trigger);
    connect(Rogzites, &QAction::triggered, this, guarded([this] { m_torzs.Rogzites(); }));
    connect(Visszavonas, &QAction::triggered, this, guarded([this] { m_torzs.Visszavonas(); }));
    // Closing neither posts nor cancels: a row put into edit by Számítás stays so in the item
    // window.
    connect(Kilepes, &QAction::triggered, this, &QDialog::reject);
    // Its Visszavonás follows the item window's editing.
    connect(&torzs, &TetelTorzs::szerkesztesValtozott, Visszavonas, &QAction::setEnabled);
}

void TTetel_egysegarmodositoForm::FormShow()
{
    // Számítás works from this text, so decimals of Egysegar beyond the second take no part unless
    // typed in.
    Edit_egysegar->setText(Egysegar.toHungarian(2, false));
    for (QLineEdit* e : {DBEdit_haszonkulcs, DBEdit_minimum_haszonkulcs, DBEdit_utolso_beszerzesi_ar}) e->setEnabled(false);
    // The signal connected in the constructor reports changes alone, so the state at opening is
    // set by hand.
    Visszavonas->setEnabled(m_torzs.editor().isEditing());
    Edit_egysegar->setFocus();
    Edit_egysegar->selectAll();
}

bool TTetel_egysegarmodositoForm::EscapeKey()
{
    // Goes through the action, so Escape does the same as the button; true reports the key as
    // handled.
    Kilepes->trigger();
    return true;
}

} // namespace items
