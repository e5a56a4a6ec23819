// The document-entry windows behind the rules' seams (entry_windows.h).

#include "documents/entry/window/entry_windows_impl.h"

#include <QtCore/QScopeGuard>
#include <QtWidgets/QApplication>

#include "data/windows/data_windows.h"
#include "documents/entry/session/entry_windows.h"
#include "documents/entry/window/raktarmozgas_form.h"
#include "documents/entry/window/tetel_egyedi_bevet_dlg_form.h"

namespace documents::entry {

namespace {

class FormBuilderWindow : public BuilderWindow {
public:
    explicit FormBuilderWindow(TDM& dm) : m_form(dm) {}
    DocumentSession& session() override { return m_form.session(); }
    void pressTypeButton(int kind) override { m_form.pressTypeButton(kind); }
    void exec() override
    {
        // Opened from a modal window (a list that stays on top), the
        // document belongs to that window: in front of it and taking the
        // clicks, not hidden behind it while it blocks its owner.
        QWidget* owner = QApplication::activeModalWidget();
        const bool adopted = owner && owner != &m_form && !m_form.parentWidget();
        if (adopted)
            m_form.setParent(owner, m_form.windowFlags() | (owner->windowFlags() & Qt::WindowStaysOnTopHint));
        const auto back = qScopeGuard([this, adopted] {
            if (adopted) m_form.setParent(nullptr, m_form.windowFlags() & ~Qt::WindowStaysOnTopHint);
        });
        m_form.exec();
    }
    bool isVisible() const override { return m_form.isVisible(); }
    void close() override { m_form.close(); }

private:
    TRaktarmozgasForm m_form;
};

} // namespace

void installEntryWindows()
{
    dmwindows::installDataWindows();
    EntryWindows& w = entryWindows();
    w.builderWindow = [](TDM& dm) -> std::unique_ptr<BuilderWindow> { return std::make_unique<FormBuilderWindow>(dm); };
    w.egyediFelosztas = [](EgyedFelosztas& d) {
        TTetel_Egyedi_bevet_dlgForm ablak(d);
        return ablak.exec() == QDialog::Accepted;
    };
}

} // namespace documents::entry
