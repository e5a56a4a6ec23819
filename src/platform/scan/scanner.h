#pragma once

// Scanning one page through SANE, the scanner interface of the desktop.
//
// A Scanner holds the SANE library open while it lives (one at a time in a
// program: SANE keeps its state per process). devices() lists the scanners
// SANE knows; scanPage() reads one page from one of them into an image.
// Refusals are platform::UserError with the program's texts: "Twain not
// installed" when SANE cannot start, "Cancelled" when the reading is
// stopped, otherwise SANE's own word for the fault.
//
// SANE reads its configuration from SANE_CONFIG_DIR when set (the tests
// point it at a folder whose dll.conf names SANE's virtual "test" scanner).

#include <functional>
#include <vector>

#include <QtCore/QByteArray>
#include <QtCore/QString>
#include <QtGui/QImage>

namespace platform::scan {

struct Device {
    QString name;   // SANE's device name, e.g. "test:0"
    QString vendor;
    QString model;
    QString type;
    // "vendor model (name)" for a list the user chooses from.
    QString label() const;
};

// The texts the store dialog shows.
QString notInstalledText(); // "Twain not installed"
QString cancelledText();    // "Cancelled"

class Scanner {
public:
    // Starts SANE; throws UserError(notInstalledText()) when it cannot.
    Scanner();
    ~Scanner();
    Scanner(const Scanner&) = delete;
    Scanner& operator=(const Scanner&) = delete;

    // The scanners SANE finds, local and on the network.
    std::vector<Device> devices();

    // Reads one page from `device` with its current settings. `progress` is
    // called between reads with the percentage done (-1: unknown); when it
    // answers false the reading stops and UserError(cancelledText()) is
    // thrown. Gray, colour (one pass or three) at 1, 8 or 16 bits are read;
    // 16 bits are kept as 8.
    QImage scanPage(const QString& device, const std::function<bool(int)>& progress = {});
};

// The image as PNG bytes (empty for a null image).
QByteArray pngBytes(const QImage& image);

} // namespace platform::scan
