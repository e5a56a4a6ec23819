/*
 * Lets the user pick outgoing invoices by date or number range and writes a trade-card request for
 * them to a chosen file. The constructor builds the range controls, CurrentSelection reads them
 * back with the document kind fixed, and StartExecute asks for the file, runs the request on
 * m_conn and shows the message it returns.
 */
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

#include "data/dm_fwd.h"
#include "data/ini_funct_env.h"
#include "data/windows/ini_funct_forms.h"
#include "data/windows/progress_form.h"
#include "platform/ui/action_boundary.h"
#include "platform/ui/dialog_service.h"
#include "tax/trade_card.h"
#include "tax/window/invoice_range_panel.h"

namespace tax {

Tekaer_szallito_kuld_ablakForm::Tekaer_szallito_kuld_ablakForm(TDM& dm, platform::db::Connection& conn, QWidget* parent)
    : RangeExportForm(dm, parent, QStringLiteral("ekaer_szallito_kuld_ablakForm"),
                      QStringLiteral("NAV adóhatósági ellenőrzési adatszolgáltatás"))
    , m_conn(conn)
{
    // Comes before the two aliases, which copy their pointers out of m_range.
    epit("RadioButton1", "RadioButton2", false);
    RadioButton1 = m_range.byDate;
    RadioButton2 = m_range.byNumber;
    // The number boxes are skipped by the Tab key.
    for (QLineEdit* e : {Edit_bizonylatszam1, Edit_bizonylatszam2}) e->setFocusPolicy(Qt::ClickFocus);
    setFixedSize(549 + 16, 158 + 16);
    FormCreate();
}

AuditSelection Tekaer_szallito_kuld_ablakForm::CurrentSelection() const
{
    AuditSelection s;
    m_range.fill(s);
    // The window has no list of kinds, so the selection holds exactly one.
    s.kinds = {5};
    return s;
}

void Tekaer_szallito_kuld_ablakForm::StartExecute()
{
    const QString fileName = SaveDialog1 ? SaveDialog1() : QString();
    // An empty name means a cancelled dialog or no dialog set; the progress window has not been
    // touched yet.
    if (fileName.isEmpty()) return;
    TProgress_Form& progress = Progress_Form();
    progress.SetHeading(QStringLiteral("Adatok előkészítése"));
    progress.DuckInit(5);
    progress.show();
    progress.DuckRepaint(1);
    // Hides the progress window even when the request throws. The explicit hide further down takes
    // it away before the message box opens; hiding twice does no harm.
    struct Hide {
        TProgress_Form& p;
        ~Hide() { p.hide(); }
    } hide{progress};
    const QString message = RunTradeCardRequest(m_conn, CurrentSelection(), fileName);
    progress.DuckRepaint(2);
    progress.hide();
    platform::ui::showMessage(message);
}

} // namespace tax
