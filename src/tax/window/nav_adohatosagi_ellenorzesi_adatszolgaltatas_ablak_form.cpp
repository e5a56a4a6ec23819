#include "tax/window/nav_adohatosagi_ellenorzesi_adatszolgaltatas_ablak_form.h"

#include <QtGui/QCloseEvent>
#include <QtWidgets/QApplication>
#include <QtWidgets/QDateEdit>
#include <QtWidgets/QFileDialog>
#include <QtWidgets/QGridLayout>
#include <QtWidgets/QGroupBox>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QListWidget>
#include <QtWidgets/QRadioButton>
#include <QtWidgets/QToolBar>
#include <QtWidgets/QVBoxLayout>

#include "data/dm.h"
#include "data/ini_funct_env.h"
#include "data/windows/ini_funct_forms.h"
#include "data/windows/progress_form.h"
#include "platform/core/user_error.h"
#include "platform/ui/action_boundary.h"
#include "platform/ui/dialog_service.h"

namespace tax {

using platform::ui::guarded;

TNAV_adohatosagi_ellenorzesi_adatszolgaltatas_ablakForm::TNAV_adohatosagi_ellenorzesi_adatszolgaltatas_ablakForm(
    QWidget* parent)
    : LumaroForm(parent)
{
    setObjectName(QStringLiteral("NAV_adohatosagi_ellenorzesi_adatszolgaltatas_ablakForm"));
    setWindowTitle(QStringLiteral("NAV adóhatósági ellenőrzési adatszolgáltatás"));
    SaveDialog1 = [this] {
        QString name = QFileDialog::getSaveFileName(this, QStringLiteral("Az adatszolgáltatás helye"), QString(),
                                                    QStringLiteral("Xml formátumú NAV feladás (*.xml)"), nullptr,
                                                    QFileDialog::DontConfirmOverwrite);
        if (!name.isEmpty() && !name.endsWith(QStringLiteral(".xml"), Qt::CaseInsensitive)) name += QStringLiteral(".XML");
        return name;
    };

    auto* root = new QVBoxLayout(this);
    addWindowAction(Start, "Start", QStringLiteral("Adatszolgáltatás elkészítése"));
    addWindowAction(Segitseg, "Segitseg", QStringLiteral("Segítség"))->setShortcut(Qt::Key_F1);
    addWindowAction(Kilepes, "Kilepes", QStringLiteral("Kilépés"));
    connect(Start, &QAction::triggered, this, guarded([this] { StartExecute(); }));
    connect(Segitseg, &QAction::triggered, this, guarded([] { IniFunct::ShowHelpMain(); }));
    connect(Kilepes, &QAction::triggered, this, &QWidget::close);
    auto* bars = new QHBoxLayout;
    auto* left = new QToolBar(this);
    left->setObjectName(QStringLiteral("ActionToolBar1"));
    left->addAction(Start);
    auto* right = new QToolBar(this);
    right->setObjectName(QStringLiteral("ActionToolBar2"));
    right->setLayoutDirection(Qt::RightToLeft);
    right->addAction(Kilepes);
    right->addAction(Segitseg);
    bars->addWidget(left, 1);
    bars->addWidget(right);
    root->addLayout(bars);

    auto* head = new QLabel(QStringLiteral("NAV adóhatósági ellenőrzési adatszolgáltatás"), this);
    head->setObjectName(QStringLiteral("PanelFej2"));
    QFont hf = head->font();
    hf.setBold(true);
    head->setFont(hf);
    root->addWidget(head);

    auto* grid = new QGridLayout;
    RadioButton_kelte = new QRadioButton(QStringLiteral("Számla kelte:"), this);
    RadioButton_kelte->setObjectName(QStringLiteral("RadioButton_kelte"));
    RadioButton_intervallum = new QRadioButton(QStringLiteral("Számla intervallum:"), this);
    RadioButton_intervallum->setObjectName(QStringLiteral("RadioButton_intervallum"));
    const auto date = [this](const char* name) {
        auto* d = new QDateEdit(this);
        d->setObjectName(QString::fromLatin1(name));
        d->setDisplayFormat(QStringLiteral("yyyy.MM.dd."));
        d->setCalendarPopup(true);
        return d;
    };
    DateTimePicker1 = date("DateTimePicker1");
    DateTimePicker2 = date("DateTimePicker2");
    const auto number = [this](const char* name) {
        auto* e = new QLineEdit(this);
        e->setObjectName(QString::fromLatin1(name));
        e->setToolTip(QStringLiteral("Bizonylatszám"));
        return e;
    };
    Edit_bizonylatszam1 = number("Edit_bizonylatszam1");
    Edit_bizonylatszam2 = number("Edit_bizonylatszam2");
    grid->addWidget(RadioButton_kelte, 0, 0);
    grid->addWidget(DateTimePicker1, 0, 1);
    grid->addWidget(DateTimePicker2, 0, 2);
    grid->addWidget(RadioButton_intervallum, 1, 0);
    grid->addWidget(Edit_bizonylatszam1, 1, 1);
    grid->addWidget(Edit_bizonylatszam2, 1, 2);
    root->addLayout(grid);
    connect(DateTimePicker1, &QDateEdit::dateChanged, this, [this] { RadioButton_kelte->setChecked(true); });
    connect(DateTimePicker2, &QDateEdit::dateChanged, this, [this] { RadioButton_kelte->setChecked(true); });
    connect(Edit_bizonylatszam1, &QLineEdit::textChanged, this, [this] { RadioButton_intervallum->setChecked(true); });
    connect(Edit_bizonylatszam2, &QLineEdit::textChanged, this, [this] { RadioButton_intervallum->setChecked(true); });

    auto* kinds = new QGroupBox(QStringLiteral(" Érintett bizonylatok "), this);
    auto* kindsLayout = new QVBoxLayout(kinds);
    CheckListBox_biz = new QListWidget(kinds);
    CheckListBox_biz->setObjectName(QStringLiteral("CheckListBox_biz"));
    for (const AuditKind& k : AuditKinds()) {
        auto* item = new QListWidgetItem(QString::fromUtf8(k.caption), CheckListBox_biz);
        item->setData(Qt::UserRole, k.kind);
        item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
        item->setCheckState(Qt::Unchecked);
    }
    kindsLayout->addWidget(CheckListBox_biz);
    root->addWidget(kinds);
    resize(520, 360);
    FormCreate();
}

QDateTime TNAV_adohatosagi_ellenorzesi_adatszolgaltatas_ablakForm::now() const
{
    return clock ? clock() : QDateTime::currentDateTime();
}

void TNAV_adohatosagi_ellenorzesi_adatszolgaltatas_ablakForm::FormShow()
{
    IniFunct::SetFormAppearance(this);
    const AuditSelection d = AuditDefaults(TDM::instance(), now().date());
    DateTimePicker1->setDate(d.from);
    DateTimePicker2->setDate(d.to);
    Edit_bizonylatszam1->setText(d.number1);
    Edit_bizonylatszam2->setText(d.number2);
    // Invoices, advance and export invoices; the purchase ticket keeps its state.
    for (int i = 0; i < CheckListBox_biz->count(); ++i) {
        QListWidgetItem* item = CheckListBox_biz->item(i);
        const int kind = item->data(Qt::UserRole).toInt();
        if (kind == 5 || kind == 16 || kind == 18) item->setCheckState(Qt::Checked);
    }
    RadioButton_kelte->setChecked(true);
}

AuditSelection TNAV_adohatosagi_ellenorzesi_adatszolgaltatas_ablakForm::CurrentSelection() const
{
    AuditSelection s;
    s.byNumber = RadioButton_intervallum->isChecked();
    s.from = DateTimePicker1->date();
    s.to = DateTimePicker2->date();
    s.number1 = Edit_bizonylatszam1->text();
    s.number2 = Edit_bizonylatszam2->text();
    for (int i = 0; i < CheckListBox_biz->count(); ++i)
        if (CheckListBox_biz->item(i)->checkState() == Qt::Checked)
            s.kinds.push_back(CheckListBox_biz->item(i)->data(Qt::UserRole).toInt());
    return s;
}

void TNAV_adohatosagi_ellenorzesi_adatszolgaltatas_ablakForm::StartExecute()
{
    if (m_running) return;
    const AuditSelection s = CurrentSelection();
    if (s.kinds.empty()) {
        platform::ui::showMessage(AuditNoKindMessage());
        return;
    }
    const QString fileName = SaveDialog1 ? SaveDialog1() : QString();
    if (fileName.isEmpty()) return;

    m_running = true;
    Start->setEnabled(false);
    Kilepes->setEnabled(false);
    TProgress_Form& progress = Progress_Form();
    progress.SetHeading(QStringLiteral("Adatok előkészítése"));
    progress.DuckInit(5);
    progress.DuckRepaint(0);
    progress.show();
    // The progress window goes and the actions come back whatever happens.
    struct Done {
        TNAV_adohatosagi_ellenorzesi_adatszolgaltatas_ablakForm* f;
        TProgress_Form& p;
        ~Done()
        {
            p.hide();
            f->Start->setEnabled(true);
            f->Kilepes->setEnabled(true);
            f->m_running = false;
        }
    } done{this, progress};
    int lastMax = 5;
    const QString message = RunAuditExport(
        TDM::instance(), s, now().date(), fileName, [&](const QString& heading, int pos, int max) {
            if (max != lastMax) progress.DuckInit(max), lastMax = max;
            progress.SetHeading(heading);
            progress.DuckRepaint(pos);
            QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
        });
    progress.hide();
    platform::ui::showMessage(message);
}

void TNAV_adohatosagi_ellenorzesi_adatszolgaltatas_ablakForm::closeEvent(QCloseEvent* e)
{
    if (m_running) {
        e->ignore();
        return;
    }
    LumaroForm::closeEvent(e);
}

void TNAV_adohatosagi_ellenorzesi_adatszolgaltatas_ablakForm::reject()
{
    if (m_running) return;
    LumaroForm::reject();
}

} // namespace tax
