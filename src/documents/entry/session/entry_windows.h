#pragma once

// The document-entry windows as its rules see them. The rules never include
// a window: they call these seams, which the window library
// (documents/entry/window) fills when a program links it. Without it the
// builder opens no interactive document and a dialog only a window can show
// is answered as if cancelled.

#include <functional>
#include <memory>

#include <QtCore/QString>

class TDM;

namespace platform {
class Decimal;
}

namespace documents::entry {

class DocumentSession;
class EgyedFelosztas;

// The window a user finishes a built document in.
class BuilderWindow {
public:
    virtual ~BuilderWindow() = default;
    virtual DocumentSession& session() = 0;
    virtual void pressTypeButton(int kind) = 0;
    // Shows the window modally until the user closes it.
    virtual void exec() = 0;
    virtual bool isVisible() const = 0;
    virtual void close() = 0;
};

struct EntryWindows {
    // The document window of an interactive build.
    std::function<std::unique_ptr<BuilderWindow>(TDM& dm)> builderWindow;
    // The serial-split dialog of a line: true when the user accepted it.
    std::function<bool(EgyedFelosztas& felosztas)> egyediFelosztas;
    // The turnover of the current line's item ("Forgalom a tételen"): from
    // the document's source warehouse, for the document's kind.
    std::function<void(int tetelKod, int raktarKod, int bizonylatFajta)> forgalmiAdatlap;
    // Stages the current line's item for label printing, its quantity as copies.
    std::function<void(int tetelKod, const platform::Decimal& mennyiseg)> cimkeRogzites;
    // A window of the main menu opened from the document window (partner
    // master, item master, picking documents), modal, through the menu's
    // dispatcher; the caller has checked the item's right.
    std::function<void(const QString& menuPont)> menuAblak;
    // The customer-order analysis on the document's partner ("Foglalási tábla").
    std::function<void(int partnerKod)> foglalasTabla;
};

// The seams in use (empty until the window library fills them).
EntryWindows& entryWindows();

} // namespace documents::entry
