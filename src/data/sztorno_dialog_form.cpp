/*
 * Builds the reason dialogs: a shared base lays out heading, memo and buttons, and the storno
 * dialog adds two check boxes between memo and buttons. Widgets are created once in the
 * constructors, while Start fills in the number and reason and has to run before each showing.
 * Closing goes through done, which leaves the memo alone, so the caller can still read OkMemo
 * afterwards.
 */
#include "data/sztorno_dialog_form.h"

#include <QtWidgets/QCheckBox>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QLabel>
#include <QtWidgets/QPlainTextEdit>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QVBoxLayout>

TBizonylatOkDialogForm::TBizonylatOkDialogForm(QWidget* parent, const QString& name, const QString& title,
                                               const QString& memoLabel, const QString& fejlecVege)
    : QDialog(parent)
    , m_fejlecVege(fejlecVege)
{
    setObjectName(name);
    setWindowTitle(title);
    setModal(true);
    Label_bizonylat = new QLabel(this);
    Label_bizonylat->setObjectName(QStringLiteral("Label_bizonylat"));
    OkMemo = new QPlainTextEdit(this);
    OkMemo->setObjectName(QStringLiteral("OkMemo"));
    RogzitesButton = new QPushButton(QStringLiteral("Rögzítés"), this);
    RogzitesButton->setObjectName(QStringLiteral("RogzitesButton"));
    // Enter in the memo starts a new line; the default button answers it from elsewhere, such as a
    // check box.
    RogzitesButton->setDefault(true);
    MegsemButton = new QPushButton(QStringLiteral("Mégsem"), this);
    MegsemButton->setObjectName(QStringLiteral("MegsemButton"));
    connect(RogzitesButton, &QPushButton::clicked, this, &QDialog::accept);
    connect(MegsemButton, &QPushButton::clicked, this, &QDialog::reject);

    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(RogzitesButton);
    buttons->addWidget(MegsemButton);
    // Created here and placed in the main layout below, so Torzs() is already usable when a
    // derived constructor's body runs.
    m_torzs = new QVBoxLayout;
    auto* main = new QVBoxLayout(this);
    main->addWidget(Label_bizonylat);
    auto* label = new QLabel(memoLabel, this);
    label->setWordWrap(true);
    main->addWidget(label);
    main->addWidget(OkMemo);
    main->addLayout(m_torzs);
    main->addLayout(buttons);
}

void TBizonylatOkDialogForm::Start(const QString& bizonylatszam, const QString& elotoltott)
{
    m_elotoltott = elotoltott;
    OkMemo->clear();
    OkMemo->setPlainText(m_elotoltott);
    // The ending brings its own leading space: number 15 in the storno dialog gives "A 15 számú
    // bizonylat sztornózását kezdte meg!".
    Label_bizonylat->setText(QStringLiteral("A ") + bizonylatszam + m_fejlecVege);
}

// Accept, reject and Escape all pass through here, so the clean-up happens however the window is
// closed.
void TBizonylatOkDialogForm::done(int result)
{
    // The pre-filled text belongs to one call only.
    m_elotoltott.clear();
    QDialog::done(result);
}

TSztorno_dialogForm::TSztorno_dialogForm(QWidget* parent)
    : TBizonylatOkDialogForm(parent, QStringLiteral("Sztorno_dialogForm"), QStringLiteral("Bizonylat sztornózás"),
                             QStringLiteral("A sztornózás oka:"),
                             QStringLiteral(" számú bizonylat sztornózását kezdte meg!"))
{
    CheckBox_penzugy = new QCheckBox(
        QStringLiteral("Az idekapcsolódó pénzügyi teljesítés(ek) is visszavonásra kerüljön(ek)."), this);
    CheckBox_penzugy->setObjectName(QStringLiteral("CheckBox_penzugy"));
    // Set once, at construction: Start leaves this box alone, so a reused window keeps its last
    // state.
    CheckBox_penzugy->setChecked(true);
    CheckBox_jelen = new QCheckBox(
        QStringLiteral("A sztornóbizonylat jelen dátummal és idővel kerüljön beszámításra."), this);
    CheckBox_jelen->setObjectName(QStringLiteral("CheckBox_jelen"));
    CheckBox_jelen->setToolTip(QStringLiteral(
        "A sztornóbizonylat a sztornózott bizonylat után egy másodperccel kerül beszámításra, hogy egy "
        "téves bevét sztornója ne torzítsa a készletértékelést. Ha ez azért nem lehetséges, mert a készlet "
        "azóta elfogyott, a sztornóbizonylat jelen dátummal és idővel is beszámítható."));
    Torzs()->addWidget(CheckBox_penzugy);
    Torzs()->addWidget(CheckBox_jelen);
}

// Hides the base's Start, which is not virtual: a call through a base pointer would skip clearing
// CheckBox_jelen and carry over the previous document's choice.
void TSztorno_dialogForm::Start(const QString& bizonylatszam, const QString& elotoltottOk)
{
    TBizonylatOkDialogForm::Start(bizonylatszam, elotoltottOk);
    CheckBox_jelen->setChecked(false);
}
