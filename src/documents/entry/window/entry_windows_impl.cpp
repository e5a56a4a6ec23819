// The document-entry windows behind the rules' seams (entry_windows.h).

#include "documents/entry/window/entry_windows_impl.h"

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
    void exec() override { m_form.exec(); }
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
