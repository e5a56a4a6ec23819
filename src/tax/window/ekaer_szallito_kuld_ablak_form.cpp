#include "tax/window/ekaer_szallito_kuld_ablak_form.h"

#include <QtWidgets/QDateEdit>
#include <QtWidgets/QFileDialog>
#include <QtWidgets/QGridLayout>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QRadioButton>
#include <QtWidgets/QToolBar>
#include <QtWidgets/QVBoxLayout>

#include "data/dm.h"
#include "data/ini_funct_env.h"
#include "data/windows/ini_funct_forms.h"
#include "data/windows/progress_form.h"
#include "platform/ui/action_boundary.h"
#include "platform/ui/dialog_service.h"
#include "tax/trade_card.h"

namespace tax {

using platform::ui::guarded;

Tekaer_szallito_kuld_ablakForm::Tekaer_szallito_kuld_ablakForm(QWidget* parent) : LumaroForm(parent)
{
    setObjectName(QStringLiteral("ekaer_szallito_kuld_ablakForm"));
    setWindowTitle(QStringLiteral("NAV adóhatósági ellenőrzési adatszolgáltatás"));
    SaveDialog1 = [this] {
        QString name = QFileDialog::getSaveFileName(this, QStringLiteral("Az adatszolgáltatás helye"), QString(),
                                                    QStringLiteral("Xml formátumú NAV feladás (*.xml)"));
        if (!name.isEmpty() && !name.endsWith(QStringLiteral(".xml"), Qt::CaseInsensitive)) name += QStringLiteral(".XML");
        return name;
    };
    auto* root = new QVBoxLayout(this);
    auto* head = new QLabel(windowTitle(), this);
    head->setObjectName(QStringLiteral("PanelFej2"));
    QFont hf = head->font();
    hf.setBold(true);
    head->setFont(hf);
    root->addWidget(head);

    auto* grid = new QGridLayout;
    RadioButton1 = new QRadioButton(QStringLiteral("Számla kelte:"), this);
    RadioButton1->setObjectName(QStringLiteral("RadioButton1"));
    RadioButton2 = new QRadioButton(QStringLiteral("Számla intervallum:"), this);
    RadioButton2->setObjectName(QStringLiteral("RadioButton2"));
    DateTimePicker1 = new QDateEdit(this);
    DateTimePicker1->setObjectName(QStringLiteral("DateTimePicker1"));
    DateTimePicker2 = new QDateEdit(this);
    DateTimePicker2->setObjectName(QStringLiteral("DateTimePicker2"));
    for (QDateEdit* d : {DateTimePicker1, DateTimePicker2}) {
        d->setDisplayFormat(QStringLiteral("yyyy.MM.dd."));
        d->setCalendarPopup(true);
        connect(d, &QDateEdit::dateChanged, this, [this] { RadioButton1->setChecked(true); });
    }
    Edit_bizonylatszam1 = new QLineEdit(this);
    Edit_bizonylatszam1->setObjectName(QStringLiteral("Edit_bizonylatszam1"));
    Edit_bizonylatszam2 = new QLineEdit(this);
    Edit_bizonylatszam2->setObjectName(QStringLiteral("Edit_bizonylatszam2"));
    for (QLineEdit* e : {Edit_bizonylatszam1, Edit_bizonylatszam2}) {
        e->setToolTip(QStringLiteral("Bizonylatszám"));
        e->setFocusPolicy(Qt::ClickFocus);
        connect(e, &QLineEdit::textChanged, this, [this] { RadioButton2->setChecked(true); });
    }
    grid->addWidget(RadioButton1, 0, 0);
    grid->addWidget(DateTimePicker1, 0, 1);
    grid->addWidget(new QLabel(QStringLiteral("-"), this), 0, 2);
    grid->addWidget(DateTimePicker2, 0, 3);
    grid->addWidget(RadioButton2, 1, 0);
    grid->addWidget(Edit_bizonylatszam1, 1, 1);
    grid->addWidget(new QLabel(QStringLiteral("-"), this), 1, 2);
    grid->addWidget(Edit_bizonylatszam2, 1, 3);
    root->addLayout(grid);

    addWindowAction(Start, "Start", QStringLiteral("Adatszolgáltatás elkészítése"));
    addWindowAction(Segitseg, "Segitseg", QStringLiteral("Segítség"))->setShortcut(Qt::Key_F1);
    addWindowAction(Kilepes, "Kilepes", QStringLiteral("Kilépés"));
    connect(Start, &QAction::triggered, this, guarded([this] { StartExecute(); }));
    connect(Segitseg, &QAction::triggered, this, guarded([] { IniFunct::ShowHelpMain(); }));
    connect(Kilepes, &QAction::triggered, this, &QWidget::close);
    auto* bars = new QHBoxLayout;
    auto* left = new QToolBar(this);
    left->addAction(Start);
    auto* right = new QToolBar(this);
    right->setLayoutDirection(Qt::RightToLeft);
    right->addAction(Kilepes);
    right->addAction(Segitseg);
    bars->addWidget(left, 1);
    bars->addWidget(right);
    root->addLayout(bars);
    setFixedSize(549 + 16, 158 + 16);
    FormCreate();
}

QDateTime Tekaer_szallito_kuld_ablakForm::now() const { return clock ? clock() : QDateTime::currentDateTime(); }

void Tekaer_szallito_kuld_ablakForm::FormShow()
{
    IniFunct::SetFormAppearance(this);
    AuditSelection d = AuditDefaults(TDM::instance(), now().date());
    DateTimePicker1->setDate(d.from);
    DateTimePicker2->setDate(d.to);
    Edit_bizonylatszam1->setText(d.number1);
    Edit_bizonylatszam2->setText(d.number2);
    RadioButton1->setChecked(true);
}

AuditSelection Tekaer_szallito_kuld_ablakForm::CurrentSelection() const
{
    AuditSelection s;
    s.byNumber = RadioButton2->isChecked();
    s.from = DateTimePicker1->date();
    s.to = DateTimePicker2->date();
    s.number1 = Edit_bizonylatszam1->text();
    s.number2 = Edit_bizonylatszam2->text();
    s.kinds = {5};
    return s;
}

void Tekaer_szallito_kuld_ablakForm::StartExecute()
{
    const QString fileName = SaveDialog1 ? SaveDialog1() : QString();
    if (fileName.isEmpty()) return;
    TProgress_Form& progress = Progress_Form();
    progress.SetHeading(QStringLiteral("Adatok előkészítése"));
    progress.DuckInit(5);
    progress.show();
    progress.DuckRepaint(1);
    struct Hide {
        TProgress_Form& p;
        ~Hide() { p.hide(); }
    } hide{progress};
    const QString message = RunTradeCardRequest(TDM::instance(), CurrentSelection(), fileName);
    progress.DuckRepaint(2);
    progress.hide();
    platform::ui::showMessage(message);
}

} // namespace tax
